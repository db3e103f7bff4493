#pragma once
// A row view of the leaderboard list: place, name and, for the player only, the score.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/leaderboard/LeaderboardDisplayData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class LeaderboardItem : public engine::Component {
public:
    explicit LeaderboardItem(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> _positionText;
    engine::Ref<engine::Text> _playerNameText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::GameObject> _scoreTextObject;
    // The row's plate; the player's row is tinted with the player's colour.
    engine::Ref<engine::Graphic> _background;

    void SetData(const LeaderboardDisplayData& row);
    // The place only (the row's other texts stay).
    void SetPosition(int position);
};

} // namespace game
