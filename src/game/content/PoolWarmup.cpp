#include "game/content/PoolWarmup.h"

#include "game/field/TemplateRegistry.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/StringCache.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

namespace game {

void PoolWarmup::Awake() {
    // The field is laid out behind the main menu, whose clean-up (a frame or two later, possibly
    // after a quick tap on play) empties the pools; so the kinds are noted here and the pools
    // filled as play starts.
    Bind(Hub::SpawnedPlants.Subscribe([this](const std::vector<PlantData*>* kinds) {
        _kinds.clear();
        if (kinds) _kinds = *kinds;
    }));
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) { Fill(); }));
}

void PoolWarmup::Fill() {
    StringCache::Prewarm();
    const engine::Vector3 away(2000, 2000, 2000); // where the prewarmers park their copies
    if (const engine::Prefab* truck = truckTemplate.Get()) PoolingExt::SustainPool(*truck, trucks, away);
    for (const PlantData* kind : _kinds) {
        if (!kind) continue;
        if (const engine::Prefab* sheaf = TemplateRegistry::Find(kind->SheafTemplate()))
            PoolingExt::SustainPool(*sheaf, sheavesPerKind, away);
        if (const engine::Prefab* prop = TemplateRegistry::Find(kind->CartProp()))
            PoolingExt::SustainPool(*prop, propsPerKind, away);
    }
}

} // namespace game
