#include "game/ui/menu/ExitPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/ui/screens/BackStack.h"

namespace game {

void ExitPopup::Awake() {
    Hide();
    Bind(Hub::RequestExitPopup.Subscribe([this](const engine::Unit&) { Show(); }));
    Bind(Hub::HideAllScreens.Subscribe([this](const engine::Unit&) { Hide(); }));
    if (cancelButton) Bind(cancelButton->onClick.Subscribe([this](const engine::Unit&) { Hide(); }));
    if (exitButton) Bind(exitButton->onClick.Subscribe([this](const engine::Unit&) { OnExit(); }));
    Bind(engine::Disposable([this] { _back.Dispose(); }));
}

bool ExitPopup::IsShown() const {
    return root && root->activeSelf();
}

void ExitPopup::Show() {
    if (root) root->SetActive(true);
    _back.Dispose();
    _back = BackStack::Push("ExitPopup", [this] { Hide(); });
}

void ExitPopup::Hide() {
    _back.Dispose();
    if (root) root->SetActive(false);
}

void ExitPopup::OnExit() {
    // A save that fails keeps the game open once: the banner says why, and the player chooses again
    // (free the disk, or quit knowing the last progress is lost).
    if (!GameData::Save().Ok() && !_toldSaveFailed) {
        _toldSaveFailed = true;
        return;
    }
    engine::Application::Quit();
}

} // namespace game
