#pragma once
// One published reading of the touch input.
#include "engine/math/Math.h"

namespace game {

enum class ESwipeType : int {
    Unknown = -1,
    Short = 1,
    Long = 2,
};

struct InputData {
    engine::Vector2 NormalizedAxis{0.0f, 0.0f};
    ESwipeType SwipeType = ESwipeType::Unknown;

    bool operator==(const InputData&) const = default;
};

} // namespace game
