#pragma once
// One slot of the result screen's harvest: a plant kind's icon and how many truck-loads of it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class PlantData;
class PlantIconUI;

class GOPlantItemUI : public engine::Component {
public:
    explicit GOPlantItemUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<PlantIconUI> icon;
    engine::Ref<engine::Text> countText;

    // Shows the kind and "x" followed by the count.
    void SetData(const PlantData* plant, int count);
};

} // namespace game
