/*
 * Tracks the copies of one template in two sets, idle and in use, by pointer. New copies enter as
 * in use, returns move them to the idle set, and PoolFirst moves them back. The pool does not
 * activate, place or reparent elements; that is left to its callers and the elements. Bulk
 * operations walk a snapshot, because destroying or decommissioning an element changes the sets.
 */
#include "game/framework/GenericPool.h"

#include "engine/core/Scene.h"

namespace game {
namespace {
// Starts at 1 and only counts up, which keeps 0 free as a value no pool has.
int g_nextHashCode = 1;
} // namespace

GenericPool::GenericPool(const engine::Prefab& poolTemplate, engine::Transform& parent)
    : Parent(parent), Template(poolTemplate), _hashCode(g_nextHashCode++) {}

IGenericPoolElement* GenericPool::PoolFirst(const PoolElementType& type) {
    IGenericPoolElement* element = AvailableElements.First();
    if (!element) return nullptr;
    AvailableElements.Erase(element);
    InUseElements.Insert(element);
    // Null from here means the element has no component of the requested type, while the null
    // above means the pool had nothing idle.
    return type.FromElement(*element);
}

void GenericPool::AddToPool(IGenericPoolElement& element) {
    // The stamp is how the pooler finds this pool again when the element is returned or destroyed.
    element.SetPoolRef(_hashCode);
    InUseElements.Insert(&element);
}

void GenericPool::ReturnToPool(IGenericPoolElement& element) {
    AvailableElements.Insert(&element);
    InUseElements.Erase(&element);
    element.SetIsCommissioned(false);
}

void GenericPool::RemoveFromPool(IGenericPoolElement& element) {
    AvailableElements.Erase(&element);
    InUseElements.Erase(&element);
}

void GenericPool::TrimTo(int count) {
    _elementBuffer.assign(AvailableElements.begin(), AvailableElements.end());
    // A negative count is treated as 0. With five idle elements and a count of 2, those at indices
    // 2, 3 and 4 are destroyed.
    for (std::size_t i = count > 0 ? static_cast<std::size_t>(count) : 0; i < _elementBuffer.size(); ++i) {
        IGenericPoolElement* element = _elementBuffer[i];
        RemoveFromPool(*element);
        engine::GameObject& go = element->gameObject();
        go.scene().Destroy(go);
    }
    _elementBuffer.clear();
}

void GenericPool::ForceDecommissionAll() {
    // Each Decommission may give its element back and so erase it from InUseElements, which must
    // not happen during a walk over that set.
    _elementBuffer.assign(InUseElements.begin(), InUseElements.end());
    for (IGenericPoolElement* element : _elementBuffer) element->Decommission();
    // Also drops elements whose Decommission did not give them back; they are then in neither set
    // unless something files them again.
    InUseElements.Clear();
    _elementBuffer.clear();
}

void GenericPool::DestroyUnused() {
    _elementBuffer.assign(AvailableElements.begin(), AvailableElements.end());
    for (IGenericPoolElement* element : _elementBuffer) {
        // Destroy is deferred to the end of the frame: file the element out now, so nothing hands out
        // a dying copy in between (its destruction hook then finds nothing to remove).
        RemoveFromPool(*element);
        engine::GameObject& go = element->gameObject();
        go.scene().Destroy(go);
    }
    _elementBuffer.clear();
}

int GenericPool::GetTotalObjectCount() const {
    return static_cast<int>(AvailableElements.Size() + InUseElements.Size());
}

} // namespace game
