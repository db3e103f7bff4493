/*
 * Sends the authored entries to the poolers at start and keeps a lookup of one entry per template.
 * Awake registers the component and fills the lookup, Start passes the list to Prewarm, and
 * Prewarm picks the pooler by the entry's type. The poolers must be registered before Start, or
 * the entries create nothing.
 */
#include "game/framework/PoolingPreWarmer.h"

#include "engine/core/Log.h"
#include "game/framework/PoolingExt.h"

namespace game {

PoolingPreWarmer::PoolingPreWarmer(engine::GameObject& owner, std::vector<PoolData> cookObjects)
    : Singleton<PoolingPreWarmer>(owner), _cookObjects(std::move(cookObjects)) {}

void PoolingPreWarmer::Awake() {
    PoolingExt::UseForExtensions(*this);
    for (const PoolData& data : _cookObjects) {
        const engine::Prefab* poolTemplate = data.Template.Get();
        if (!poolTemplate) continue;
        if (!_lookup.try_emplace(poolTemplate->Token(), data).second && engine::Log::Enabled())
            engine::Log::Warning("PoolerPreWarmer:: Duplicate of " + poolTemplate->name() +
                                 ". Only first one will be used");
    }
}

void PoolingPreWarmer::Start() {
    for (const PoolData& data : _cookObjects) Prewarm(data);
}

void PoolingPreWarmer::AddPrewarmEntry(const PoolData& data) {
    Prewarm(data);
    const engine::Prefab* poolTemplate = data.Template.Get();
    if (!poolTemplate) return;
    auto it = _lookup.find(poolTemplate->Token());
    if (it == _lookup.end()) {
        // A new template goes into the lookup only, so CookObjects does not list it and a later
        // Start does not prewarm it again.
        _lookup.emplace(poolTemplate->Token(), data);
        return;
    }
    // Replaces the first match only, the one Awake put in the lookup; later duplicates in the list
    // keep their old data.
    for (PoolData& entry : _cookObjects)
        if (entry.Template.Get() == poolTemplate) {
            entry = data;
            break;
        }
    it->second = data;
}

const PoolData* PoolingPreWarmer::Lookup(const engine::Prefab& poolTemplate) const {
    auto it = _lookup.find(poolTemplate.Token());
    return it == _lookup.end() ? nullptr : &it->second;
}

void PoolingPreWarmer::Prewarm(const PoolData& data) {
    const engine::Prefab* poolTemplate = data.Template.Get();
    if (!poolTemplate) return;
    switch (data.PoolType) {
    case PoolType::AutoPooler:
        PoolingExt::SustainAutoPool(*poolTemplate, data.NumberOfObjects, InitializeAtPos);
        break;
    case PoolType::GenericPooler:
        PoolingExt::SustainPool(*poolTemplate, data.NumberOfObjects, InitializeAtPos);
        break;
    // Skipped silently here, whereas PoolingPreWarmPerFrame throws for the same type.
    case PoolType::None:
        break;
    }
}

} // namespace game
