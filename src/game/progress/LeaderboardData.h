#pragma once
// The player's place and score on the simulated world leaderboard.
namespace game {

struct LeaderboardData {
    int Position = 0; // 1 is the top place; 0 means not placed yet
    int Score = 0;    // cumulative
    bool operator==(const LeaderboardData&) const = default;
};

} // namespace game
