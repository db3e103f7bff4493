/*
 * Turns a harvester towards a target course, in degrees of yaw. Run comes first: it takes the
 * starting course from the transform and draws the turn radius that sets the turn speed. Callers
 * then change the target, and the public course update moves the raw course towards it, writes the
 * rotation and rebuilds the allowed range from the nearby walls. That range filters later unforced
 * SetCourse calls; forced courses, directions and waypoints bypass it.
 */
#include "game/harvester/Steerer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/field/CloseWalls.h"
#include "game/field/EWallSide.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/GameConfig.h"

namespace game {
namespace {
const ControlSettings& Controls() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Controls : GameConfig::Defaults().Controls;
}

struct CourseRange {
    float min, max;
};
// Indexed by EWallSide 1..8: only courses leading away from the walls stay allowed. A range with
// min > max wraps through 0.
constexpr CourseRange kAllowedByWallSide[] = {
    {0, 360},   // unused
    {90, 270},  // Top
    {180, 0},   // Right
    {270, 90},  // Bottom
    {0, 180},   // Left
    {90, 180},  // TopLeft
    {180, 270}, // TopRight
    {0, 90},    // BtmLeft
    {270, 0},   // BtmRight
};
} // namespace

Steerer::Steerer(engine::GameObject& owner) : engine::Component(owner) {}

engine::Transform& Steerer::Root() const {
    return _transform ? *_transform : transform();
}

float Steerer::NormalizeCourse(float course) {
    return engine::math::NormalizeAngle(course);
}

// Takes the short way round and leaves the result unwrapped: halfway from 350 to 10 is 360, not
// 180.
float Steerer::LerpAngle(float a, float b, float t) {
    return a + engine::math::DeltaAngle(a, b) * engine::math::Clamp01(t);
}

HarvesterMachine* Steerer::AsMachine(engine::Component* harvester) {
    return dynamic_cast<HarvesterMachine*>(harvester);
}

// Fires on every call, even when the course is unchanged.
void Steerer::SetTargetCourse(float course) {
    _targetCourse = course;
    TargetCourseChanged.Fire(m_Harvester ? _machine : nullptr, course);
}

float Steerer::MaxTurnSpeed() {
    const IHarvester* harvester = Harvester();
    float speed = harvester ? harvester->Speed() : 0.0f;
    if (speed == m_HarvesterSpeed) return m_MaxTurnSpeed;
    m_HarvesterSpeed = speed;
    // Speed over the turning circle's circumference, in full turns per second: speed 5 with radius
    // 1 gives about 0.8. Without a harvester the speed is 0, so nothing turns.
    m_MaxTurnSpeed = speed / (m_MinTurnRadius * 6.2831855f);
    return m_MaxTurnSpeed;
}

void Steerer::Run() {
    float yaw = NormalizeCourse(Root().localEulerAngles().y);
    SetTargetCourse(yaw);
    _rawCourse = yaw;
    const ControlSettings& controls = Controls();
    float radius = engine::Random::Range(controls.MinTurnRadius, controls.MaxTurnRadius);
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(radius > 0.0f)) {
        engine::Log::Errorf("Steerer:: ({}) turn radius {} is not positive; using 1", gameObject().name(),
                            radius);
        radius = 1.0f;
    }
    m_MinTurnRadius = radius;
    // The turn speed depends on the radius too: a new radius at an unchanged speed must not reuse it.
    m_HarvesterSpeed = std::numeric_limits<float>::quiet_NaN();
}

bool Steerer::InAllowedRange(float c) const {
    const float min = m_MinAllowedCourse, max = m_MaxAllowedCourse;
    // With Right's range of 180 to 0, courses 270 and 0 pass and 90 is refused.
    if (min > max) return (c < 360.0f && c >= min) || (c >= 0.0f && c <= max); // wraps through 0
    return min <= c && c <= max;
}

bool Steerer::IsCourseAllowed(float course) const {
    if (m_MinAllowedCourse == 0.0f && m_MaxAllowedCourse == 360.0f) return true;
    return InAllowedRange(course);
}

void Steerer::SetCourse(float newCourse, bool bForce) {
    if (newCourse == _targetCourse && !bForce) return;
    if (!std::isfinite(newCourse)) {
        engine::Log::Warningf("Steerer:: ({}) course {} ignored", gameObject().name(), newCourse);
        return;
    }
    float c = NormalizeCourse(newCourse);
    if (bForce) {
        SetTargetCourse(c);
        UpdateCourse(_targetCourse, true);
        return;
    }
    // A course leading into a wall is dropped silently and the previous target stays.
    if (InAllowedRange(c)) SetTargetCourse(c);
}

void Steerer::SetTargetDirection(const engine::Vector3& direction) {
    const engine::Transform& root = Root();
    // The signed angle is relative to the current heading, so the target may leave 0..360: raw
    // course 350 plus 20 gives 370. Turning still works because it measures the wrapped
    // difference.
    SetTargetCourse(engine::math::SignedAngle(root.forward(), direction, engine::math::Up) + _rawCourse);
}

void Steerer::SetWaypoint(const engine::Vector3& wp) {
    SetTargetDirection(wp - Root().position());
}

// For the player, turn speed 0.8 and a 0.02 s step close 1.6% of the gap, 1.44 degrees of 90, so
// the turn slows as it nears the target.
float Steerer::TurnStep(float course, float targetCourse, float dt) {
    // The player's wheel closes a share of the gap each moment; a bot's turns at a steady rate.
    if (_controlledByPlayer) return LerpAngle(course, targetCourse, MaxTurnSpeed() * dt);
    return engine::math::MoveTowardsAngle(course, targetCourse, _extraTurningSpeed * MaxTurnSpeed() * dt);
}

void Steerer::UpdateCourse(float targetCourse, bool bForce) {
    if (_targetCourse == _rawCourse && !bForce) return;
    float n;
    if (bForce) {
        n = _targetCourse;
    } else {
        // fmod keeps the sign, so the raw course can be negative; m_ClampedCourse holds the
        // normalized form.
        n = std::fmod(TurnStep(_rawCourse, targetCourse, engine::Time::deltaTime), 360.0f);
    }
    _rawCourse = n;
    m_ClampedCourse = NormalizeCourse(n);
    Root().SetRotation(engine::math::Euler(0.0f, _rawCourse, 0.0f));
}

void Steerer::UpdateCourse() {
    const IHarvester* harvester = Harvester();
    if (!harvester || !harvester->IsRunning()) return;
    UpdateCourse(_targetCourse, false);
    // Opened fully before the walls are looked at, so a harvester that has left a wall is no
    // longer held to its range.
    m_MinAllowedCourse = 0;
    m_MaxAllowedCourse = 360;
    const CloseWalls* walls = harvester->NearWalls();
    if (!walls || !walls->HasAny()) return;
    int side = static_cast<int>(walls->ToEWallSide());
    if (side < 1 || side > 8) return;
    m_MinAllowedCourse = kAllowedByWallSide[side].min;
    m_MaxAllowedCourse = kAllowedByWallSide[side].max;
}

} // namespace game
