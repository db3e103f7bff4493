/*
 * Hands out pooled copies of prefabs and takes them back, with one GenericPool per prefab made on
 * first use. A request finds or makes the pool, takes an idle element or instantiates a copy, then
 * places and commissions it. A return goes the other way: the element's PoolRef leads through
 * HashReference to its pool. PoolerLibrary owns the pools by prefab token and HashReference only
 * points to them, so the two maps must change together.
 */
#include "game/framework/GenericPooler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/SceneExt.h"

namespace game {
namespace {
// Pools are told apart by token, not by name: prefabs with equal tokens share a pool, and two
// prefabs of the same name with different tokens do not.
const void* KeyOf(const engine::Prefab& poolTemplate) {
    return poolTemplate.Token();
}
} // namespace

GenericPooler::GenericPooler(engine::GameObject& owner) : engine::Component(owner) {}

// Registration goes through the virtual AfterCreated, so a derived pooler can register itself
// differently without replacing Awake.
void GenericPooler::Awake() {
    AfterCreated();
}

void GenericPooler::AfterCreated() {
    PoolingExt::UseForExtensions(*this);
}

// [taking]

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate) {
    // The overloads differ only in what they pass on: a null position or rotation means leave it
    // as it is, and hasParent = false means do not reparent.
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), nullptr, nullptr, false, nullptr, false);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Quaternion& rotation) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), nullptr, &rotation, false, nullptr, false);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Vector3& position) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), &position, nullptr, false, nullptr, false);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        engine::Transform* parent, bool worldPositionStays) {
    // hasParent is true even when parent is null, so a null parent is still handed to SetParent,
    // whereas the overloads without a parent leave the element under its current one.
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), nullptr, nullptr, true, parent,
                              worldPositionStays);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Vector3& position,
                                                        const engine::Quaternion& rotation) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), &position, &rotation, false, nullptr, false);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Quaternion& rotation,
                                                        engine::Transform* parent, bool worldPositionStays) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), nullptr, &rotation, true, parent,
                              worldPositionStays);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Vector3& position,
                                                        engine::Transform* parent, bool worldPositionStays) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), &position, nullptr, true, parent,
                              worldPositionStays);
}

IGenericPoolElement* GenericPooler::InstantiateFromPool(const PoolElementType& type,
                                                        const engine::Prefab& poolTemplate,
                                                        const engine::Vector3& position,
                                                        const engine::Quaternion& rotation,
                                                        engine::Transform* parent, bool worldPositionStays) {
    return PlaceAndCommission(TakeFromPool(type, poolTemplate), &position, &rotation, true, parent,
                              worldPositionStays);
}

// Last step of every InstantiateFromPool overload: parent, then pose, then commission. The element
// is fully placed before Commission runs, so code started there can rely on its transform.
IGenericPoolElement* GenericPooler::PlaceAndCommission(IGenericPoolElement* element,
                                                       const engine::Vector3* position,
                                                       const engine::Quaternion* rotation, bool hasParent,
                                                       engine::Transform* parent, bool worldPositionStays) {
    // A type mismatch, already logged by TakeFromPool, arrives here as null and is passed on to
    // the caller.
    if (!element) return nullptr;
    engine::Transform& t = element->transform();
    // Reparent before writing the pose: done afterwards, SetParent could alter the position or
    // rotation the caller asked for.
    if (hasParent) t.SetParent(parent, worldPositionStays);
    if (position && rotation)
        t.SetPositionAndRotation(*position, *rotation);
    else if (position)
        t.SetPosition(*position);
    else if (rotation)
        t.SetRotation(*rotation);
    // Set before Commission, so the element already counts as commissioned while its own start-up
    // code runs. GenericPool::ReturnToPool clears the flag again.
    element->SetIsCommissioned(true);
    element->Commission();
    return element;
}

