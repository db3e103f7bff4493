#pragma once
// One row of the leaderboard panel as it is shown.
#include <string>

namespace game {

struct LeaderboardDisplayData {
    int Position = 0;
    std::string Name;
    bool ShowScore = false;
    int Score = 0;
    float CanvasAlpha = 0; // 0: the row's view is invisible
};

} // namespace game
