/*
 * Every Update rates twelve directions around the harvester, 30 degrees apart, and turns toward
 * the best. Score rates a direction by raycasts alone. TimeToTraffic then drives the turn ahead in
 * small steps, against the traffic that ReadTraffic gathered once for this tick, and a foreseen
 * meeting lowers the score. The chosen course is kept in _lastCourse, so the next tick can favour
 * it.
 */
#include "game/opponents/HuntCrops.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/harvester/Steerer.h"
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
    params.Bind("TrafficHorizon", TrafficHorizon);
    params.Bind("TrafficClearance", TrafficClearance);
    params.Bind("TrafficRange", TrafficRange);
}

void HuntCrops::Setup(const engine::bt::TaskContext& context) {
    AIAction::Setup(context);
    // A field's worth of harvesters and trucks: reading the traffic never allocates.
    _near.reserve(1024);
    _traffic.reserve(1024);
}

namespace {
engine::Vector3 Flat(const engine::Vector3& v) {
    return engine::math::ProjectOnPlane(v, engine::math::Up);
}
} // namespace

float HuntCrops::ForeseenHorizon() const {
    const float horizon = TrafficHorizon.Get();
    // A nan fails the comparison and gives 0, which turns the traffic part off.
    return horizon > 0.0f ? std::min(horizon, kLongestHorizon) : 0.0f;
}

void HuntCrops::ReadTraffic(const HarvesterMachine& self) {
    _traffic.clear();
    if (ForeseenHorizon() <= 0.0f) return;
    _near.clear();
    HarvesterObjSystem::FindClosestNear(self.Position(), TrafficRange.Get(), _near);
    for (TruckPart* part : _near) {
        if (part == &self) continue;
        Traffic t;
        t.position = Flat(part->Position());
        if (auto* other = dynamic_cast<HarvesterMachine*>(part)) {
            // Harvesters that are not running are left out altogether, not treated as standing
            // obstacles.
            if (!other->IsRunning()) continue;
            const engine::Vector3 forward = Flat(other->Forward());
            const float length = engine::math::Magnitude(forward);
            // A harvester pointing almost straight up or down has no usable flat direction. It
            // keeps zero velocity, which avoids dividing by nearly nothing.
            if (length > 1e-4f) t.velocity = forward / length * other->Speed();
        } else if (self.TestIfCollidedWithSelf(part->transform())) {
            continue; // our first two trucks are never ours to hit
        }
        _traffic.push_back(t);
    }
}

// Assumes that the own speed stays as it is now and that others hold their velocity from where
// they were read. ReadTraffic must have run first in the same tick, or the positions are stale.
float HuntCrops::TimeToTraffic(const HarvesterMachine& self, float course) const {
    const float horizon = ForeseenHorizon(), clearance = TrafficClearance.Get();
    if (_traffic.empty() || horizon <= 0.0f) return -1.0f;
    constexpr float step = 1.0f / 20.0f;
    // The small addition keeps rounding from costing the last step: a horizon of 1 second must
    // give 20 steps even if the division lands just below 20.
    const int steps = static_cast<int>((horizon + 1e-4f) / step);
    const float speed = self.Speed();
    Steerer* steerer = self.m_Steerer.Get();
    float heading = self.CurrentDirection();
    engine::Vector3 p = Flat(self.Position());
    const float c2 = clearance * clearance;
    float t = 0.0f;
    for (int i = 0; i < steps; ++i) {
        t += step;
        // Without a steerer the harvester is taken to face the new course at once.
        heading = steerer ? steerer->TurnStep(heading, course, step) : course;
        const float h = heading * engine::math::Deg2Rad;
        // Heading 0 runs along +z and 90 along +x, hence sine for x and cosine for z.
        p += engine::Vector3(std::sin(h), 0.0f, std::cos(h)) * (speed * step);
        for (const Traffic& o : _traffic) {
            const engine::Vector3 d = o.position + o.velocity * t - p;
            if (glm::dot(d, d) < c2) return t;
        }
    }
    return -1.0f;
}

// Before the turn cost, the three cases lie in separate bands: a close wall from -2 up to -1, a
// close chain from -1 up to 0, and an open way from 0 upward. With the defaults, a wall at 5 gives
// -1.5 and a chain at 4 gives -0.5. A crop at 10 with no wall in range gives 0.6 + 0.3, and a 90
// degree turn takes off 0.125, leaving 0.775.
float HuntCrops::Score(const engine::Vector3& origin, const engine::Vector3& direction,
                       float relativeAngle) const {
    constexpr auto triggers = engine::QueryTriggerInteraction::Collide;
    engine::RaycastHit hit;
    const float clearance = WallClearance.Get();
    // The ray is at least as long as the clearance, or a wall inside the clearance could go
    // unseen.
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
    // Flattened so that the probes stay level when the harvester tilts.
    fwd.y = 0.0f;
    fwd = engine::math::Normalized(fwd);
    const float course = harvester->CurrentDirection();
    ReadTraffic(*harvester);
    const float horizon = ForeseenHorizon();

    float angles[ProbeCount], scores[ProbeCount], kept[ProbeCount];
    int order[ProbeCount];
    for (int i = 0; i < ProbeCount; ++i) {
        float angle = 360.0f / ProbeCount * static_cast<float>(i);
        // Index 7 gives 210 degrees, which becomes -150, so the turn cost counts the shorter way
        // round.
        if (angle > 180.0f) angle -= 360.0f;
        const engine::Vector3 dir = engine::math::AngleAxis(angle, engine::math::Up) * fwd;
        // The probes turn with the harvester, so the last choice is found by nearness. 15 is half
        // the spacing, so no two probes can both qualify. On course 40 with a last course of 90,
        // the probe at 60 points to 100 and gets the bonus.
        const bool last =
            _lastCourse >= 0.0f && std::fabs(engine::math::DeltaAngle(course + angle, _lastCourse)) < 15.0f;
        angles[i] = angle;
        kept[i] = last ? Keep.Get() : 0.0f;
        scores[i] = Score(origin, dir, angle) + kept[i];
        order[i] = i;
    }
    // The best score wins, the first of equals. Meeting traffic only lowers a score, so directions
    // are followed into the traffic best first, and no further once none left could win.
    for (int i = 1; i < ProbeCount; ++i) // insertion: stable, and no scratch memory
        for (int k = i; k > 0 && scores[order[k]] > scores[order[k - 1]]; --k)
            std::swap(order[k], order[k - 1]);
    int best = -1;
    float bestScore = 0.0f;
    for (int i : order) {
        if (best >= 0 && (scores[i] < bestScore || (scores[i] == bestScore && i > best))) break;
        // With a horizon of 3 seconds, a meeting after 1.5 caps the score at -1.25. The bonus is
        // taken off before the cap and added back after it, so the last choice keeps its edge even
        // when every way meets traffic.
        float score = scores[i];
        // Meeting traffic is out, the sooner the worse; still better than a wall close ahead.
        if (const float t = TimeToTraffic(*harvester, course + angles[i]); t >= 0.0f)
            score = std::min(score - kept[i], -1.5f + 0.5f * t / horizon) + kept[i];
        if (best < 0 || score > bestScore || (score == bestScore && i < best)) best = i, bestScore = score;
    }
    const float bestAngle = angles[best];
    _lastCourse = engine::math::NormalizeAngle(course + bestAngle);
    Ticker()->TurnTo(_lastCourse);
    return engine::bt::Status::Running;
}

} // namespace game
