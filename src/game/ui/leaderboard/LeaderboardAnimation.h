#pragma once
// The floating player row of the leaderboard panel: it grows while its place counts down from the
// old place to the new one, then glides into the new place's row and shrinks back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

class ABAnchoredMover;
class ABTweener;
class LeaderboardItem;

class LeaderboardAnimation : public engine::Component, public IUpdatable {
public:
    explicit LeaderboardAnimation(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Text> _positionText;
    engine::Ref<LeaderboardItem> _item;
    engine::Ref<ABTweener> _scaleUp;
    engine::Ref<ABAnchoredMover> _mover;

    // Counts the shown place from `from` to `to` over `duration` seconds; nothing when they are equal.
    void AnimateToPosition(int from, int to, float duration);
    // Glides the row from where it stands to `position` (its anchored position), then shrinks back.
    void CompleteAt(engine::Vector2 position);
    bool Counting() const { return _counting; }
    int ShownPosition() const { return _shown; }

    void Awake() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void Show(int position);
    int _from = 0, _to = 0, _shown = 0;
    float _duration = 0, _elapsed = 0;
    bool _counting = false;
};

} // namespace game
