/*
 * Check collects the truck parts around a detector point, sorts them, and sieves them by distance,
 * sector and course; it is true when at least one is left. The finds go into the shared Collisions
 * data, and a true result also clears SelectedSheaf. Start has to run first, since it supplies the
 * up axis and half sector that the angle tests use.
 */
#include "game/opponents/MayCollide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/harvester/TruckPart.h"

namespace game {

void MayCollide::BindParams(engine::bt::Params& params) {
    AIConditional::BindParams(params);
    params.Bind("Collisions", Collisions);
    params.Bind("SelectedSheaf", SelectedSheaf);
    params.Bind("HarmlessDistance", HarmlessDistance);
    params.Bind("UnconditionalDistance", UnconditionalDistance);
    params.Bind("HarmlessAngle", HarmlessAngle);
    params.Bind("ScanDistance", ScanDistance);
    params.Bind("ScanSector", ScanSector);
    params.Bind("DetectorOffset", DetectorOffset);
}

void MayCollide::Start() {
    if (engine::Transform* node = OwnNode()) _up = node->up();
    // The sector lies evenly on both sides of forward: 120 degrees allows angles from -60 to 60.
    // The absolute value makes a negative setting work alike.
    _halfSector = std::fabs(ScanSector.Get() * 0.5f);
}

bool MayCollide::Check() {
    HarvesterMachine* harvester = Harvester();
    if (!harvester || !harvester->IsRunning()) return false;
    const engine::Transform& node = *OwnNode();
    const engine::Vector3 p = harvester->transform().position();
    const engine::Vector3 fwd = harvester->Forward();
    CollisionData& data = Collisions.Value();

    const engine::Vector3 centre = node.position() + node.rotation() * DetectorOffset.Get();
    data.AllCollisions.clear();
    HarvesterObjSystem::FindClosestNear(centre, ScanDistance.Get(), data.AllCollisions);
    // The registry is a hash set: put its answer in a fixed order so a seed replays the same match.
    std::sort(data.AllCollisions.begin(), data.AllCollisions.end(), [&centre](TruckPart* a, TruckPart* b) {
        const engine::Vector3 pa = a->Position(), pb = b->Position();
        const float da = engine::math::SqrMagnitude(pa - centre),
                    db = engine::math::SqrMagnitude(pb - centre);
        if (da != db) return da < db;
        if (pa.x != pb.x) return pa.x < pb.x;
        return pa.z < pb.z;
    });
    data.AllCollisionCount = static_cast<int>(data.AllCollisions.size());
    // Only the count is reset. Entries beyond it may be left from earlier checks, so
    // DangerCollisions must be read by the count.
    data.DangerCollisionCount = 0;
    if (data.AllCollisions.empty()) return false;

    const float harmless = HarmlessDistance.Get();
    const float r2 = harmless * harmless;
    // The factor applies to the squared distance: a HarmlessDistance of 10 and a factor of 0.25
    // give 25, which is 5 units, not 2.5.
    const float unconditional = r2 * UnconditionalDistance.Get();
    for (TruckPart* part : data.AllCollisions) {
        engine::Transform& partNode = part->transform();
        if (partNode.IsChildOf(node)) continue; // ourselves; our trucks count like anyone's
        // Distance and angle are measured from the harvester itself, not from the detector point
        // used for the search.
        const engine::Vector3 offset = part->Position() - p;
        const float g = engine::math::SqrMagnitude(offset);
        if (g > r2) continue;
        const float a = engine::math::SignedAngle(fwd, offset, _up);
        if (a < -_halfSector || a > _halfSector) continue;
        _fromLeft = a < 0.0f;
        _courseAngle = engine::math::SignedAngle(fwd, partNode.forward(), _up);
        // A part crosses when it heads toward our side of the line: seen at -30 degrees with a
        // course angle of 90 it comes across, with -90 it drives away.
        const bool crossing = std::fabs(_courseAngle) > HarmlessAngle.Get() &&
                              (_fromLeft ? _courseAngle > 0.0f : _courseAngle < 0.0f);
        if (g > unconditional && !crossing) continue;
        // The array has a fixed size. As the parts are sorted, those left out are the ones
        // farthest from the detector point.
        if (data.DangerCollisionCount >= CollisionData::MAX_COLLISION_COUNT) break;
        data.DangerCollisions[static_cast<std::size_t>(data.DangerCollisionCount++)] = &partNode;
    }
    if (data.DangerCollisionCount <= 0) return false;
    SelectedSheaf.Set(nullptr);
    return true;
}

} // namespace game
