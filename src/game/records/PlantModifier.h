#pragma once
// A random variation applied to each plant generated into a tile, by an amount drawn from
// [valueFrom, valueTo].
#include "game/records/EPlantModifier.h"

namespace game {

struct PlantModifier {
    EPlantModifier plantModifierType = EPlantModifier::Rotate;
    float valueFrom = 0;
    float valueTo = 0;
};

} // namespace game
