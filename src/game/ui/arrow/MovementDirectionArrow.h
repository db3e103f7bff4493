#pragma once
// A flat arrow on the ground under the player's harvester, pointing where the player steers: it
// turns toward the steerer's target course at a bounded speed, never more than _clampAngle off the
// harvester's heading, and shows only while the harvester drives. It turns in the engine's late
// callbacks, after the harvesters have moved, and stays out of the game's update loop.
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class HarvesterMachine;
class Steerer;

class MovementDirectionArrow : public engine::Component {
public:
    explicit MovementDirectionArrow(engine::GameObject& owner) : engine::Component(owner) {
        WantUpdates(kLateUpdate);
    }

    // [authored]
    engine::Ref<HarvesterMachine> _harvester;
    engine::Ref<Steerer> _steerer; // the harvester's when unset
    float _clampAngle = 180;
    float _moveSpeed = 2;
    engine::Ref<engine::Transform> _arrow;
    engine::Ref<engine::GameObject> _renderer;
    // Over the crops, so the field does not cut through it.
    float m_Height = 1.4f;

    engine::Vector3 MoveDirection() const { return _moveDir; }
    void OnTargetCourseChanged(float course);

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void SetShown(bool shown);

    engine::Vector3 _moveDir{0};
    engine::Disposable _courseSubscription;
    bool _shown = true;
};

} // namespace game
