#pragma once
// The next-field panel: a slot per plant kind the next field needs, each with what the save record
// has harvested of it and what the field asks.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class UIImage;
} // namespace engine

namespace game {

class LevelsSettings;
class PlantData;
class PlantItemUI;

class UnlockNextFieldUI : public engine::Component {
public:
    explicit UnlockNextFieldUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::vector<engine::Ref<PlantItemUI>> slots;
    std::vector<engine::Ref<engine::UIImage>> images;
    std::vector<engine::Ref<engine::Text>> outlineTexts;
    // "Field {0}" of the field the panel is for, when the layout shows it.
    engine::Ref<engine::Text> titleText;
    // Set: the slots in use stand centred in a row this far apart.
    float slotStep = 0;
    LevelsSettings* levelsSettings = nullptr;

    // Fills the slots with field `fieldNumber`'s requirements; the other slots go.
    void Init(int fieldNumber);
    // The active slot of `plant`, or null.
    PlantItemUI* SlotFor(const PlantData* plant) const;
    void SetColor(engine::Color color);
    void SetShown(bool shown);
    // "Field 3" in the current culture.
    static std::string FieldTitle(int fieldNumber);
};

} // namespace game
