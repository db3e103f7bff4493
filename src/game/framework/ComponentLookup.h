#pragma once
// Remembered component searches. The first answer for an (owner, type) pair, "none" included, is
// kept and returned on every later request without asking the engine again: per-frame code that turns
// physics hits into components pays one probe of a flat table, or none for the first type asked of a
// collider (kept in the collider's own memo, so the field's plants need no room in the table), and
// after the table has grown to the match's size no look-up touches the heap (Reserve makes room up
// front). Entries never expire; code that
// changes an owner's components calls ClearComponentBinding for it. A remembered component that has since
// been destroyed reads as none.
//
// Owners are scene objects, transforms, 3-D colliders (engine::Collider and its shapes) and 2-D
// colliders. The engine has no 2-D physics: a 2-D collider type joins by making IsCollider2D true
// for itself. The collider overloads are templates, so this header needs no physics header.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {
class Collider;
}

namespace game {

template <class C> struct IsCollider3D : std::is_base_of<engine::Collider, C> {};
template <class C> struct IsCollider2D : std::false_type {};

template <class C>
concept Collider3DOwner = IsCollider3D<std::remove_cvref_t<C>>::value;
template <class C>
concept Collider2DOwner = IsCollider2D<std::remove_cvref_t<C>>::value;
template <class C>
concept ColliderOwner = Collider3DOwner<C> || Collider2DOwner<C>;
// A physics hit: something with a `collider` pointer (engine::RaycastHit).
template <class H>
concept PhysicsHit = requires(const H& hit) {
    { *hit.collider } -> ColliderOwner;
};

class ComponentLookup {
public:
    enum class OwnerKind { GameObject, Transform, Collider, Collider2D };
    enum class SearchKind { Self, Children, Parents };

    // Scene object owners.
    template <class T> static T* GetRef(const engine::GameObject& owner) {
        return Cached<T>(OwnerKind::GameObject, SearchKind::Self, owner, owner);
    }
    template <class T> static T* GetChildRef(const engine::GameObject& owner, bool includeInactive = false) {
        return Cached<T>(OwnerKind::GameObject, SearchKind::Children, owner, owner, includeInactive);
    }
    template <class T> static T* GetParentRef(const engine::GameObject& owner) {
        return Cached<T>(OwnerKind::GameObject, SearchKind::Parents, owner, owner);
    }
    template <class T> static T* GetPhysRef(const engine::GameObject& owner) {
        T* own = GetRef<T>(owner);
        return own ? own : GetParentRef<T>(owner);
    }
    template <class T> static T* GetRootParentRef(const engine::GameObject& owner) {
        return GetPhysRef<T>(owner);
    }
    static void ClearComponentBinding(const engine::GameObject& owner) {
        ClearBinding(OwnerKind::GameObject, owner.GetInstanceID());
    }

    // Transform owners.
    template <class T> static T* GetRef(const engine::Transform& owner) {
        return Cached<T>(OwnerKind::Transform, SearchKind::Self, owner, owner.gameObject());
    }
    template <class T> static T* GetChildRef(const engine::Transform& owner, bool includeInactive = false) {
        return Cached<T>(OwnerKind::Transform, SearchKind::Children, owner, owner.gameObject(),
                         includeInactive);
    }
    template <class T> static T* GetParentRef(const engine::Transform& owner) {
        return Cached<T>(OwnerKind::Transform, SearchKind::Parents, owner, owner.gameObject());
    }
    template <class T> static T* GetPhysRef(const engine::Transform& owner) {
        T* own = GetRef<T>(owner);
        return own ? own : GetParentRef<T>(owner);
    }
    template <class T> static T* GetRootParentRef(const engine::Transform& owner) {
        return GetPhysRef<T>(owner);
    }
    static void ClearComponentBinding(const engine::Transform& owner) {
        ClearBinding(OwnerKind::Transform, owner.GetInstanceID());
    }

