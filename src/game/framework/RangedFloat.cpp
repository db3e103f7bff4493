/*
 * Draws from MinValue..MaxValue alone; rangeMin and rangeMax do not constrain the result.
 */
#include "game/framework/RangedFloat.h"

#include "engine/core/Random.h"

namespace game {

float RangedFloat::Roll() const {
    return engine::Random::Range(MinValue, MaxValue);
}

} // namespace game
