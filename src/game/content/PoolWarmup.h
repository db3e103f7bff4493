#pragma once
// Fills the pools a match draws from while the field is being laid out, so the first trucks,
// sheaves and cargo of play come from the pool instead of being built mid-match. The counts are
// the busiest a match on the largest field reached in headless play (seeds 1 to 3: up to 124
// trucks, 46 sheaves and 35 cargo props of one kind; sheaves spill from every wreck, so more of
// them), with room for the busier matches the benchmarks play (trucks were still built in the
// middle of play at 128); a busier match still gets more.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace game {

class PlantData;

class PoolWarmup : public engine::Component {
public:
    explicit PoolWarmup(engine::GameObject& owner) : engine::Component(owner) {}

    engine::Ref<const engine::Prefab> truckTemplate;
    int trucks = 256;
    int sheavesPerKind = 160;
    int propsPerKind = 96;

    void Awake() override;
    // Tops the pools up to the counts above for the last field laid out.
    void Fill();

private:
    std::vector<PlantData*> _kinds;
};

} // namespace game
