#pragma once
// Easing curves: the eased fraction of a tween at a linear time fraction t in [0, 1].
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // 0 at t <= 0 and 1 at t >= 1 for every curve; back and elastic overshoot in between.
    static float Evaluate(Ease ease, float t);
    // The offset factor of a punch at t: starts and ends at 0, swings `vibrato` times toward +1 and
    // back past 0 by `elasticity` (0: never past, 1: as far), decaying linearly.
    static float Punch(float t, int vibrato, float elasticity);
};

} // namespace engine
