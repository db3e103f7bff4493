#pragma once
// Keeps the summed worth of every plant placed on the current field: the base of every harvested
// percentage.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class ResourcesSystem : public engine::Component {
public:
    explicit ResourcesSystem(engine::GameObject& owner) : engine::Component(owner) {}
    void Awake() override;

    static std::int64_t TotalPlantCost() { return _totalPlantCost; }
    static void TrackCost(std::int64_t plantCost) { _totalPlantCost += plantCost; }
    static void ResetForTests() { _totalPlantCost = 0; }

private:
    static inline std::int64_t _totalPlantCost = 0;
};

} // namespace game
