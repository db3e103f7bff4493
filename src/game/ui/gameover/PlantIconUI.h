#pragma once
// A plant kind's icon drawn from simple shapes in the kind's own two colours: a few parts (circles,
// rounded bars, rings) placed by a recipe per kind, so every icon is the game's own drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UIImage;
}

namespace game {

class PlantData;

class PlantIconUI : public engine::Component {
public:
    explicit PlantIconUI(engine::GameObject& owner) : engine::Component(owner) {}

    // The most parts a recipe uses.
    static constexpr int kParts = 8;

    // Authored: kParts images under this object, each a part the recipe places, and the icon's side
    // in canvas units (for the rounding of the parts).
    std::vector<engine::Ref<engine::UIImage>> parts;
    float size = 120;

    // Draws the kind (nothing for none). The recipe is chosen by the kind's icon name or id.
    void SetPlant(const PlantData* plant);
    const PlantData* Plant() const { return _plant; }

private:
    const PlantData* _plant = nullptr;
};

} // namespace game
