#pragma once
// Moves `_objToMove` in world space toward the world position of the end object `_pointA` or
// `_pointB`, followed every frame, so an end may itself move. Fires OnStarted, OnTween while moving,
// then the reached signal and OnComplete.
#include <utility>

#include "engine/core/Transform.h"
#include "game/framework/ABTransformMover.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABMover : public ABTransformMover {
public:
    using ABTransformMover::ABTransformMover;

    float _movementSpeed = 2;

    // A new B takes effect at the next DoB.
    engine::Ref<engine::Transform> PointA() const { return _pointA; }
    void SetPointA(engine::Ref<engine::Transform> point) { _pointA = std::move(point); }
    engine::Ref<engine::Transform> PointB() const { return _pointB; }
    void SetPointB(engine::Ref<engine::Transform> point) { _pointB = std::move(point); }

    // Not kept by a mover: reading it logs an error and returns the last value set.
    ABState NextState() const override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void Do(ABState end) override;
    // Does not stop a move in progress.
    void Force(ABState end) override;

    engine::Ref<engine::Transform> _destination;
};

} // namespace game
