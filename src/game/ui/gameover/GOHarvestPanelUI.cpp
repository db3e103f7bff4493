/*
 * Fills the slots from the front with the kinds earned and leaves the rest hidden. Init hides
 * every slot before it reads the counts, so nothing from an earlier match stays up, then has
 * Arrange place those in use.
 */
#include "game/ui/gameover/GOHarvestPanelUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/gameover/GOPlantItemUI.h"

namespace game {

void GOHarvestPanelUI::Init(const PlantCountMap* earnedPlants) {
    for (auto& slot : slots)
        if (slot) slot->gameObject().SetActive(false);
    _shown = 0;
    if (!earnedPlants) return;
    for (const auto& [plant, count] : *earnedPlants) {
        if (_shown >= static_cast<int>(slots.size())) break;
        GOPlantItemUI* slot = slots[static_cast<std::size_t>(_shown++)].Get();
        if (!slot) continue;
        slot->gameObject().SetActive(true);
        slot->SetData(plant, count);
    }
    Arrange();
}

void GOHarvestPanelUI::Arrange() {
    if (slotStep == engine::Vector2(0, 0) || perRow <= 0) return;
    for (int i = 0; i < _shown; ++i) {
        GOPlantItemUI* slot = slots[static_cast<std::size_t>(i)].Get();
        auto* rect = slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const int row = i / perRow;
        const int inRow = std::min(perRow, _shown - row * perRow);
        // Columns are counted from the row's middle: six shown with perRow 4 give -1.5 to 1.5 in
        // the first row and -0.5 and 0.5 in the second.
        const float column = static_cast<float>(i % perRow) - static_cast<float>(inRow - 1) * 0.5f;
        rect->SetAnchoredPosition({column * slotStep.x, -static_cast<float>(row) * slotStep.y});
    }
}

} // namespace game
