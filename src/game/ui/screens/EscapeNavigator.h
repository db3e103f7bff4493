#pragma once
// Escape in the menus: closes the newest popup or screen on the back stack; with none, in the main
// menu, opens the exit popup. In a match PauseSystem answers Escape instead.
#include "engine/core/Component.h"

namespace game {

class EscapeNavigator : public engine::Component {
public:
    explicit EscapeNavigator(engine::GameObject& owner) : engine::Component(owner) {}
    void Awake() override;
    // What one press of Escape does (tests call it through the key as well).
    void OnEscape();
};

} // namespace game
