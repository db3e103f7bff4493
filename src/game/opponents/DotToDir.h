#pragma once
// One probing direction of HarvestTurnAction and how well it lines up with the escape direction.
#include "engine/math/Math.h"

namespace game {

struct DotToDir {
    float Dot = 0;
    engine::Vector3 Direction{0};
};

} // namespace game
