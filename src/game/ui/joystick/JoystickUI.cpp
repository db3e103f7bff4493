/*
 * Turns the hub's tap events into positions for the joystick's base and handle. Presses and holds
 * count only while a match runs and the component is enabled; pause holds back nothing but Show.
 * Awake records the authored positions, and lifting the finger restores them.
 */
#include "game/ui/joystick/JoystickUI.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/records/Hub.h"

namespace game {

void JoystickUI::Awake() {
    if (engine::RectTransform* base = _baseRoot.Get()) _baseRest = base->anchoredPosition();
    if (engine::RectTransform* handle = _handleRoot.Get()) _handleRest = handle->anchoredPosition();
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) { _matchRunning = true; }));
    Bind(Hub::GameOver.Subscribe([this](const GameOverData&) {
        _matchRunning = false;
        Hide();
    }));
    Bind(Hub::PauseStateChanged.Subscribe([this](bool paused) { _paused = paused; }));
    Bind(Hub::TapDown.Subscribe([this](engine::Vector2 p) { OnTapDown(p); }));
    Bind(Hub::TapHeld.Subscribe([this](engine::Vector2 p) { OnTapHeld(p); }));
    Bind(Hub::TapUp.Subscribe([this](const engine::Unit&) { OnTapUp(); }));
    Hide();
}

void JoystickUI::Show() {
    _shown = true;
    if (engine::CanvasGroup* group = _group.Get()) group->SetAlpha(1);
}

void JoystickUI::Hide() {
    _shown = false;
    if (engine::CanvasGroup* group = _group.Get()) group->SetAlpha(0);
}

void JoystickUI::OnTapDown(engine::Vector2 screenPoint) {
    // OnTapUp has no such check, so a finger lifted after the match has ended still puts the
    // widgets back at rest.
    if (!_matchRunning || !isActiveAndEnabled()) return;
    if (!_paused) Show();
    engine::RectTransform* bounds = _boundToRect.Get();
    engine::RectTransform* base = _baseRoot.Get();
    engine::Vector2 local;
    if (bounds && base && bounds->ScreenPointToLocal(screenPoint, local)) base->SetAnchoredPosition(local);
    // The base moves first, because the handle's direction is measured from the base's centre.
    PlaceHandle(screenPoint);
}

void JoystickUI::OnTapHeld(engine::Vector2 screenPoint) {
    if (_matchRunning && isActiveAndEnabled()) PlaceHandle(screenPoint);
}

void JoystickUI::OnTapUp() {
    Hide();
    if (engine::RectTransform* base = _baseRoot.Get()) base->SetAnchoredPosition(_baseRest);
    if (engine::RectTransform* handle = _handleRoot.Get()) handle->SetAnchoredPosition(_handleRest);
}

// The handle lands at _maxRadius from the centre however far away the finger is. With a radius of
// 100, a finger 30 right and 40 up of the centre gives length 50, direction (0.6, 0.8) and a
// handle offset of (60, 80).
void JoystickUI::PlaceHandle(engine::Vector2 screenPoint) {
    engine::RectTransform* bounds = _boundHandleTo.Get();
    engine::RectTransform* handle = _handleRoot.Get();
    engine::Vector2 local;
    if (!bounds || !handle || !bounds->ScreenPointToLocal(screenPoint, local)) return;
    // The finger's direction from the centre of the base, in the base's own units.
    const engine::Vector2 centre = bounds->rect().center();
    engine::Vector2 direction = local - centre;
    const float length = glm::length(direction);
    // A finger on the centre has no direction; dividing by its near-zero length would give
    // garbage, so the handle goes to the centre.
    direction = length > 1e-5f ? direction / length : engine::Vector2(0);
    handle->SetAnchoredPosition(centre + direction * _maxRadius);
}

} // namespace game
