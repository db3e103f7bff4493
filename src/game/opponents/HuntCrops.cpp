#include "game/opponents/HuntCrops.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

void HuntCrops::BindParams(engine::bt::Params& params) {
    AIAction::BindParams(params);
    params.Bind("CropMask", CropMask);
    params.Bind("WallMask", WallMask);
    params.Bind("ChainMask", ChainMask);
    params.Bind("CropRange", CropRange);
    params.Bind("WallClearance", WallClearance);
    params.Bind("WallRange", WallRange);
    params.Bind("OpenWeight", OpenWeight);
    params.Bind("ChainClearance", ChainClearance);
    params.Bind("TurnCost", TurnCost);
    params.Bind("Keep", Keep);
    params.Bind("ProbeHeight", ProbeHeight);
}

float HuntCrops::Score(const engine::Vector3& origin, const engine::Vector3& direction,
                       float relativeAngle) const {
    constexpr auto triggers = engine::QueryTriggerInteraction::Collide;
    engine::RaycastHit hit;
    const float clearance = WallClearance.Get();
    const float range = std::max(WallRange.Get(), clearance);
    const float wall = engine::Physics::Raycast(origin, direction, range, WallMask.bits, hit, triggers)
                           ? hit.distance
                           : range;
    float score;
    if (wall < clearance) {
        score = -2.0f + wall / clearance; // out; but the farthest wall is the best of bad ways
    } else if (const float gap = ChainClearance.Get();
               engine::Physics::Raycast(origin, direction, gap, ChainMask.bits, hit, triggers)) {
        score = -1.0f + hit.distance / gap;
    } else {
        const float crops = CropRange.Get();
        score = engine::Physics::Raycast(origin, direction, crops, CropMask.bits, hit, triggers)
                    ? 1.0f - hit.distance / crops
                    : 0.0f;
        score += OpenWeight.Get() * wall / range;
    }
    return score - TurnCost.Get() * std::fabs(relativeAngle) / 180.0f;
}

engine::bt::Status HuntCrops::Update() {
    HarvesterMachine* harvester = Harvester();
    if (!harvester || !harvester->IsRunning()) return engine::bt::Status::Failure;
    const engine::Vector3 origin = harvester->Position() + engine::Vector3(0, ProbeHeight.Get(), 0);
    engine::Vector3 fwd = harvester->Forward();
    fwd.y = 0.0f;
    fwd = engine::math::Normalized(fwd);
    const float course = harvester->CurrentDirection();

    float bestScore = 0.0f, bestAngle = 0.0f;
    for (int i = 0; i < ProbeCount; ++i) {
        float angle = 360.0f / ProbeCount * static_cast<float>(i);
        if (angle > 180.0f) angle -= 360.0f;
        const engine::Vector3 dir = engine::math::AngleAxis(angle, engine::math::Up) * fwd;
        float score = Score(origin, dir, angle);
        if (_lastCourse >= 0.0f && std::fabs(engine::math::DeltaAngle(course + angle, _lastCourse)) < 15.0f)
            score += Keep.Get();
        if (i == 0 || score > bestScore) bestScore = score, bestAngle = angle;
    }
    _lastCourse = engine::math::NormalizeAngle(course + bestAngle);
    Ticker()->TurnTo(_lastCourse);
    return engine::bt::Status::Running;
}

} // namespace game
