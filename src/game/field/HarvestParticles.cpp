/*
 * Turns a gathering into a burst from the emitter listed for the plant's kind. The look-up stores
 * positions in m_PlantEmitters, so after a change to that list RebuildLookup must run before the
 * next OnHarvest, or an index may point at the wrong entry.
 */
#include "game/field/HarvestParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/records/PlantData.h"

namespace game {

void HarvestParticles::Awake() {
    RebuildLookup();
}

void HarvestParticles::RebuildLookup() {
    _lookup.clear();
    for (std::size_t i = 0; i < m_PlantEmitters.size(); ++i)
        if (m_PlantEmitters[i].PlantData) _lookup.insert_or_assign(m_PlantEmitters[i].PlantData, i);
}

void HarvestParticles::OnHarvest(const PlantData* data, const engine::Vector3& position, bool isSheaf) {
    if (!data || !engine::ParticleSystem::BurstsShow()) return;
    auto it = _lookup.find(data);
    if (it == _lookup.end()) return;
    engine::ParticleSystem* emitter = m_PlantEmitters[it->second].Emitter.Get();
    // The entry can outlive its emitter or never have had one; the burst is then skipped.
    if (!emitter) return;
    const engine::Transform& root = m_Root ? *m_Root : transform();
    // Thrown from the plant along the root's up; the emitter itself stays where it hangs.
    emitter->EmitFrom(position, root.up(),
                      isSheaf ? data->SheafParticleQuantity() : data->PlantParticleQuantity());
}

} // namespace game
