/*
 * Decides which window shows by following GameFlow's state changes. Two readiness signals, in
 * either order, lead to Init, which clears the view, subscribes to the flow and puts the main menu
 * on the stack. From then on each change first takes down what the old state showed and then
 * brings up what the new one needs. The static operations let other code work the same stack
 * through the first instance.
 */
#include "game/ui/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/ui/screens/GamePlayUI.h"
#include "game/ui/screens/WindowUI.h"

namespace game {

void UIManager::Awake() {
    if (!_instance) _instance = this;
    Bind(Hub::SkinSystemReady.Subscribe([this](const engine::Unit&) {
        _skinSystemReady = true;
        OnReady();
    }));
    Bind(Hub::SettingsReady.Subscribe([this](const engine::Unit&) {
        _settingsReady = true;
        OnReady();
    }));
}

void UIManager::OnDestroy() {
    // The game manager may outlive the screens.
    _stateSubscription.Dispose();
}

void UIManager::OnReady() {
    if (_settingsReady && _skinSystemReady) Init();
}

void UIManager::Init() {
    // Either readiness signal firing again leads back here; without this the screens would be
    // reset in the middle of play.
    if (_isInitialized) return;
    ForceHideAll();
    // GameFlow has to exist by now, since this is the only place that subscribes to it.
    if (GameFlow* flow = GameFlow::Instance())
        _stateSubscription = flow->StateChanged().Subscribe(
            [this](const StateChange& c) { OnChangeState(c.newGameState, c.lastGameState); });
    ShowScreenOnStack(EScreenType::MainMenuScreen);
    _isInitialized = true;
}

void UIManager::OnChangeState(GameState newState, GameState lastState) {
    // Leaving comes before entering: HideAllScreens empties the stack, so after the switch it
    // would take the new screen down too. The in-match screen is not on the stack and needs its
    // own hide.
    if (lastState == GameState::MainMenu) {
        HideAllScreens();
    } else if (lastState == GameState::GameOver) {
        GamePlayHUDHide();
        HideAllScreens();
    }
    switch (newState) {
    case GameState::MainMenu:
        ShowScreenOnStack(EScreenType::MainMenuScreen);
        break;
    case GameState::GamePrepare:
        GamePlayHUDShow();
        break;
    case GameState::Revive:
        ShowScreenOnStack(EScreenType::ReviveScreen);
        break;
    default:
        break;
    }
}

void UIManager::ForceHideAll() {
    // Goes first so the top screen still gets its OnHideBegin; after ForceHide its root would be
    // off and Hide would skip the hook.
    HideAllScreens();
    for (auto& screen : _allScreens)
        if (screen) screen->ForceHide();
    GamePlayHUDHide();
    if (waitingScreen) waitingScreen->Hide();
    if (loadingScreen) loadingScreen->Hide();
}

void UIManager::GamePlayHUDShow() {
    if (gamePlayHUD) gamePlayHUD->Show();
}

void UIManager::GamePlayHUDHide() {
    if (gamePlayHUD) gamePlayHUD->Hide();
}

WindowUI* UIManager::TopScreen() const {
    return _screenStack.empty() ? nullptr : _screenStack.back().Get();
}

// [the stack]

void UIManager::ShowScreenOnStack(EScreenType type) {
    if (WindowUI* top = TopScreen(); top && top->ScreenType() == type) return;
    WindowUI* found = nullptr;
    for (auto& screen : _allScreens)
        if (screen && screen->ScreenType() == type) {
            found = screen.Get();
            break;
        }
    // Checked before the top is hidden, so a type absent from _allScreens leaves the current
    // screen up.
    if (!found) return;
    if (WindowUI* top = TopScreen()) top->Hide();
    _screenStack.emplace_back(found);
    found->Show();
}

void UIManager::GoBackOnStack() {
    if (_screenStack.empty()) return;
    if (WindowUI* top = TopScreen()) top->Hide();
    _screenStack.pop_back();
    // The uncovered window was hidden when it was covered, so this runs its OnShowBegin again.
    if (WindowUI* top = TopScreen()) top->Show();
}

// Searches from the bottom and removes the first match, wherever it lies. Unlike GoBackOnStack, it
// does not show the window beneath.
void UIManager::HideScreenOnStack(EScreenType type) {
    for (auto it = _screenStack.begin(); it != _screenStack.end(); ++it) {
        WindowUI* screen = it->Get();
        if (!screen || screen->ScreenType() != type) continue;
        screen->Hide();
        _screenStack.erase(it);
        return;
    }
}

void UIManager::HideStack() {
    if (_screenStack.empty()) return;
    if (WindowUI* top = TopScreen()) top->Hide();
    _screenStack.clear();
}

// [static operations]

void UIManager::ShowScreen(EScreenType type) {
    if (UIManager* m = Instance()) m->ShowScreenOnStack(type);
}

void UIManager::GoBack() {
    if (UIManager* m = Instance()) m->GoBackOnStack();
}

void UIManager::HideScreen(EScreenType type) {
    if (UIManager* m = Instance()) m->HideScreenOnStack(type);
}

void UIManager::HideAllScreens() {
    if (UIManager* m = Instance()) m->HideStack();
    Hub::HideAllScreens.Fire();
}

// Forgets the entries without hiding anything: a window that was showing stays on screen.
void UIManager::EmptyStack() {
    if (UIManager* m = Instance()) m->_screenStack.clear();
}

void UIManager::ShowLoadingScreen() {
    UIManager* m = Instance();
    if (m && m->loadingScreen && !m->loadingScreen->IsActive()) m->loadingScreen->Show();
}

void UIManager::HideLoadingScreen() {
    UIManager* m = Instance();
    if (m && m->loadingScreen) m->loadingScreen->Hide();
}

void UIManager::ShowWaitingScreen() {
    UIManager* m = Instance();
    if (m && m->waitingScreen) m->waitingScreen->Show();
}

void UIManager::HideWaitingScreen() {
    UIManager* m = Instance();
    if (m && m->waitingScreen) m->waitingScreen->Hide();
}

} // namespace game
