/*
 * Static front of the one PhysicsWorld, holding no state of its own in these functions. Both
 * argument orders of Raycast and Linecast end in the same world query, so they differ only in
 * signature and defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, std::uint32_t layerMask, RaycastHit& hit,
                       QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    // The direction goes in unnormalised, with its length as the separate distance limit: from (0,
    // 0, 0) to (0, 0, 5) the limit is 5, so nothing beyond the end point counts.
    return PhysicsWorld::Get().Raycast(start, d, math::Magnitude(d), layerMask, hit, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    // Putting the mask before the hit selects the other overload; in this function's own order the
    // call would recurse without end.
    return Linecast(start, end, layerMask, hit, triggers);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}
void Physics::Simulate(float step) {
    // The fixed stage runs this too while autoSimulation is on, so a call by hand then adds an
    // extra step.
    PhysicsWorld::Get().Simulate(step);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayers(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().LayersIgnored(layer1, layer2);
}
Physics::Stats Physics::GetStats() {
    return PhysicsWorld::Get().Stats();
}
void Physics::Reset() {
    PhysicsWorld::Get().Reset();
}

} // namespace engine