IGenericPoolElement* GenericPooler::TakeFromPool(const PoolElementType& type,
                                                 const engine::Prefab& poolTemplate) {
    // The first request for a prefab makes its pool, so prewarming is optional and only moves the
    // cost of instantiating to an earlier moment.
    GenericPool* pool = FindPool(poolTemplate);
    if (!pool) pool = &InstantiatePool(poolTemplate);
    IGenericPoolElement* element = ObtainElement(type, *pool);
    if (!element && engine::Log::Enabled())
        engine::Log::Error(SceneExt::ComponentName(*this) + "TakeFromPool() - type mismatch: no element of " +
                           "the requested type on a copy of " + poolTemplate.name());
    return element;
}

IGenericPoolElement* GenericPooler::ObtainElement(const PoolElementType& type, GenericPool& pool) {
    // A new copy is made only when nothing is idle. There is no upper limit, so a pool grows to
    // the largest number of elements in use at once.
    if (pool.HasAvailableElements()) return pool.PoolFirst(type);
    return SceneInstantiate(type, pool);
}

IGenericPoolElement* GenericPooler::SceneInstantiate(const PoolElementType& type, GenericPool& pool) {
    const engine::Prefab* poolTemplate = pool.Template.Get();
    // The pool holds its template through a Ref, which can be empty by now; the request then ends
    // in null.
    if (!poolTemplate) return nullptr;
    engine::GameObject& copy = gameObject().scene().Instantiate(*poolTemplate, pool.Parent.Get(), false);
    // The root is tried first, then the children, inactive ones included. Prewarming in
    // InitializeObjects is stricter and accepts an element on the root only.
    IGenericPoolElement* element = copy.GetComponent<IGenericPoolElement>();
    if (!element) element = copy.GetComponentInChildren<IGenericPoolElement>(true);
    if (element) {
        // Filed and stamped before the hook runs, so an override of OnSceneInstantiatePostProcess
        // sees an element that already belongs to its pool.
        pool.AddToPool(*element);
        OnSceneInstantiatePostProcess(*element);
    } else if (engine::Log::Enabled()) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "No pool element on a copy of " +
                           poolTemplate->name() + "; it is handed out but never pooled");
    }
    // Looks for the requested type on the root, which need not be the element filed above. When
    // the only element sits on a child, this is null and TakeFromPool reports a type mismatch.
    return type.FromRoot(copy);
}

void GenericPooler::OnSceneInstantiatePostProcess(IGenericPoolElement&) {}

// Call this only after FindPool gave null. A second pool under the same key would destroy the
// first one while HashReference still pointed to it.
GenericPool& GenericPooler::InstantiatePool(const engine::Prefab& poolTemplate) {
    // The holder object is a child of the pooler, named after the prefab, and returned copies are
    // parented to it.
    engine::GameObject& parent =
        gameObject().scene().CreateGameObject(poolTemplate.name() + " pool", &transform());
    auto pool = std::make_unique<GenericPool>(poolTemplate, parent.transform());
    // Taken before the move below. Moving the unique_ptr does not move the pool, so this reference
    // and the pointer in HashReference stay valid.
    GenericPool& created = *pool;
    HashReference[created.GetHashCode()] = &created;
    PoolerLibrary[KeyOf(poolTemplate)] = std::move(pool);
    return created;
}

GenericPool* GenericPooler::FindPool(const engine::Prefab& poolTemplate) const {
    auto it = PoolerLibrary.find(KeyOf(poolTemplate));
    return it == PoolerLibrary.end() ? nullptr : it->second.get();
}

// [prewarming]

void GenericPooler::SustainPool(const engine::Prefab& poolTemplate, int count,
                                const engine::Vector3& position, bool autoPool) {
    GenericPool* pool = FindPool(poolTemplate);
    if (!pool) {
        InitializeObjects(poolTemplate, count, position, autoPool);
        return;
    }
    // The target counts idle copies only, not those in use: with 3 idle and a count of 8, five
    // more are made however many are handed out.
    int available = pool->AvailableElementsCount();
    if (available == count) return;
    // Surplus idle copies are destroyed, so a smaller count shrinks the pool, and a count of 0 or
    // less empties its idle set.
    if (available > count)
        pool->TrimTo(count);
    else
        InitializeObjects(poolTemplate, count - available, position, autoPool);
}

