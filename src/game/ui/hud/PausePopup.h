#pragma once
// The pause popup: shows while the match is paused (the application was left); its continue button
// resumes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class PausePopup : public engine::Component {
public:
    explicit PausePopup(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Button> continueButton;

    bool IsShown() const;
    void OnContinueClick();

    void Awake() override;
};

} // namespace game
