#pragma once
// A plant kind that grows on a level, with its weight among the level's kinds.
namespace game {

class PlantData;

struct LevelPlantInfo {
    game::PlantData* PlantData = nullptr;
    int chance = 0;
};

} // namespace game
