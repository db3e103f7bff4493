#pragma once
// An authored range of integers.
namespace game {

struct RangedInt {
    int MinValue = 0;
    int MaxValue = 1;
};

} // namespace game
