#pragma once
// The screen stack, driven by the game's state: only the top screen shows, the ones below wait
// hidden. The in-match screen and the loading and waiting overlays stand beside the stack. Inert
// until both the settings and the skins are ready.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "game/records/GameState.h"
#include "game/ui/screens/EScreenType.h"

namespace game {

class GamePlayUI;
class WindowUI;

class UIManager : public engine::Component {
public:
    explicit UIManager(engine::GameObject& owner) : engine::Component(owner) {}

    // The first manager made; a later one leaves it.
    static UIManager* Instance() { return _instance.Get(); }

    // Authored
    engine::Ref<GamePlayUI> gamePlayHUD;
    engine::Ref<WindowUI> waitingScreen;
    engine::Ref<WindowUI> loadingScreen;
    std::vector<engine::Ref<WindowUI>> _allScreens;

    WindowUI* TopScreen() const;
    const std::vector<engine::Ref<WindowUI>>& ScreenStack() const { return _screenStack; }
    bool IsInitialized() const { return _isInitialized; }

    // Each does nothing without an Instance, except that HideAllScreens still fires its signal.
    static void ShowScreen(EScreenType type);
    static void GoBack();
    static void HideScreen(EScreenType type);
    static void HideAllScreens();
    static void EmptyStack();
    static void ShowLoadingScreen();
    static void HideLoadingScreen();
    static void ShowWaitingScreen();
    static void HideWaitingScreen();

    void Init();
    void OnChangeState(GameState newState, GameState lastState);
    void ForceHideAll();
    void GamePlayHUDShow();
    void GamePlayHUDHide();

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowScreenOnStack(EScreenType type);
    void GoBackOnStack();
    void HideScreenOnStack(EScreenType type);
    void HideStack();
    void OnReady();

    std::vector<engine::Ref<WindowUI>> _screenStack;
    bool _settingsReady = false;
    bool _skinSystemReady = false;
    bool _isInitialized = false;
    engine::Disposable _stateSubscription;
    static inline engine::Ref<UIManager> _instance;
};

} // namespace game
