#pragma once
// One level (field) of the catalogue: its id, its world, its bots, the plant kinds that grow on it,
// what must be harvested to unlock it and the skin group unlocking it grants.
#include <string>
#include <vector>

#include "game/progress/LevelPlantInfo.h"
#include "game/progress/UnlockPlantInfo.h"

namespace game {

class LevelData {
public:
    std::string LevelId;
    // Resource path of the level's world; its root carries the PlayField.
    std::string levelWorldTemplate;
    int botsCount = 0;
    std::vector<LevelPlantInfo> levelPlants;
    float ChancesSum = 0; // total of the levelPlants chances
    std::vector<UnlockPlantInfo> unlockPlants;
    std::string _skinGroupToUnlock; // id of a SkinGroup; empty for none
    bool _hasSkinGroupToUnlock = false;

    const std::string& SkinGroupToUnlock() const { return _skinGroupToUnlock; }
    bool HasSkinGroupToUnlock() const { return _hasSkinGroupToUnlock; }

    // Brings ChancesSum and HasSkinGroupToUnlock in line with what they summarise.
    void RefreshSummaries();
    // The index in levelPlants of the first entry whose running sum of chances reaches r, or -1.
    int PlantIndexFor(float r) const;
};

} // namespace game
