#pragma once
// One requirement for unlocking a level: plants of a kind to harvest.
namespace game {

class PlantData;

struct UnlockPlantInfo {
    game::PlantData* PlantData = nullptr;
    int count = 0;
};

} // namespace game
