#pragma once
// One plate of the rank column: a name and a harvested percentage, the texts outlined in the
// harvester's colour, over a background that moves with it. A plate slides to a new place in a
// straight line over a fixed time; a place asked for while it slides is taken up when it arrives.
// The slide runs in the engine's frame callbacks, not the game's update loop: the loop's walk order
// changes whenever an element leaves it, and the harvesters' order must not hang on the HUD.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class RankPlateUI : public engine::Component {
public:
    static constexpr std::string_view EllipsisOverflow = "...";
    static constexpr std::size_t MaxNameLength = 9;

    explicit RankPlateUI(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // [authored]
    engine::Ref<engine::RectTransform> _root;
    engine::Ref<engine::RectTransform> _background;
    engine::Vector2 _backgroundOffset{0};
    engine::Ref<engine::Text> _percentageText;
    engine::Ref<engine::Text> _playerText;
    std::vector<engine::Ref<engine::Text>> _textsToColor;

    // The plate's height, canvas units.
    float Size() const;
    // Cut to 9 characters and "..." when longer; shown on the next score update.
    void SetName(std::string_view name);
    const std::string& DisplayName() const { return _name; }
    void UpdateScore(double value);
    void SetColor(engine::Color c);
    void MoveTo(engine::Vector2 position, float duration);
    void SetPosition(engine::Vector2 position);
    engine::Vector2 Position() const;
    engine::Vector2 DesiredPosition() const { return _desiredPosition; }
    void SetActive(bool active);
    bool IsMoving() const { return _isMoving; }

    void OnDisable() override;
    void Update() override;

private:
    void StartMove(engine::Vector2 from, engine::Vector2 to);
    void StopMoving();

    std::string _name;
    std::string _nameGiven; // what _name was cut from: the ranking names every plate every frame
    bool _isMoving = false;
    engine::Vector2 _startPosition{0}, _endPosition{0}, _desiredPosition{0};
    double _startTime = 0;
    float _duration = 0;
};

} // namespace game
