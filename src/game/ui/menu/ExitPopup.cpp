#include "game/ui/menu/ExitPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"

namespace game {

void ExitPopup::Awake() {
    Hide();
    Bind(Hub::RequestExitPopup.Subscribe([this](const engine::Unit&) { Show(); }));
    Bind(Hub::HideAllScreens.Subscribe([this](const engine::Unit&) { Hide(); }));
    if (cancelButton) Bind(cancelButton->onClick.Subscribe([this](const engine::Unit&) { Hide(); }));
    if (exitButton) Bind(exitButton->onClick.Subscribe([this](const engine::Unit&) { OnExit(); }));
}

bool ExitPopup::IsShown() const {
    return root && root->activeSelf();
}

void ExitPopup::Show() {
    if (root) root->SetActive(true);
}

void ExitPopup::Hide() {
    if (root) root->SetActive(false);
}

void ExitPopup::OnExit() {
    GameData::Save();
    engine::Application::Quit();
}

} // namespace game
