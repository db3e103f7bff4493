#pragma once
// The pooler component: one GenericPool per template, found by template when taking and by the
// element's PoolRef when giving back. Every element is given back by its user. The typed
// InstantiateFromPool<T> calls are thin wrappers over the overridable (virtual) operations, which see
// the caller's type as a PoolElementType. A derived pooler that overrides one InstantiateFromPool
// variant adds `using GenericPooler::InstantiateFromPool;` to keep the others visible.
//
// Index: [taking] [prewarming] [giving back] [bulk]
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "game/framework/GenericPool.h"

namespace game {

class GenericPooler : public engine::Component {
public:
    explicit GenericPooler(engine::GameObject& owner);

    // The creation hook: AfterCreated.
    void Awake() override;
    // Registers this pooler as PoolingExt's generic pooler.
    virtual void AfterCreated();

    // [taking]
    // Hands out an element of `poolTemplate` as T: a pooled one, or a new copy when none is idle. With a
    // parent it is parented first (worldPositionStays), then placed; then IsCommissioned and Commission().
    // Null (and an error in the log) when the copy has no T on its root object.
    template <PoolableComponent T> T* InstantiateFromPool(const engine::Prefab& poolTemplate) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Quaternion& rotation) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, rotation));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Vector3& position) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, position));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, engine::Transform* parent,
                           bool worldPositionStays) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, parent, worldPositionStays));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                           const engine::Quaternion& rotation) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, position, rotation));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Quaternion& rotation,
                           engine::Transform* parent, bool worldPositionStays) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, rotation, parent,
                                         worldPositionStays));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                           engine::Transform* parent, bool worldPositionStays) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, position, parent,
                                         worldPositionStays));
    }
    template <PoolableComponent T>
    T* InstantiateFromPool(const engine::Prefab& poolTemplate, const engine::Vector3& position,
                           const engine::Quaternion& rotation, engine::Transform* parent,
                           bool worldPositionStays) {
        return As<T>(InstantiateFromPool(PoolElementType::Of<T>(), poolTemplate, position, rotation, parent,
                                         worldPositionStays));
    }

    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Quaternion& rotation);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Vector3& position);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     engine::Transform* parent, bool worldPositionStays);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Vector3& position,
                                                     const engine::Quaternion& rotation);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Quaternion& rotation,
                                                     engine::Transform* parent, bool worldPositionStays);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Vector3& position,
                                                     engine::Transform* parent, bool worldPositionStays);
    virtual IGenericPoolElement* InstantiateFromPool(const PoolElementType& type,
                                                     const engine::Prefab& poolTemplate,
                                                     const engine::Vector3& position,
                                                     const engine::Quaternion& rotation,
                                                     engine::Transform* parent, bool worldPositionStays);

    // The template's pool (created when missing), then ObtainElement. No commissioning.
    IGenericPoolElement* TakeFromPool(const PoolElementType& type, const engine::Prefab& poolTemplate);
    template <PoolableComponent T> T* TakeFromPool(const engine::Prefab& poolTemplate) {
        return As<T>(TakeFromPool(PoolElementType::Of<T>(), poolTemplate));
    }
    // An idle element of the pool, else SceneInstantiate.
    virtual IGenericPoolElement* ObtainElement(const PoolElementType& type, GenericPool& pool);
    // A new copy under the pool's Parent, filed as in use when it carries the element interface.
    virtual IGenericPoolElement* SceneInstantiate(const PoolElementType& type, GenericPool& pool);
    // Called once for each element that SceneInstantiate filed.
    virtual void OnSceneInstantiatePostProcess(IGenericPoolElement& element);

    // Creates the template's pool and its Parent object under this pooler's object.
    GenericPool& InstantiatePool(const engine::Prefab& poolTemplate);
    // The template's pool, or null.
    GenericPool* FindPool(const engine::Prefab& poolTemplate) const;

    // [prewarming]
    // Brings the template's idle count to `count`: trims the excess or creates the shortfall.
    void SustainPool(const engine::Prefab& poolTemplate, int count, const engine::Vector3& position,
                     bool autoPool);
    // Creates `count` idle, inactive copies at `position`, filed through PoolingExt::ReturnToPool.
    void InitializeObjects(const engine::Prefab& poolTemplate, int count, const engine::Vector3& position,
                           bool autoPool);

    // [giving back]
    void ReturnToPool(IGenericPoolElement& element);
    // Takes the element out of its pool, if that pool is one of this pooler's.
    virtual void RemoveFromPool(IGenericPoolElement& element);

    // [bulk]
    void ForceDecommissionAll();
    void DestroyUnused();
    // Idle plus in-use copies of the template; 0 without a pool.
    int GetTotalObjectCount(const engine::Prefab& poolTemplate) const;

protected:
    template <class T> static T* As(IGenericPoolElement* element) {
        return element ? dynamic_cast<T*>(element) : nullptr;
    }
    // Places and commissions a taken element (steps 5-7 of taking).
    IGenericPoolElement* PlaceAndCommission(IGenericPoolElement* element, const engine::Vector3* position,
                                            const engine::Quaternion* rotation, bool hasParent,
                                            engine::Transform* parent, bool worldPositionStays);

    // Keyed by the template's life token rather than its address: the pool keeps a Ref to its
    // template, so the key cannot be reused by a later template while the pool exists.
    std::unordered_map<const void*, std::unique_ptr<GenericPool>> PoolerLibrary;
    std::unordered_map<int, GenericPool*> HashReference;
};

} // namespace game
