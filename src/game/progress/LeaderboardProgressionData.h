#pragma once
// A place band that gives the climb after a match.
namespace game {

struct LeaderboardProgressionData {
    int MaxSheaves = 0;  // the collected count that gives the full climb
    int PositionMin = 0; // inclusive
    int PositionMax = 0; // exclusive
    int StepMin = 0;     // inclusive
    int StepMax = 0;     // exclusive
};

} // namespace game