    // Collider owners: 3-D, and 2-D where the search applies to it. A collider that carries a memo
    // keeps the first type asked of it there, beside the table: a contact's collider is already
    // at hand, while the table is a probe into memory the size of the field.
    template <class T, ColliderOwner C> static T* GetRef(const C& owner) {
        if constexpr (requires { owner.searchMemo(); }) {
            engine::SearchMemo& memo = owner.searchMemo();
            const void* key = &kTypeKey<T>;
            const bool current = memo.epoch == s_epoch && memo.key;
            if (current && memo.key == key)
                return memo.found && memo.alive ? static_cast<T*>(memo.found) : nullptr;
            if (!current) {
                T* found = owner.gameObject().template GetComponent<T>();
                memo.key = key;
                memo.epoch = s_epoch;
                memo.found = found;
                memo.alive = AsObject(found);
                return found;
            }
        }
        return Cached<T>(KindOf<C>(), SearchKind::Self, owner, owner.gameObject());
    }
    template <class T, Collider3DOwner C>
    static T* GetChildRef(const C& owner, bool includeInactive = false) {
        return Cached<T>(OwnerKind::Collider, SearchKind::Children, owner, owner.gameObject(),
                         includeInactive);
    }
    template <class T, ColliderOwner C> static T* GetParentRef(const C& owner) {
        return Cached<T>(KindOf<C>(), SearchKind::Parents, owner, owner.gameObject());
    }
    template <class T, ColliderOwner C> static T* GetPhysRef(const C& owner) {
        T* own = GetRef<T>(owner);
        return own ? own : GetParentRef<T>(owner);
    }
    template <Collider3DOwner C> static void ClearComponentBinding(const C& owner) {
        if constexpr (requires { owner.searchMemo(); }) owner.searchMemo() = {};
        ClearBinding(OwnerKind::Collider, owner.GetInstanceID());
    }

    // A physics hit stands for its collider; a hit without one gives none.
    template <class T, PhysicsHit H> static T* GetPhysRef(const H& hit) {
        return hit.collider ? GetPhysRef<T>(*hit.collider) : nullptr;
    }

    // Empties all twelve caches (the room made for them is kept).
    static void ClearCache();
    // Makes room for this many more answers, so the first look-ups of a new field do not grow
    // the table one doubling at a time.
    static void Reserve(std::size_t answers);

private:
    // The found component as T, and a handle that tells whether it still exists.
    struct Entry {
        engine::Ref<engine::Object> alive;
        void* component = nullptr;
    };
    template <class T> static inline const char kTypeKey = 0;
    // Bumped by ClearCache: memos of an older generation read as free.
    static inline std::uint32_t s_epoch = 1;

    template <ColliderOwner C> static constexpr OwnerKind KindOf() {
        return Collider3DOwner<C> ? OwnerKind::Collider : OwnerKind::Collider2D;
    }

    struct Storage;
    static Storage& Caches();
    // The remembered answer for (owner, search, type), or null when there is none yet.
    static const Entry* Find(OwnerKind owner, SearchKind search, std::uint64_t ownerId, const void* type);
    static void Remember(OwnerKind owner, SearchKind search, std::uint64_t ownerId, const void* type,
                         Entry entry);
    static void ClearBinding(OwnerKind owner, std::uint64_t ownerId);

    template <class T>
    static T* Cached(OwnerKind kind, SearchKind search, const engine::Object& owner,
                     const engine::GameObject& go, bool includeInactive = false) {
        const void* key = &kTypeKey<T>;
        if (const Entry* e = Find(kind, search, owner.GetInstanceID(), key))
            return e->component && e->alive ? static_cast<T*>(e->component) : nullptr;
        T* found = nullptr;
        switch (search) {
        case SearchKind::Self:
            found = go.GetComponent<T>();
            break;
        case SearchKind::Children:
            found = go.GetComponentInChildren<T>(includeInactive);
            break;
        case SearchKind::Parents:
            found = go.GetComponentInParent<T>();
            break;
        }
        Remember(kind, search, owner.GetInstanceID(), key, Entry{AsObject(found), found});
        return found;
    }

    template <class T> static engine::Object* AsObject(T* found) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return found;
        } else {
            static_assert(std::is_polymorphic_v<T>,
                          "ComponentLookup: look up components or polymorphic interfaces");
            return dynamic_cast<engine::Object*>(found);
        }
    }
};

} // namespace game
