/*
 * Shows what one field demands, slot by slot, and tints the panel to match. Init looks the field
 * up in the levels settings, switches on one slot for each requirement that names a plant and
 * switches the rest off. SlotFor reads that on/off state back, so its answers hold for the field
 * last given to Init.
 */
#include "game/ui/menu/UnlockNextFieldUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/menu/PlantItemUI.h"

namespace game {

// The 3 is the length of "{0}", so "Field {0}" with 3 becomes "Field 3". A text without the
// placeholder gets the number after a space.
std::string UnlockNextFieldUI::FieldTitle(int fieldNumber) {
    std::string text = LocalizedText::Lookup("fieldNumber");
    const std::size_t at = text.find("{0}");
    const std::string number = std::to_string(fieldNumber);
    if (at == std::string::npos) return text + " " + number;
    return text.replace(at, 3, number);
}

void UnlockNextFieldUI::Init(int fieldNumber) {
    // Without settings or a matching level, needs is 0 and no slot passes the test below, so the
    // null level is never read.
    const LevelData* level = levelsSettings ? levelsSettings->GetLevelDataAt(fieldNumber) : nullptr;
    const std::size_t needs = level ? level->unlockPlants.size() : 0;
    if (titleText) titleText->SetText(FieldTitle(fieldNumber));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        PlantItemUI* slot = slots[i].Get();
        if (!slot) continue;
        const bool used = i < needs && level->unlockPlants[i].PlantData;
        slot->gameObject().SetActive(used);
        if (!used) continue;
        const UnlockPlantInfo& need = level->unlockPlants[i];
        slot->Init(need.PlantData, GameData::GetHarvestedPlantCount(need.PlantData), need.count);
        if (slotStep > 0)
            if (auto* rect = slot->GetComponent<engine::RectTransform>()) {
                // Centres the row on x = 0: three slots with a step of 100 stand at -100, 0 and
                // 100. The count is capped at the slots that exist, and y stays as laid out.
                const float used = static_cast<float>(std::min(needs, slots.size()));
                rect->SetAnchoredPosition(
                    {(static_cast<float>(i) - (used - 1) * 0.5f) * slotStep, rect->anchoredPosition().y});
            }
    }
}

PlantItemUI* UnlockNextFieldUI::SlotFor(const PlantData* plant) const {
    if (!plant) return nullptr;
    for (const auto& slot : slots)
        if (slot && slot->gameObject().activeSelf() && slot->PlantType() == plant) return slot.Get();
    return nullptr;
}

void UnlockNextFieldUI::SetColor(engine::Color color) {
    for (auto& image : images)
        if (image) image->SetColor(color);
    for (auto& text : outlineTexts)
        if (text) text->SetUnderlayColor(color);
    for (auto& slot : slots)
        if (slot)
            for (auto& text : slot->outlineTexts)
                if (text) text->SetUnderlayColor(color);
}

void UnlockNextFieldUI::SetShown(bool shown) {
    gameObject().SetActive(shown);
}

} // namespace game
