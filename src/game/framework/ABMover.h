#pragma once
// Moves `_objToMove` in world space toward the world position of the end object `_pointA` or
// `_pointB`, followed every frame, so an end may itself move. Fires OnStarted, OnTween while moving,
// then the reached signal and OnComplete.
#include <utility>

#include "engine/core/Transform.h"
#include "game/framework/ABTweener.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABMover : public ABTweener, public IUpdatable {
public:
    using ABTweener::ABTweener;

    engine::Ref<engine::Transform> _pointA;
    engine::Ref<engine::Transform> _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    engine::Ref<engine::Transform> _objToMove;
    float _movementSpeed = 2;
    float _tolerance = 0.1f; // authored beside _sqrTolerance; arrival reads only the squared one
    float _sqrTolerance = 0;

    // A new B takes effect at the next DoB.
    engine::Ref<engine::Transform> PointA() const { return _pointA; }
    void SetPointA(engine::Ref<engine::Transform> point) { _pointA = std::move(point); }
    engine::Ref<engine::Transform> PointB() const { return _pointB; }
    void SetPointB(engine::Ref<engine::Transform> point) { _pointB = std::move(point); }

    void Stop() override;
    // Not kept by a mover: reading it logs an error and returns the last value set.
    ABState NextState() const override;
    void DoA() override;
    void DoB() override;
    // Neither stops a move in progress.
    void ForceA() override;
    void ForceB() override;

    void OnSystemUpdate(float deltaTime) override;
    // Leaves the frame update only: a mover disabled mid-move waits there for its next DoA / DoB.
    void OnDisable() override;

private:
    bool _aDest = false;
    bool _bDest = false;
    engine::Ref<engine::Transform> _destination;
};

} // namespace game
