/*
 * Picks an escape course from recorded dangers by probing with rays. Update sums the offsets away
 * from the dangers, casts rays in even steps around the circle and sorts them by what they hit.
 * The best aligned direction of the preferred group goes to the ticker. The time of that turn then
 * holds back the next one for DelayBetweenTurning seconds.
 */
#include "game/opponents/HarvestTurnAction.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/framework/ComponentLookup.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/TruckPart.h"
#include "game/opponents/TreeTicker.h"

namespace game {

HarvestTurnAction::HarvestTurnAction() {
    // Any one list may receive all the probes, so each is reserved for the full count and
    // refilling does not allocate.
    _free.reserve(ProbeCount);
    _walls.reserve(ProbeCount);
    _trucks.reserve(ProbeCount);
}

void HarvestTurnAction::BindParams(engine::bt::Params& params) {
    AIAction::BindParams(params);
    params.Bind("Collisions", Collisions);
    params.Bind("ReflectDistanceCheck", ReflectDistanceCheck);
    params.Bind("ReflectMask", ReflectMask);
    params.Bind("DelayBetweenTurning", DelayBetweenTurning);
}

void HarvestTurnAction::Setup(const engine::bt::TaskContext& context) {
    AIAction::Setup(context);
    // Taken once at setup; without a node the default up of (0, 1, 0) stays.
    if (engine::Transform* node = OwnNode()) _up = node->up();
}

engine::bt::Status HarvestTurnAction::Update() {
    HarvesterMachine* harvester = Harvester();
    if (!harvester || !harvester->IsRunning()) return engine::bt::Status::Failure;
    const double now = engine::Time::time;
    // Success here means a recent turn still counts. With a delay of 0.5 and a turn at 10.0, a
    // call at 10.25 returns Success without probing. The lowest double as the initial time lets
    // the first call through.
    if (now - _lastTurnActionTime <= DelayBetweenTurning.Get()) return engine::bt::Status::Success;
    const CollisionData& data = Collisions.Get();
    if (data.DangerCollisionCount <= 0) return engine::bt::Status::Failure;

    const engine::Vector3 q = harvester->Position() + engine::Vector3(0, 0.5f, 0);
    engine::Vector3 away{0};
    for (int i = 0; i < data.DangerCollisionCount; ++i)
        if (const engine::Transform* danger = data.DangerCollisions[static_cast<std::size_t>(i)].Get())
            away += q - danger->position();
    // Flat: the raised origin would otherwise tilt every probe upward, over the walls.
    away = engine::math::ProjectOnPlane(away, _up);
    const bool clear = engine::math::Magnitude(away) > 1e-5f;
    // When the dangers cancel out, escape is zero and so is the Dot of each probe, so the first
    // probe in the preferred group wins.
    const engine::Vector3 escape = clear ? engine::math::Normalized(away) : engine::Vector3(0);
    // Dangers that cancel out give no way to prefer: probe from straight ahead.
    engine::Vector3 dir = clear ? escape : harvester->Forward();

    _free.clear();
    _walls.clear();
    _trucks.clear();
    // With ten probes each step is 36 degrees, giving alignments of about 1, 0.81, 0.31, -0.31,
    // -0.81 and -1 on the way to the opposite side.
    const engine::Quaternion step = engine::math::AngleAxis(360.0f / ProbeCount, _up);
    for (int i = 0; i < ProbeCount; ++i) {
        const DotToDir entry{glm::dot(escape, dir), dir};
        engine::RaycastHit hit;
        // Triggers count as hits too, so a trigger collider in the mask blocks a way just as a
        // solid one does.
        if (!engine::Physics::Raycast(q, dir, ReflectDistanceCheck.Get(), ReflectMask.bits, hit,
                                      engine::QueryTriggerInteraction::Collide))
            _free.push_back(entry);
        else if (ComponentLookup::GetPhysRef<TruckPart>(hit))
            _trucks.push_back(entry);
        else
            _walls.push_back(entry);
        dir = step * dir;
    }
    // Each probe lands in exactly one list, so at least one is filled and front() below is valid.
    const std::vector<DotToDir>& ways = !_free.empty() ? _free : !_walls.empty() ? _walls : _trucks;
    // Equal alignments (the two ways either side of a blocked one) go to the first probed; the
    // margin keeps rounding in the probes' rotation from deciding.
    const DotToDir* best = &ways.front();
    // If the first probe is blocked and both neighbours are free, each scores about 0.81; the one
    // at 36 degrees was probed first and is kept, so repeated calls do not flip sides.
    for (const DotToDir& way : ways)
        if (way.Dot > best->Dot + 1e-4f) best = &way;
    _lastDirection = best->Direction;
    Ticker()->TurnTo(best->Direction);
    // Only an actual turn restarts the delay; the early returns above leave it alone.
    _lastTurnActionTime = now;
    return engine::bt::Status::Running;
}

} // namespace game