void GenericPooler::InitializeObjects(const engine::Prefab& poolTemplate, int count,
                                      const engine::Vector3& position, bool autoPool) {
    // The pool is made even when count is 0 or negative; the loop below then adds nothing.
    GenericPool* pool = FindPool(poolTemplate);
    if (!pool) pool = &InstantiatePool(poolTemplate);
    const int hash = pool->GetHashCode();
    // Room for every copy on either side, so handing them out and back never grows the sets.
    const std::size_t total = static_cast<std::size_t>(pool->GetTotalObjectCount() + std::max(count, 0));
    // Both sets get room for the total because all copies may be idle or in use at once: 4
    // existing and 6 new reserve 10 on each side.
    pool->InUseElements.Reserve(total);
    pool->AvailableElements.Reserve(total);
    engine::Scene& scene = gameObject().scene();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = scene.Instantiate(poolTemplate);
        // Deactivated before it is moved and filed, since idle copies wait inactive and nothing in
        // the return path of this pooler switches them off.
        copy.SetActive(false);
        copy.transform().SetPosition(position);
        auto* element = copy.GetComponent<IGenericPoolElement>();
        if (!element) {
            // Nothing could ever take this copy back; do not leave it lying about.
            if (engine::Log::Enabled())
                engine::Log::Error(SceneExt::ComponentName(*this) +
                                   "InitializeObjects() - no pool element on " + "the root of a copy of " +
                                   poolTemplate.name());
            scene.Destroy(copy);
            continue;
        }
        // These three must be set before the return below: the pooler finds the pool by PoolRef,
        // and UsesAutoPool has to match the pooler that owns it. The copy is never commissioned
        // here, so it goes straight to the idle set.
        element->SetIsCommissioned(false);
        element->SetUsesAutoPool(autoPool);
        element->SetPoolRef(hash);
        PoolingExt::ReturnToPool(*element);
    }
}

// [giving back]

void GenericPooler::ReturnToPool(IGenericPoolElement& element) {
    // PoolRef is the only link from an element to its pool. When this pooler does not know it, the
    // element is logged and left where it is, in whatever set it was.
    auto it = HashReference.find(element.PoolRef());
    if (it == HashReference.end()) {
        // A programming error: the element was given to the wrong pooler (UsesAutoPool out of step).
        engine::Log::Error(SceneExt::ComponentName(*this) + "ReturnToPool() - no pool " +
                           std::to_string(element.PoolRef()) + " for " + element.gameObject().name());
        return;
    }
    GenericPool& pool = *it->second;
    // The world position is kept, so a prewarmed copy stays at the position it was given although
    // it now hangs under the pool's holder.
    element.transform().SetParent(pool.Parent.Get(), true);
    pool.ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement& element) {
    // An unknown PoolRef is ignored without a log, unlike in ReturnToPool: an element that is
    // going away needs no pool. Removing one that is already out of both sets, as after
    // DestroyUnused, changes nothing.
    auto it = HashReference.find(element.PoolRef());
    if (it != HashReference.end()) it->second->RemoveFromPool(element);
}

// [bulk]

void GenericPooler::ForceDecommissionAll() {
    // Covers the pools of this pooler only. The pools stay in both maps, so later requests reuse
    // them.
    for (auto& [key, pool] : PoolerLibrary) pool->ForceDecommissionAll();
}

void GenericPooler::DestroyUnused() {
    // Elements in use are untouched, and emptied pools keep their holder objects and hash codes,
    // so elements still out can be returned later.
    for (auto& [hash, pool] : HashReference) pool->DestroyUnused();
}

int GenericPooler::GetTotalObjectCount(const engine::Prefab& poolTemplate) const {
    const GenericPool* pool = FindPool(poolTemplate);
    // Counts idle and in-use copies together. A prefab without a pool gives 0, and asking does not
    // create one.
    return pool ? pool->GetTotalObjectCount() : 0;
}

} // namespace game
