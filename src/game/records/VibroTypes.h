#pragma once
// The haptic kinds. 0 names none: a record that never chose a kind plays nothing.

namespace game {

enum class VibroTypes : int {
    Unknown = -1,
    Selection = 1,
    Success = 2,
    Warning = 3,
    Failure = 4,
    LightImpact = 5,
    MediumImpact = 6,
    HeavyImpact = 7,
};

} // namespace game
