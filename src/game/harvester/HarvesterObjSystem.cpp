#include "game/harvester/HarvesterObjSystem.h"

#include "engine/math/Math.h"
#include "game/harvester/TruckPart.h"
#include "game/records/Hub.h"

namespace game {

// Subscribed on first use rather than by a static initialiser: the hub's signals are themselves
// statics of other translation units.
void HarvesterObjSystem::SubscribeCleanup() {
    static engine::Disposable subscription = Hub::Cleanup.Subscribe([](const engine::Unit&) { Cleanup(); });
}

void HarvesterObjSystem::AddObject(TruckPart* part) {
    SubscribeCleanup();
    if (_parts.Size() == 0) _parts.Reserve(512); // every truck of a busy match
    if (part) _parts.Insert(part);
}

void HarvesterObjSystem::RemoveObject(TruckPart* part) {
    _parts.Erase(part);
}

void HarvesterObjSystem::Cleanup() {
    _parts.Clear();
}

void HarvesterObjSystem::FindClosestNear(const engine::Vector3& testPos, float distance,
                                         std::vector<TruckPart*>& buffer) {
    const float limit = distance * distance;
    for (TruckPart* part : _parts)
        if (engine::math::SqrMagnitude(part->Position() - testPos) <= limit) buffer.push_back(part);
}

} // namespace game
