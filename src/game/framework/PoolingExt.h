#pragma once
// Static entry points to the scene's poolers and prewarmer, so any code can take an element for a
// template without holding a pooler. The components register themselves when created (or through
// UseForExtensions); a call that needs a missing pooler logs an error and does nothing (taking
// returns null).
//   auto* truck = PoolingExt::Pool<TruckPart>(truckPrefab, position, rotation);
//   ...
//   truck->Decommission();   // the element gives itself back through PoolingExt::ReturnToPool
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/IGenericPoolElement.h"

namespace game {

class PoolingPreWarmer;

class PoolingExt {
public:
    // The registered components (null when none, or once destroyed).
    static game::AutoPooler* AutoPooler() { return _autoPooler.Get(); }
    static game::GenericPooler* GenericPooler() { return _genericPooler.Get(); }
    static PoolingPreWarmer* PoolPreWarmer() { return _poolPreWarmer.Get(); }

    // Nothing in the game sets it: a per-frame prewarmer waits until something does.
    static inline bool ShouldPreloadOverTime = false;

    // InstantiateFromPool<T> on the generic pooler.
    template <PoolableComponent T> static T* Pool(const engine::Prefab& poolTemplate) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate) : nullptr;
    }
    template <PoolableComponent T>
    static T* Pool(const engine::Prefab& poolTemplate, const engine::Vector3& position) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position) : nullptr;
    }
    template <PoolableComponent T>
    static T* Pool(const engine::Prefab& poolTemplate, const engine::Quaternion& rotation) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, rotation) : nullptr;
    }
    template <PoolableComponent T>
    static T* Pool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                   const engine::Quaternion& rotation) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position, rotation) : nullptr;
    }
    template <PoolableComponent T>
    static T* Pool(const engine::Prefab& poolTemplate, engine::Transform* parent, bool worldPositionStays) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, parent, worldPositionStays) : nullptr;
    }
    template <PoolableComponent T>
    static T* Pool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                   const engine::Quaternion& rotation, engine::Transform* parent, bool worldPositionStays) {
        auto* pooler = Generic();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position, rotation, parent,
                                                       worldPositionStays)
                      : nullptr;
    }

    // The same on the auto pooler.
    template <PoolableComponent T> static T* AutoPool(const engine::Prefab& poolTemplate) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate) : nullptr;
    }
    template <PoolableComponent T>
    static T* AutoPool(const engine::Prefab& poolTemplate, const engine::Vector3& position) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position) : nullptr;
    }
    template <PoolableComponent T>
    static T* AutoPool(const engine::Prefab& poolTemplate, const engine::Quaternion& rotation) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, rotation) : nullptr;
    }
    template <PoolableComponent T>
    static T* AutoPool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                       const engine::Quaternion& rotation) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position, rotation) : nullptr;
    }
    template <PoolableComponent T>
    static T* AutoPool(const engine::Prefab& poolTemplate, engine::Transform* parent,
                       bool worldPositionStays) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, parent, worldPositionStays) : nullptr;
    }
    template <PoolableComponent T>
    static T* AutoPool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                       const engine::Quaternion& rotation, engine::Transform* parent,
                       bool worldPositionStays) {
        auto* pooler = Auto();
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate, position, rotation, parent,
                                                       worldPositionStays)
                      : nullptr;
    }

    // To the auto pooler when the element's UsesAutoPool is true, else to the generic pooler.
    static void ReturnToPool(IGenericPoolElement& element);
    // Likewise, but only while that pooler exists (elements outlive it when a scene unloads).
    static void RemoveFromPool(IGenericPoolElement& element);

    static void SustainPool(const engine::Prefab& poolTemplate, int count, const engine::Vector3& position);
    static void SustainAutoPool(const engine::Prefab& poolTemplate, int count,
                                const engine::Vector3& position);
    // Prewarm entries added at run time (the prewarmer's AddPrewarmEntry).
    static void AddEntryGeneric(const engine::Prefab& poolTemplate, int count);
    static void AddEntryAuto(const engine::Prefab& poolTemplate, int count);
    // The generic pooler's, then the auto pooler's.
    static void DestroyUnused();
    static void ForceDecommissionAll();

    static void UseForExtensions(game::GenericPooler& pooler) { _genericPooler = &pooler; }
    static void UseForExtensions(game::AutoPooler& pooler) { _autoPooler = &pooler; }
    static void UseForExtensions(PoolingPreWarmer& preWarmer);

    // Forgets the registrations and clears ShouldPreloadOverTime (between tests).
    static void ResetForTests();

private:
    static game::GenericPooler* Generic();
    static game::AutoPooler* Auto();

    static inline engine::Ref<game::AutoPooler> _autoPooler;
    static inline engine::Ref<game::GenericPooler> _genericPooler;
    static inline engine::Ref<PoolingPreWarmer> _poolPreWarmer;
};

} // namespace game
