#pragma once
// The engine's shared random source (xorshift128, seedable). A float drawn from [a, b] may be either
// end; an integer drawn from [a, b) never yields b.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static std::uint32_t NextUInt();
    // [0, 1], both ends included.
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

} // namespace engine
