/*
 * Keeps the player's simulated place and score in GameData's leaderboard record. The catalogue
 * signal leads to InitializeFromSave, which places an unplaced player through SetupVersioningData;
 * the end-of-match signal leads to ProgressFromMatch, which applies PerformProgression. Both read
 * a copy of the record, change it and write it back. Place 0 means not placed yet, so computed
 * places are kept at 1 or more.
 */
#include "game/progress/WorldLeaderboardSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/progress/GameData.h"
#include "game/progress/LeaderboardSettings.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/records/Settings.h"

namespace game {
namespace {
// Scores and places are ints in the record; sums of stored counts may be anything.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
// The lower end is 1 because a stored 0 would make the player count as unplaced and be placed
// again.
int ClampToPlace(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 1, INT_MAX));
}
} // namespace

void WorldLeaderboardSystem::SetupVersioningData(game::LeaderboardData& data, bool includePrevVersion,
                                                 const LeaderboardSettings& settings,
                                                 LevelsSettings* levelSettings, int lastUnlockedLevel,
                                                 int extraScore) {
    if (!includePrevVersion) {
        data.Position = ClampToPlace(settings.GetVersionDataForScore(0).PositionResult);
        data.Score = 0;
        return;
    }
    // Summed in a wider type and clamped once at the end, so large stored counts do not overflow
    // an int.
    long long score = extraScore;
    if (lastUnlockedLevel > 0 && levelSettings) {
        // The number may exceed the catalogue's length, and the loop indexes the list directly.
        // Example: level 3 with requirements of 0, 100 and 150 plants and an extraScore of 40
        // gives 290 before the bonus.
        int last = std::min(lastUnlockedLevel, levelSettings->LevelsCount());
        for (int i = 0; i < last; ++i)
            for (const auto& need : levelSettings->levels[static_cast<std::size_t>(i)].unlockPlants)
                score += need.count;
    }
    score += engine::Random::Range(0, settings.PreviousVersionRndScore());
    data.Score = ClampToInt(score);
    LeaderboardVersionData v = settings.GetVersionDataForScore(data.Score);
    long long position = v.PositionResult;
    // The spread may have either sign, and the lower bound must come first: -20 draws between -20
    // and 0, 20 between 0 and 20. A spread of 0 leaves the base place.
    if (v.PositionRng < 0)
        position += engine::Random::Range(v.PositionRng, 0);
    else if (v.PositionRng > 0)
        position += engine::Random::Range(0, v.PositionRng);
    data.Position = ClampToPlace(position);
}

void WorldLeaderboardSystem::PerformProgression(game::LeaderboardData& data, int collectedSheaves,
                                                const LeaderboardSettings& settings) {
    LeaderboardProgressionData p = settings.GetProgressionForPosition(data.Position);
    int step = engine::Random::Range(p.StepMin, p.StepMax);
    float f = 0;
    // Guards the division; with MaxSheaves 0 the place stays and only the score grows.
    if (p.MaxSheaves != 0)
        f = std::clamp(static_cast<float>(collectedSheaves) / static_cast<float>(p.MaxSheaves), 0.0f, 1.0f);
    // Rounding up lets even a small harvest count: 1 of 200 with step 40 is 0.2, which climbs one
    // place.
    long long climb = static_cast<long long>(std::ceil(f * static_cast<float>(step)));
    data.Position = ClampToPlace(static_cast<long long>(data.Position) - climb);
    data.Score = ClampToInt(static_cast<long long>(data.Score) + collectedSheaves);
}

void WorldLeaderboardSystem::InitializeFromSave(const LeaderboardSettings& settings, LevelsSettings* levels) {
    game::LeaderboardData data = GameData::LeaderboardData();
    if (data.Position != 0) return;
    const std::string& last = GameData::LastOpenLevel();
    bool includePrevVersion = !last.empty();
    // An id the catalogue lacks gives 0, as does a null catalogue; the score then comes from the
    // harvested plants and the bonus alone.
    int lastUnlockedLevel = includePrevVersion && levels ? levels->GetLevelNumber(last) : 0;
    long long extraScore = 0;
    // Plants already gathered toward the next level are not part of any unlocked level's
    // requirements, so they are added separately.
    for (const auto& entry : GameData::HarvestedPlants()) extraScore += entry.count;
    SetupVersioningData(data, includePrevVersion, settings, levels, lastUnlockedLevel,
                        ClampToInt(extraScore));
    GameData::SetLeaderboardData(data);
}

void WorldLeaderboardSystem::ProgressFromMatch(const PlantCountMap* counts,
                                               const LeaderboardSettings& settings, LevelsSettings* levels) {
    // A match can end before the player was ever placed (no catalogue announced yet): a climb from
    // place 0 would put a new player at the top.
    if (GameData::LeaderboardData().Position == 0) InitializeFromSave(settings, levels);
    long long collected = 0;
    // Negative counts are taken as 0, so a match cannot lower the score through them.
    if (counts)
        for (const auto& [plant, count] : *counts) collected += std::max(count, 0);
    // Read only now, so that a placement made just above is included.
    game::LeaderboardData data = GameData::LeaderboardData();
    PerformProgression(data, ClampToInt(collected), settings);
    GameData::SetLeaderboardData(data);
}

void WorldLeaderboardSystem::Awake() {
    // LevelSettingsUpdater fires this signal from its Start, so the subscription has to be in
    // place by then.
    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* levels) { OnSetupLevelSettings(levels); }));
    Bind(Hub::CollectedPlantsFinalized.Subscribe(
        [this](const PlantCountMap* counts) { OnCollectedPlantsFinalized(counts); }));
}

void WorldLeaderboardSystem::OnSetupLevelSettings(LevelsSettings* levels) {
    if (Settings::GameSettings && Settings::GameSettings->LeaderboardSettings())
        _leaderboardSettings = Settings::GameSettings->LeaderboardSettings();
    // Stored before the settings check, so the catalogue is known to later matches even when
    // placing fails here.
    _levelsSettings = levels;
    if (!_leaderboardSettings) {
        engine::Log::Error("WorldLeaderboardSystem:: no LeaderboardSettings; the player is not placed");
        return;
    }
    InitializeFromSave(*_leaderboardSettings, _levelsSettings);
}

void WorldLeaderboardSystem::OnCollectedPlantsFinalized(const PlantCountMap* counts) {
    if (!_leaderboardSettings) {
        engine::Log::Error(
            "WorldLeaderboardSystem:: no LeaderboardSettings; the match does not move the player");
        return;
    }
    ProgressFromMatch(counts, *_leaderboardSettings, _levelsSettings);
}

} // namespace game
