#pragma once
// One plant of a tile as the tile generator lays it out: which template, where, and the random
// turn and growth its kind's modifiers gave it.
#include <string>

#include "engine/math/Math.h"

namespace game {

struct PlantPlacement {
    const std::string* plantTemplate = nullptr; // a name owned by the kind's PlantTemplates
    engine::Vector3 position{0};                // in the tile's space
    float yaw = 0;                              // degrees added by Rotate modifiers
    float scale = 0;                            // added to each axis by Scale modifiers
};

} // namespace game
