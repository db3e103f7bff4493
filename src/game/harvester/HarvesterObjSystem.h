#pragma once
// Every running harvester and every commissioned truck, for the bots' range queries. Emptied by
// the hub's Cleanup.
#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"

namespace game {

class TruckPart;

class HarvesterObjSystem {
public:
    static const std::unordered_set<TruckPart*>& Parts() { return _parts; }

    static void AddObject(TruckPart* part);
    static void RemoveObject(TruckPart* part);
    static void Cleanup();
    // Appends every part within `distance` of `testPos` (inclusive); neither clears nor sorts.
    static void FindClosestNear(const engine::Vector3& testPos, float distance,
                                std::vector<TruckPart*>& buffer);

private:
    static void SubscribeCleanup();
    static inline std::unordered_set<TruckPart*> _parts;
};

} // namespace game
