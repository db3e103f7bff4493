/*
 * Passes a finished match's result from IngameManager to GameData: the best percentage, and the
 * plants that may open the next field.
 */
#include "game/flow/MatchCollector.h"

#include "game/flow/IngameManager.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

namespace game {

void MatchCollector::RecordBest(const IngameManager& ingame) {
    if (ingame.EarnedScore() < 0) return;
    GameData::SetBestPercentLevel(ingame.CurrentLevelId(), ingame.EarnedScore());
}

// Nothing here marks the plants as counted, so call it once per match. Null plants still let the
// unlock check run.
bool MatchCollector::CollectAndUnlock(const IngameManager& ingame, LevelsSettings& levels) {
    int lastOpen = GameData::LastOpenLevelNumber(levels);
    if (lastOpen >= levels.LevelsCount()) return false;
    if (const PlantCountMap* plants = ingame.EarnedPlants())
        for (auto& [plant, count] : *plants)
            if (plant) GameData::AddHarvestedPlant(plant, count);
    if (!GameData::UnlockNextLevel(levels)) return false;
    int opened = GameData::LastOpenLevelNumber(levels);
    // With 5 levels, opening the 4th fires the signal and opening the 5th does not.
    if (opened < levels.LevelsCount())
        if (LevelData* level = levels.GetLevelDataAt(opened)) Hub::LevelUnlocked.Fire(level);
    return true;
}

} // namespace game
