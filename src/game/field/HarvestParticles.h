#pragma once
// The burst of particles that marks a gathering, one emitter per plant kind. Emits into the kind's
// existing emitter instead of creating effects.
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/field/PlantSettings.h"

namespace engine {
class Transform;
}

namespace game {

class PlantData;

class HarvestParticles : public engine::Component {
public:
    explicit HarvestParticles(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Transform>
        m_Root; // its up vector is the particles' direction; this object when unset
    std::vector<PlantSettings> m_PlantEmitters;

    // The kind's emitter throws SheafParticleQuantity or PlantParticleQuantity particles from
    // `position`; a kind without an emitter shows nothing.
    void OnHarvest(const PlantData* data, const engine::Vector3& position, bool isSheaf);
    // Rebuilds the look-up from m_PlantEmitters (done when created; a later entry for a kind wins).
    void RebuildLookup();

    void Awake() override;

private:
    std::unordered_map<const PlantData*, std::size_t> _lookup;
};

} // namespace game
