/*
 * Mirrors the hub's pause state onto the root's active flag. The continue click only fires false
 * through the hub, and the popup then closes through its own subscription to that event.
 */
#include "game/ui/hud/PausePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/records/Hub.h"

namespace game {

void PausePopup::Awake() {
    if (root) root->SetActive(false);
    Bind(Hub::PauseStateChanged.Subscribe([this](bool paused) {
        if (root) root->SetActive(paused);
    }));
    if (continueButton)
        Bind(continueButton->onClick.Subscribe([this](const engine::Unit&) { OnContinueClick(); }));
}

bool PausePopup::IsShown() const {
    return root && root->activeSelf();
}

void PausePopup::OnContinueClick() {
    Hub::PauseStateChanged.Fire(false);
}

} // namespace game
