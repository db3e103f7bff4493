#pragma once
#include <cstdint>

namespace game {

// The summed worth of every plant placed on the current field.
class ResourcesSystem {
public:
    static inline std::int64_t TotalPlantCost = 0;
};

} // namespace game
