#pragma once
// The joystick under the finger: its base appears where the finger lands, its handle sits on the
// base's rim toward the finger (it shows direction only). Hidden when the finger lifts; a press
// while paused moves it without showing it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace game {

class JoystickUI : public engine::Component {
public:
    explicit JoystickUI(engine::GameObject& owner) : engine::Component(owner) {}

    // [authored]
    float _maxRadius = 100;
    engine::Ref<engine::RectTransform> _boundToRect;
    engine::Ref<engine::RectTransform> _baseRoot;
    engine::Ref<engine::RectTransform> _boundHandleTo;
    engine::Ref<engine::RectTransform> _handleRoot;
    // Shows and hides the whole joystick; hidden widgets stay laid out, so a press while hidden
    // still places them.
    engine::Ref<engine::CanvasGroup> _group;

    void OnTapDown(engine::Vector2 screenPoint);
    void OnTapHeld(engine::Vector2 screenPoint);
    void OnTapUp();
    void Show();
    void Hide();
    bool Shown() const { return _shown; }
    bool MatchRunning() const { return _matchRunning; }

    void Awake() override;

private:
    void PlaceHandle(engine::Vector2 screenPoint);

    engine::Vector2 _baseRest{0}, _handleRest{0};
    bool _matchRunning = false;
    bool _paused = false;
    bool _shown = true;
};

} // namespace game
