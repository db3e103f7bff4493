#pragma once
// The full-screen windows the screen manager knows by type (1 is not used).
#include <string_view>

namespace game {

enum class EScreenType : int {
    MainMenuScreen = 0,
    GamePlayHUD = 2,
    WaitingScreen = 3,
    LoadingScreen = 4,
    ReviveScreen = 5,
};

constexpr std::string_view ToString(EScreenType t) {
    switch (t) {
    case EScreenType::MainMenuScreen:
        return "MainMenuScreen";
    case EScreenType::GamePlayHUD:
        return "GamePlayHUD";
    case EScreenType::WaitingScreen:
        return "WaitingScreen";
    case EScreenType::LoadingScreen:
        return "LoadingScreen";
    case EScreenType::ReviveScreen:
        return "ReviveScreen";
    }
    return "Unknown";
}

} // namespace game
