#pragma once
// The plants a match earned, one slot per kind in the order the counts hold them; kinds beyond the
// last slot are not shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/TraceSummary.h"

namespace game {

class GOPlantItemUI;

class GOHarvestPanelUI : public engine::Component {
public:
    explicit GOHarvestPanelUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::vector<engine::Ref<GOPlantItemUI>> slots;
    // With a step, the slots shown are set in rows of perRow, each row centred (slots anchored at the
    // panel's top middle); without, they stay where they were put.
    int perRow = 4;
    engine::Vector2 slotStep{0, 0};

    // Null or empty: every slot hidden.
    void Init(const PlantCountMap* earnedPlants);
    int ShownCount() const { return _shown; }

private:
    void Arrange();
    int _shown = 0;
};

} // namespace game
