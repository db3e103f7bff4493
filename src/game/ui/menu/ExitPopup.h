#pragma once
// "Quit the game?": shown when the settings panel's exit (or Escape in the menu) asks for it; quitting
// saves the progress first, cancelling only hides it.
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class ExitPopup : public engine::Component {
public:
    explicit ExitPopup(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::Button> cancelButton;

    bool IsShown() const;
    void Show();
    void Hide();
    void OnExit();

    void Awake() override;

private:
    engine::Disposable _back;
    bool _toldSaveFailed = false;
};

} // namespace game
