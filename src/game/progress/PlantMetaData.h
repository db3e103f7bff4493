#pragma once
// One entry of the plants harvested toward the next level: a plant kind by id and how many.
#include <string>

namespace game {

struct PlantMetaData {
    std::string id; // PlantData::Id()
    int count = 0;
};

} // namespace game
