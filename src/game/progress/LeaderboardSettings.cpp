/*
 * Finds the score band or place band for a value by scanning the authored list in order, falling
 * back to the first band with a logged warning so that a gap in the table still yields data.
 */
#include "game/progress/LeaderboardSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

std::string LeaderboardSettings::NamePrefix() const {
    return fmt::format("LeaderboardSettings:: ({}) ", name());
}

LeaderboardVersionData LeaderboardSettings::GetVersionDataForScore(int totalScore) const {
    // Upper bounds are excluded, so with bands 0 to 100 and 100 to 200 a score of 100 belongs to
    // the second. Where bands overlap, the earlier one wins.
    for (const auto& band : _previousUsersData)
        if (band.MinScore <= totalScore && totalScore < band.MaxScore) return band;
    if (_previousUsersData.empty()) {
        engine::Log::Error(NamePrefix() + "has no score bands");
        return {};
    }
    engine::Log::Warning(
        fmt::format("{} Unable to find version data for score {}. ", NamePrefix(), totalScore) +
        "Make sure to include correct ranges");
    return _previousUsersData.front();
}

LeaderboardProgressionData LeaderboardSettings::GetProgressionForPosition(int position) const {
    for (const auto& band : _ratingProgression)
        if (band.PositionMin <= position && position < band.PositionMax) return band;
    // Must precede the fallback, because front() on an empty vector is undefined.
    if (_ratingProgression.empty()) {
        engine::Log::Error(NamePrefix() + "has no progression bands");
        return {};
    }
    engine::Log::Warning(
        fmt::format("{} Unable to find progression data for position {}. ", NamePrefix(), position) +
        "Make sure to include correct ranges");
    return _ratingProgression.front();
}

} // namespace game
