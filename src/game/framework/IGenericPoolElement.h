#pragma once
// The contract of every pooled component. The pooler owns the bookkeeping (PoolRef, IsCommissioned,
// UsesAutoPool); the element owns its look: Commission activates and resets it, Decommission hides
// it and hands it back through PoolingExt::ReturnToPool, OnDestroy takes it out of its pool.
// Implement it on a component (PoolElement does the bookkeeping), so the pooler finds it with
// GetComponent and can cast between the component and the interface.
#include <concepts>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

struct IGenericPoolElement {
    virtual ~IGenericPoolElement() = default;

    virtual int PoolRef() const = 0;
    virtual void SetPoolRef(int poolRef) = 0;
    // May the auto pooler's sweep take it back (its effect has ended)?
    virtual bool IsAvailable() const = 0;
    virtual bool IsCommissioned() const = 0;
    virtual void SetIsCommissioned(bool commissioned) = 0;
    virtual bool UsesAutoPool() const = 0;
    virtual void SetUsesAutoPool(bool usesAutoPool) = 0;
    virtual void Commission() = 0;
    virtual void Decommission() = 0;
    // The destruction hook; on a component it is the component's own OnDestroy.
    virtual void OnDestroy() = 0;
    virtual engine::GameObject& gameObject() const = 0;
    virtual engine::Transform& transform() const = 0;
};

// What the typed pooling calls hand out: a component that is also a pool element.
template <class T>
concept PoolableComponent =
    std::derived_from<T, engine::Component> && std::derived_from<T, IGenericPoolElement>;

} // namespace game
