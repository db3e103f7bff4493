#pragma once
// The full-screen windows the screen manager knows by type (1 is not used).
namespace game {

enum class EScreenType : int {
    MainMenuScreen = 0,
    GamePlayHUD = 2,
    WaitingScreen = 3,
    LoadingScreen = 4,
    ReviveScreen = 5,
};

} // namespace game
