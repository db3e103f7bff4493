/*
 * Routes pooling calls to the two registered poolers and the prewarmer. An element's UsesAutoPool
 * flag picks the pooler it is returned to or removed from, while for templates the caller picks by
 * choosing the function. Returning and sustaining log an error when their pooler is not
 * registered; removal and the bulk calls just skip it.
 */
#include "game/framework/PoolingExt.h"

#include "engine/core/Log.h"
#include "game/framework/PoolingPreWarmer.h"

namespace game {

game::GenericPooler* PoolingExt::Generic() {
    game::GenericPooler* pooler = _genericPooler.Get();
    if (!pooler) engine::Log::Error("PoolingExt:: No GenericPooler registered; nothing is pooled");
    return pooler;
}

game::AutoPooler* PoolingExt::Auto() {
    game::AutoPooler* pooler = _autoPooler.Get();
    if (!pooler) engine::Log::Error("PoolingExt:: No AutoPooler registered; nothing is pooled");
    return pooler;
}

// With no matching pooler the call ends after the logged error; an element using PoolElement's
// Decommission is already inactive by then.
void PoolingExt::ReturnToPool(IGenericPoolElement& element) {
    if (element.UsesAutoPool()) {
        if (auto* pooler = Auto()) pooler->ReturnToPool(element);
    } else if (auto* pooler = Generic()) {
        pooler->ReturnToPool(element);
    }
}

void PoolingExt::RemoveFromPool(IGenericPoolElement& element) {
    // Reads the reference directly instead of calling Auto(), so an element destroyed while no
    // pooler is registered logs no error.
    if (element.UsesAutoPool()) {
        if (auto* pooler = _autoPooler.Get()) pooler->RemoveFromPool(element);
    } else if (auto* pooler = _genericPooler.Get()) {
        pooler->RemoveFromPool(element);
    }
}

void PoolingExt::SustainPool(const engine::Prefab& poolTemplate, int count, const engine::Vector3& position) {
    if (auto* pooler = Generic()) pooler->SustainPool(poolTemplate, count, position, false);
}

void PoolingExt::SustainAutoPool(const engine::Prefab& poolTemplate, int count,
                                 const engine::Vector3& position) {
    if (auto* pooler = Auto()) pooler->SustainPool(poolTemplate, count, position, true);
}

void PoolingExt::AddEntryGeneric(const engine::Prefab& poolTemplate, int count) {
    PoolingPreWarmer* preWarmer = _poolPreWarmer.Get();
    // The prewarmer set through UseForExtensions wins over the instance; when both are null the
    // entry is dropped.
    if (!preWarmer) preWarmer = PoolingPreWarmer::Instance();
    if (preWarmer) preWarmer->AddPrewarmEntry(PoolData{&poolTemplate, count, PoolType::GenericPooler});
}

void PoolingExt::AddEntryAuto(const engine::Prefab& poolTemplate, int count) {
    PoolingPreWarmer* preWarmer = _poolPreWarmer.Get();
    if (!preWarmer) preWarmer = PoolingPreWarmer::Instance();
    if (preWarmer) preWarmer->AddPrewarmEntry(PoolData{&poolTemplate, count, PoolType::AutoPooler});
}

void PoolingExt::DestroyUnused() {
    if (auto* pooler = _genericPooler.Get()) pooler->DestroyUnused();
    if (auto* pooler = _autoPooler.Get()) pooler->DestroyUnused();
}

void PoolingExt::ForceDecommissionAll() {
    if (auto* pooler = _genericPooler.Get()) pooler->ForceDecommissionAll();
    if (auto* pooler = _autoPooler.Get()) pooler->ForceDecommissionAll();
}

void PoolingExt::UseForExtensions(PoolingPreWarmer& preWarmer) {
    _poolPreWarmer = &preWarmer;
}

// Clears the registrations and the preload flag without calling the poolers, so their pools are
// not emptied here.
void PoolingExt::ResetForTests() {
    _autoPooler = nullptr;
    _genericPooler = nullptr;
    _poolPreWarmer = nullptr;
    ShouldPreloadOverTime = false;
}

} // namespace game
