#pragma once
// A seedable random generator of its own state, for sequences that must repeat from a seed whatever
// else draws from the engine's shared source. Knuth's subtractive generator; the state is plain data,
// so a copy continues the same sequence.
#include <cstdint>

#include "engine/math/Math.h"

namespace game {

class CRandom {
public:
    // Seeded with the system's millisecond tick count.
    CRandom();
    explicit CRandom(int seed);

    // [0, 2147483647).
    int Next();
    // [0, maxValue) for a positive maxValue.
    int Next(int maxValue);
    // [0, 1).
    double Sample();
    double NextDouble() { return Sample(); }
    // [min, max) for min < max; a span wider than int draws twice.
    int Range(int min, int max);
    // min + Sample() * (max - min), worked in double.
    float Range(float min, float max);
    // Each component from the engine's shared random source, not from a CRandom.
    static engine::Vector2 Range(const engine::Vector2& min, const engine::Vector2& max);
    static engine::Vector3 Range(const engine::Vector3& min, const engine::Vector3& max);

    int Seed() const { return _seed; }

private:
    int InternalSample();
    double GetSampleForLargeRange();

    int _seed = 0;
    int _seedArray[56] = {};
    int _inext = 0;
    int _inextp = 0;
};

} // namespace game
