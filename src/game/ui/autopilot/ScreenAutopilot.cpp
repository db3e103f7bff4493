/*
 * Runs two separate waits each update, one for the menu and one for a result screen. Each timer
 * adds up unscaled frame time while its screen is up, falls back to zero when it is not, and past
 * its delay leads to a tap. A refused tap leaves the timer full, so the next update tries again.
 * PlayFromMenu switches on the flag the menu wait needs.
 */
#include "game/ui/autopilot/ScreenAutopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/revive/ReviveScreen.h"

namespace game {

engine::Vector2 ScreenAutopilot::ScreenCentre(const engine::Button& button) {
    engine::Vector2 corners[4];
    if (auto* rect = button.GetComponent<engine::RectTransform>()) rect->GetScreenCorners(corners);
    // Corners 0 and 2 must be diagonal opposites for their mean to be the middle: (100, 50) and
    // (300, 110) give (200, 80).
    return (corners[0] + corners[2]) * 0.5f;
}

bool ScreenAutopilot::Tap(engine::UIRouter& router, engine::Button& button) {
    if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return false;
    router.Tap(ScreenCentre(button));
    return true;
}

bool ScreenAutopilot::TapRevive() {
    ReviveScreen* screen = revive.Get();
    engine::UISystem* system = ui.Get();
    if (!screen || !system || !screen->IsActive() || !screen->reviveBtn) return false;
    return Tap(system->router(), *screen->reviveBtn);
}

void ScreenAutopilot::PlayFromMenu(std::string levelId) {
    pressPlay = true;
    MainMenuUI* shown = menu.Get();
    if (!shown || levelId.empty() || !shown->setCurrentLevelId) return;
    shown->setCurrentLevelId(levelId);
    // The wrapper ignores the id it is handed and holds its own copies of the old setter and the
    // chosen id, so it can outlive this call.
    shown->setCurrentLevelId = [set = shown->setCurrentLevelId, levelId](const std::string&) {
        set(levelId);
    };
}

void ScreenAutopilot::Update() {
    UpdateMenu();
    UpdateResults();
}

// Plays from the menu once it takes presses again (the plants counted, the next field opened), after
// a moment's look, as a person would.
void ScreenAutopilot::UpdateMenu() {
    MainMenuUI* shown = menu.Get();
    if (!pressPlay || !ui || !shown || !shown->IsActive() || shown->InputBlocked() || !shown->playButton) {
        _menuReadyFor = 0;
        return;
    }
    _menuReadyFor += engine::Time::unscaledDeltaTime;
    if (_menuReadyFor < _playDelay) return;
    if (Tap(ui->router(), *shown->playButton)) _menuReadyFor = 0;
}

void ScreenAutopilot::UpdateResults() {
    GameOverBaseUI* shown = nullptr;
    // With several results active, the last in the list wins.
    for (auto& result : results)
        if (result && result->IsActive()) shown = result.Get();
    if (!shown || !shown->_collectBtn || !ui) {
        _resultShownFor = 0;
        return;
    }
    _resultShownFor += engine::Time::unscaledDeltaTime;
    if (_resultShownFor < _collectDelay) return;
    if (Tap(ui->router(), *shown->_collectBtn)) _resultShownFor = 0;
}

} // namespace game
