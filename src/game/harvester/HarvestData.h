#pragma once
// A plant kind a truck can carry, and where its cargo prop sits on the truck.
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class PlantData;

struct HarvestData {
    PlantData* HarvestType = nullptr;
    engine::Ref<engine::Transform> HarvestTransform;
};

} // namespace game
