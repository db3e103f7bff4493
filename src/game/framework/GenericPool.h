#pragma once
// One pool per template: the copies of it that are handed out and the idle ones that wait, inactive,
// under the pool's Parent. Moves between the two sets are constant-time and allocation-free once the
// sets have grown; walks that change a set go through _elementBuffer.
#include <vector>

#include "engine/core/FlatSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/framework/IGenericPoolElement.h"

namespace game {

// How an element is seen as the caller's component type T. The pooler's overridable operations take
// one of these instead of being templates; PoolElementType::Of<T>() makes it.
struct PoolElementType {
    // The element as T: the element itself when it is a T, else the T on the element's object.
    IGenericPoolElement* (*FromElement)(IGenericPoolElement& element);
    // The T on a fresh copy's root object.
    IGenericPoolElement* (*FromRoot)(engine::GameObject& root);

    template <PoolableComponent T> static const PoolElementType& Of() {
        static const PoolElementType type{
            [](IGenericPoolElement& element) -> IGenericPoolElement* {
                if (T* t = dynamic_cast<T*>(&element)) return t;
                return element.gameObject().GetComponent<T>();
            },
            [](engine::GameObject& root) -> IGenericPoolElement* { return root.GetComponent<T>(); }};
        return type;
    }
};

class GenericPool {
public:
    using Set = engine::FlatSet<IGenericPoolElement>;

    GenericPool(const engine::Prefab& poolTemplate, engine::Transform& parent);
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;

    // The pool's identity, stored in its elements' PoolRef; unique for the process and never 0.
    int GetHashCode() const { return _hashCode; }

    bool HasAvailableElements() const { return !AvailableElements.Empty(); }
    int AvailableElementsCount() const { return static_cast<int>(AvailableElements.Size()); }
    bool HasInUseElements() const { return !InUseElements.Empty(); }

    // Moves the first available element to the in-use set and returns it as the caller's type.
    IGenericPoolElement* PoolFirst(const PoolElementType& type);
    template <PoolableComponent T> T* PoolFirst() {
        return dynamic_cast<T*>(PoolFirst(PoolElementType::Of<T>()));
    }
    // Files a new copy as in use and stamps it with this pool.
    void AddToPool(IGenericPoolElement& element);
    void ReturnToPool(IGenericPoolElement& element);
    void RemoveFromPool(IGenericPoolElement& element);
    // Destroys available elements beyond the first `count`.
    void TrimTo(int count);
    // Decommissions every element in use (each gives itself back), then empties the in-use set.
    void ForceDecommissionAll();
    // Destroys every available element.
    void DestroyUnused();
    int GetTotalObjectCount() const;

    engine::Ref<engine::Transform> Parent;
    engine::Ref<const engine::Prefab> Template;
    Set InUseElements;
    Set AvailableElements;

private:
    std::vector<IGenericPoolElement*> _elementBuffer;
    int _hashCode;
};

} // namespace game
