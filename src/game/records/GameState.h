/*
 * Defines the states a game moves through, the reasons it can end, and the small records that
 * carry them to listeners. The ToString overloads turn both enums into fixed names that need no
 * allocation.
 */
#pragma once
#include <string_view>

namespace game {

enum class GameState : int { MainMenu = 0, GamePrepare = 1, GamePlay = 2, GameOver = 3, Revive = 4 };

enum class GameOverReason : int { Undefined = 0, Collision = 1, Timeout = 2 };

// One change of the game state, as the game manager publishes it.
struct StateChange {
    GameState newGameState;
    GameState lastGameState;
};

struct GameOverData {
    GameOverReason Reason = GameOverReason::Undefined;
};

constexpr std::string_view ToString(GameState s) {
    // Without a default case a compiler can warn when a new state has no name here. A number cast
    // from outside the enum falls through to "Unknown".
    switch (s) {
    case GameState::MainMenu:
        return "MainMenu";
    case GameState::GamePrepare:
        return "GamePrepare";
    case GameState::GamePlay:
        return "GamePlay";
    case GameState::GameOver:
        return "GameOver";
    case GameState::Revive:
        return "Revive";
    }
    return "Unknown";
}

constexpr std::string_view ToString(GameOverReason r) {
    switch (r) {
    case GameOverReason::Undefined:
        return "Undefined";
    case GameOverReason::Collision:
        return "Collision";
    case GameOverReason::Timeout:
        return "Timeout";
    }
    return "Unknown";
}

} // namespace game
