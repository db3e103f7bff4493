#pragma once
// The catalogue of levels in play order: level number = position + 1. Ids are looked up through maps
// built once (Init, or the first look-up); the catalogue does not change at run time.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/DataAsset.h"
#include "game/progress/LevelData.h"

namespace game {

class PlantData;

class LevelsSettings : public DataAsset {
public:
    std::vector<LevelData> levels;

    // Builds the look-ups, the first time only. A later level with an id already used wins.
    void Init();
    bool IsInitialized() const { return _initialized; }

    int LevelsCount() const { return static_cast<int>(levels.size()); }
    // For callers that may hold no catalogue: 0 without one.
    static int Count(const LevelsSettings* settings) { return settings ? settings->LevelsCount() : 0; }

    // 1 for an empty id; the level's number; 0 for an id the catalogue does not have.
    int GetLevelNumber(std::string_view levelId);
    LevelData* GetLevelData(std::string_view levelId);
    // Null outside 1 ... LevelsCount.
    LevelData* GetLevelDataAt(int levelNumber);
    // The id of the level a person named: its number from 1 or its id; empty for one the
    // catalogue does not have.
    std::string FindLevelId(std::string_view numberOrId);
    // The level's requirements; an empty list (and an error) for a number with no level.
    const std::vector<UnlockPlantInfo>& GetLevelUnlockPlants(int levelNumber);
    // A plant kind of the level drawn by its chances; null for an unknown level or one with no kinds.
    PlantData* GetLevelRandomPlant(std::string_view levelId);

    // The plant kinds the levels refer to; the catalogue keeps them alive.
    const std::vector<std::shared_ptr<PlantData>>& PlantKinds() const { return _plantKinds; }
    void SetPlantKinds(std::vector<std::shared_ptr<PlantData>> kinds) { _plantKinds = std::move(kinds); }

private:
    bool _initialized = false;
    // Positions in `levels`, not pointers: a catalogue edited after Init must not leave them dangling.
    std::map<std::string, std::size_t, std::less<>> _levelLookup;
    std::map<std::string, int, std::less<>> _levelNumberLookup;
    std::vector<std::shared_ptr<PlantData>> _plantKinds;
};

} // namespace game
