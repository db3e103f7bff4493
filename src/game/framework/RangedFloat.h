#pragma once
// An authored range of floats: MinValue..MaxValue is the chosen range, rangeMin..rangeMax the limits
// the authoring tools offer for it.
namespace game {

struct RangedFloat {
    float MinValue = 0;
    float MaxValue = 1;
    float rangeMin = 0;
    float rangeMax = 1;

    // Uniform in [MinValue, MaxValue], either end included, from the engine's shared random source.
    float Roll() const;
};

} // namespace game
