#pragma once
// Every running harvester and every commissioned truck, for the bots' range queries. Emptied by
// the hub's Cleanup.
#include <vector>

#include "engine/core/FlatSet.h"
#include "engine/math/Math.h"

namespace game {

class TruckPart;

class HarvesterObjSystem {
public:
    static const engine::FlatSet<TruckPart>& Parts() { return _parts; }

    static void AddObject(TruckPart* part);
    static void RemoveObject(TruckPart* part);
    static void Cleanup();
    // Appends every part within `distance` of `testPos` (inclusive); neither clears nor sorts.
    static void FindClosestNear(const engine::Vector3& testPos, float distance,
                                std::vector<TruckPart*>& buffer);

private:
    static void SubscribeCleanup();
    // A flat set: commissioning a truck from the pool touches no heap, and the walk order follows
    // the match (insertions and removals), not memory addresses.
    static inline engine::FlatSet<TruckPart> _parts;
};

} // namespace game
