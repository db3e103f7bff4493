#pragma once
// Owns a harvester's course: turns it toward a target course at a rate set by the harvester's speed
// and turn radius, and refuses target courses that point into a nearby field wall. Courses are
// degrees, 0 along +Z, 90 along +X, clockwise seen from above.
//
// The harvester calls Run() when it starts driving and UpdateCourse() once per frame after it has
// moved; turning requests arrive through SetCourse and SetTargetDirection.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/Signal.h"

namespace engine {
class Transform;
}

namespace game {

struct CloseWalls;
class HarvesterMachine;

class Steerer : public engine::Component {
public:
    // What a steerer reads from the harvester that drives it.
    struct IHarvester {
        virtual ~IHarvester() = default;
        virtual float Speed() const = 0;
        // Running and not dead.
        virtual bool IsRunning() const = 0;
        // The nearby walls as of the harvester's last move; nullptr when it has no record.
        virtual const CloseWalls* NearWalls() const = 0;
    };

    explicit Steerer(engine::GameObject& owner);

    // Authored
    float _extraTurningSpeed = 55;
    // The player's harvester closes a share of the remaining angle each frame; bots turn at a
    // constant rate.
    bool _controlledByPlayer = false;
    // The harvester's root; this object's own transform when unset.
    engine::Ref<engine::Transform> _transform;

    // `harvester` is a component (usually on this object) that implements IHarvester.
    template <class H> void SetHarvester(H* harvester) {
        m_Harvester = harvester;
        _harvesterView = harvester;
        _machine = AsMachine(harvester);
    }
    const IHarvester* Harvester() const { return m_Harvester ? _harvesterView : nullptr; }

    // Fired with the harvester and the new target every time one is assigned, even an unchanged one.
    Signal<HarvesterMachine*, float> TargetCourseChanged{"TargetCourseChanged"};

    float Course() const { return m_ClampedCourse; }
    float TargetCourse() const { return _targetCourse; }
    void SetTargetCourse(float course);
    float RawCourse() const { return _rawCourse; }
    void SetRawCourse(float course) { _rawCourse = course; }
    float MinTurnRadius() const { return m_MinTurnRadius; }
    // Turns per second the harvester may make: speed / (2π · turn radius), cached per speed.
    float MaxTurnSpeed();
    float MinAllowedCourse() const { return m_MinAllowedCourse; }
    float MaxAllowedCourse() const { return m_MaxAllowedCourse; }
    bool HasRestrictions() const { return m_MinAllowedCourse != 0.0f || m_MaxAllowedCourse != 360.0f; }

    // Takes the transform's yaw as course and target, and draws a turn radius from the configuration.
    void Run();
    // A forced course is taken at once and turned to in the same call, whatever the walls; otherwise
    // it becomes the target only when the allowed range admits it.
    void SetCourse(float newCourse, bool bForce);
    // Neither of these two is normalised or checked against the allowed range.
    void SetTargetDirection(const engine::Vector3& direction);
    void SetWaypoint(const engine::Vector3& wp);
    bool IsCourseAllowed(float course) const;

    // The per-frame step: turns, then sets the allowed range from the harvester's nearby walls.
    void UpdateCourse();
    // One turning step toward `targetCourse` (a forced step snaps to the target course).
    void UpdateCourse(float targetCourse, bool bForce);
    // Where one unforced turning step of `dt` seconds from `course` toward `targetCourse` ends
    // (not brought into [0, 360)): what UpdateCourse applies, for whoever foresees the turn.
    float TurnStep(float course, float targetCourse, float dt);

    // Courses brought into [0, 360).
    static float NormalizeCourse(float course);
    // a + delta(a, b) · clamp01(t).
    static float LerpAngle(float a, float b, float t);

private:
    engine::Transform& Root() const;
    bool InAllowedRange(float course) const;

    float m_ClampedCourse = 0;
    float m_MinTurnRadius = 1;
    float m_MaxTurnSpeed = 0;
    float m_MinAllowedCourse = 0;
    float m_MaxAllowedCourse = 360;
    engine::Ref<engine::Component> m_Harvester;
    const IHarvester* _harvesterView = nullptr; // m_Harvester seen through its interface
    HarvesterMachine* _machine = nullptr;       // m_Harvester when it is a harvester machine
    static HarvesterMachine* AsMachine(engine::Component* harvester);
    float _targetCourse = 0;
    float _rawCourse = 0;
    float m_HarvesterSpeed = std::numeric_limits<float>::quiet_NaN();
};

} // namespace game
