#pragma once
// A plant icon flying from the menu's harvester into its slot of the next-field panel. Pooled: it
// goes back to its pool when it lands.
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/PoolElement.h"

namespace engine {
class RectTransform;
}

namespace game {

class PlantData;
class PlantIconUI;

class PlantCollectedItem : public PoolElement {
public:
    explicit PlantCollectedItem(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored
    engine::Ref<PlantIconUI> icon;

    void SetPlant(const PlantData* plant);
    // Flies from `from` to `to` (anchored positions in the parent's frame) in `seconds`, linearly;
    // on landing it fires PlantFlied, gives a light pulse and goes back to its pool.
    void Fly(engine::Vector2 from, engine::Vector2 to, float seconds);
    bool Flying() const { return _flying; }

    void Awake() override;
    void Decommission() override;

private:
    void Land();
    std::function<void()> _onComplete;
    bool _flying = false;
};

} // namespace game
