#pragma once
// The world leaderboard's authored tables: score bands for a starting place and place bands for the
// climb per match. Reached through GameSettings::LeaderboardSettings (LeaderboardSettingsLoader).
#include <string>
#include <vector>

#include "game/framework/DataAsset.h"
#include "game/progress/LeaderboardProgressionData.h"
#include "game/progress/LeaderboardVersionData.h"

namespace game {

class LeaderboardSettings : public DataAsset {
public:
    int PreviousVersionRndScore() const { return _previousVersionRndScore; }
    const std::vector<LeaderboardVersionData>& PreviousUsersData() const { return _previousUsersData; }
    const std::vector<LeaderboardProgressionData>& RatingProgression() const { return _ratingProgression; }

    // The first band holding the score; with none, a warning and the first band (an empty list
    // gives an empty band and an error).
    LeaderboardVersionData GetVersionDataForScore(int totalScore) const;
    // The first band holding the place; with none, a warning and the first band.
    LeaderboardProgressionData GetProgressionForPosition(int position) const;

    // "LeaderboardSettings:: (name) "
    std::string NamePrefix() const;

    // Authored
    int _previousVersionRndScore = 100; // upper bound (excluded) of the bonus of a returning player
    std::vector<LeaderboardVersionData> _previousUsersData;
    std::vector<LeaderboardProgressionData> _ratingProgression;
};

} // namespace game
