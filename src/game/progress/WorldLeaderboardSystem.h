#pragma once
// The simulated world leaderboard. When the level catalogue is announced it places a player who has
// no place yet (a new player from the score bands, a player with earlier progress by that progress);
// after every match it moves the player up by a climb drawn from the place's band, scaled by what
// was collected. The record lives in GameData::LeaderboardData; writing it fires
// Hub::WorldLeaderboardDataChanged.
#include <memory>

#include "engine/core/Component.h"
#include "game/framework/TraceSummary.h"
#include "game/progress/LeaderboardData.h"

namespace game {

class LeaderboardSettings;
class LevelsSettings;

class WorldLeaderboardSystem : public engine::Component {
public:
    explicit WorldLeaderboardSystem(engine::GameObject& owner) : engine::Component(owner) {}

    // The starting record. A new player (not includePrevVersion) takes the base place of the band of
    // score 0 and score 0; otherwise the unlock requirements of the first lastUnlockedLevel levels
    // are added to extraScore, a random bonus in [0, PreviousVersionRndScore) is added, and the place
    // is the base place of that score's band plus its spread. A place is never below 1.
    static void SetupVersioningData(game::LeaderboardData& data, bool includePrevVersion,
                                    const LeaderboardSettings& settings, LevelsSettings* levelSettings,
                                    int lastUnlockedLevel, int extraScore);
    // One match: climb = ceil(min(collected / MaxSheaves, 1) * step), step drawn from the place's band;
    // the score grows by what was collected. The place never goes below 1.
    static void PerformProgression(game::LeaderboardData& data, int collectedSheaves,
                                   const LeaderboardSettings& settings);

    // What the component does on its signals, on GameData's record (usable without a scene).
    // Places the player when the stored place is 0; leaves a placed player alone.
    static void InitializeFromSave(const LeaderboardSettings& settings, LevelsSettings* levels);
    // Sums the counts (none for a null map) and moves the stored record.
    static void ProgressFromMatch(const PlantCountMap* counts, const LeaderboardSettings& settings,
                                  LevelsSettings* levels);

    void Awake() override;

    // Taken from the game settings when the catalogue is announced; one set by the scene is kept
    // when the game settings have none.
    LevelsSettings* _levelsSettings = nullptr;
    std::shared_ptr<LeaderboardSettings> _leaderboardSettings;

private:
    void OnSetupLevelSettings(LevelsSettings* levels);
    void OnCollectedPlantsFinalized(const PlantCountMap* counts);
};

} // namespace game
