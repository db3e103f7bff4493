#pragma once
// One place of a plant group: the tile becomes a child of `spawnDot`, turned by `angle` degrees of yaw.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

struct PlantsSpawnDot {
    engine::Ref<engine::Transform> spawnDot;
    float angle = 0;
};

} // namespace game
