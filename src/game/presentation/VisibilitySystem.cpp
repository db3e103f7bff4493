/*
 * Gives each registered item a slot in a static sphere array and mirrors that array into the
 * culling group of the current component. Items are queued until the first Awake; after it they
 * take a freed slot or extend the used range, and keep their slot number to move the sphere and
 * ask for visibility. The array outlives the component, so items can change while no group exists,
 * and the next Awake copies everything into its new group.
 */
#include "game/presentation/VisibilitySystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/CullingGroup.h"
#include "game/progress/IVisibilityItem.h"

namespace game {

VisibilitySystem::VisibilitySystem(engine::GameObject& owner) : engine::Component(owner) {}

VisibilitySystem::~VisibilitySystem() {
    // A component clears the shared pointer just when it is its own; a newer component's group
    // stays in use.
    if (_cullingGroup == _ownedGroup.get()) _cullingGroup = nullptr;
}

void VisibilitySystem::Awake() {
    _ownedGroup = std::make_unique<engine::CullingGroup>();
    _ownedGroup->SetTargetCamera(_visibilityTestCamera.Get());
    _ownedGroup->SetCount(_maxIndex);
    // Slots filled under an earlier component are carried over, so items keep their numbers.
    for (int i = 0; i < _maxIndex; ++i) _ownedGroup->Set(i, Spheres[static_cast<std::size_t>(i)]);
    _cullingGroup = _ownedGroup.get();
    // Must be set before the loop: otherwise AddVisibilityItem would put the items back in the
    // waiting set, and the clear below would drop them unregistered.
    _awakeRan = true;
    for (IVisibilityItem* item : _beforeAwakeItems) AddVisibilityItem(*item);
    _beforeAwakeItems.clear();
}

void VisibilitySystem::OnEnable() {
    if (_cullingGroup) _cullingGroup->SetTargetCamera(_visibilityTestCamera.Get());
    if (engine::Application::isHeadless) UpdateSystem::StartLateUpdate(this);
}

void VisibilitySystem::OnDisable() {
    UpdateSystem::StopLateUpdate(this);
}

void VisibilitySystem::OnDestroy() {
    UpdateSystem::StopLateUpdate(this);
    if (_cullingGroup == _ownedGroup.get()) _cullingGroup = nullptr;
    _ownedGroup.reset();
}

void VisibilitySystem::OnSystemLateUpdate(float) {
    if (_cullingGroup) _cullingGroup->EvaluateNow();
}

void VisibilitySystem::AddVisibilityItem(IVisibilityItem& item) {
    if (!_awakeRan) {
        _beforeAwakeItems.insert(&item);
        return;
    }
    if (AddedItems.count(&item)) {
        engine::Log::Warning("VisibilitySystem:: Item is already added to the system");
        return;
    }
    int slot;
    // Freed slots are reused first, the latest one first. After items 0, 1 and 2, removing 1
    // leaves `_maxIndex` at 3, and the next item gets slot 1.
    if (!_availableIndicies.empty()) {
        slot = _availableIndicies.back();
        _availableIndicies.pop_back();
    } else {
        slot = _maxIndex;
        if (slot >= Capacity) {
            engine::Log::Error("VisibilitySystem:: Too many spheres, increase the array size");
            // With -1 the position update is ignored and the visibility test answers false, so an
            // item without a slot needs no special handling.
            item.SetVisibilityIndex(-1);
            return;
        }
        ++_maxIndex;
        if (_cullingGroup) _cullingGroup->SetCount(_maxIndex);
    }
    engine::BoundingSphere& sphere = Spheres[static_cast<std::size_t>(slot)];
    sphere = {item.Position(), item.VisibilityRadius()};
    if (_cullingGroup) _cullingGroup->Set(slot, sphere);
    item.SetVisibilityIndex(slot);
    AddedItems.insert(&item);
}

void VisibilitySystem::RemoveVisibilityItem(IVisibilityItem& item) {
    if (!_awakeRan) {
        _beforeAwakeItems.erase(&item);
        return;
    }
    if (!AddedItems.count(&item) || item.VisibilityIndex() == -1) {
        engine::Log::Warning("VisibilitySystem:: Item is not added to the system");
        return;
    }
    // The used range does not shrink, because higher slots may still belong to other items.
    _availableIndicies.push_back(item.VisibilityIndex());
    AddedItems.erase(&item);
}

void VisibilitySystem::UpdateVisibilityPosition(int index, const engine::Vector3& position) {
    if (index < 0 || index >= _maxIndex) return;
    engine::BoundingSphere& sphere = Spheres[static_cast<std::size_t>(index)];
    sphere.position = position;
    if (_cullingGroup) _cullingGroup->Set(index, sphere);
}

bool VisibilitySystem::IsItemVisible(int index) {
    // False also when there is no group to ask, so callers see "not visible" before a component
    // exists.
    if (index < 0 || index >= _maxIndex || !_cullingGroup || index >= _cullingGroup->count()) return false;
    return _cullingGroup->IsVisible(index);
}

bool VisibilitySystem::IsAdded(const IVisibilityItem& item) {
    // The cast just matches the set's key type; the lookup changes nothing.
    return AddedItems.count(const_cast<IVisibilityItem*>(&item)) > 0;
}

const engine::BoundingSphere& VisibilitySystem::Sphere(int index) {
    // The index must lie in 0 to Capacity - 1.
    return Spheres[static_cast<std::size_t>(index)];
}

void VisibilitySystem::ResetForTests() {
    Spheres.fill({});
    _maxIndex = 0;
    _availableIndicies.clear();
    AddedItems.clear();
    _beforeAwakeItems.clear();
    _awakeRan = false;
}

} // namespace game
