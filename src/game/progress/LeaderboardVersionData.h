#pragma once
// A score band that gives a starting place on the world leaderboard.
namespace game {

struct LeaderboardVersionData {
    int MinScore = 0;       // inclusive
    int MaxScore = 0;       // exclusive
    int PositionResult = 0; // the base starting place
    int PositionRng = 0;    // signed spread added to the base place; 0 = none
};

} // namespace game
