#pragma once
// A group of plant places that is filled with tiles of one plant kind.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/field/PlantsSpawnDot.h"

namespace game {

struct GroupPlantsSpawnDots {
    // Where the authoring tools collected the places from; not read at run time.
    engine::Ref<engine::Transform> _autoAssignFrom;
    std::vector<PlantsSpawnDot> spawnDots;
};

} // namespace game
