#pragma once
// What MayCollide found on its last scan, for HarvestTurnAction of the same tree: one object per
// tree, refilled in place.
#include <array>
#include <vector>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class TruckPart;

struct CollisionData {
    static constexpr int MAX_COLLISION_COUNT = 100;

    CollisionData() { AllCollisions.reserve(4 * MAX_COLLISION_COUNT); }

    int AllCollisionCount = 0;
    int DangerCollisionCount = 0;
    // Valid during the scan that filled it.
    std::vector<TruckPart*> AllCollisions;
    // Entries 0 to DangerCollisionCount - 1 are valid.
    std::array<engine::Ref<engine::Transform>, MAX_COLLISION_COUNT> DangerCollisions;
};

using SharedCollisionData = engine::bt::Shared<CollisionData>;

} // namespace game
