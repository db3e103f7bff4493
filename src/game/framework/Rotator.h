#pragma once
// Spins `_transform` about its own axes at `_rotation` degrees per second while enabled, in a
// direction drawn at random on each enable unless `_randomizeDirection` is off.
#include "engine/core/Transform.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class Rotator : public engine::Component, public IUpdatable {
public:
    using engine::Component::Component;

    engine::Vector3 _rotation{0};
    bool _randomizeDirection = true;
    engine::Ref<engine::Transform> _transform;
    int _direction = 1; // +1 or -1

    engine::Vector3 Rotation() const { return _rotation; }
    void SetRotation(const engine::Vector3& rotation) { _rotation = rotation; }
    bool RandomizeDirection() const { return _randomizeDirection; }
    void SetRandomizeDirection(bool randomize) { _randomizeDirection = randomize; }
    int Direction() const { return _direction; }
    void SetDirection(int direction) { _direction = direction; }

    // Until enabled again.
    void Stop();

    void OnEnable() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;
};

} // namespace game
