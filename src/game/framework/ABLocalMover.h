#pragma once
// Moves `_objToMove` in its parent's space between the local positions of `_pointA` and `_pointB`,
// taken when a move starts, at a speed drawn for each leg from `_minMaxSpeed`. With `_loop` it goes
// back and forth until stopped; with `_runSeparately` it sets off toward B whenever it is enabled.
#include "engine/core/Transform.h"
#include "game/framework/ABTweener.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABLocalMover : public ABTweener, public IUpdatable {
public:
    using ABTweener::ABTweener;

    engine::Ref<engine::Transform> _pointA;
    engine::Ref<engine::Transform> _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    engine::Ref<engine::Transform> _objToMove;
    engine::Vector2 _minMaxSpeed{2, 2}; // a speed for MoveTowards, a leg duration otherwise
    float _tolerance = 0.1f;
    float _sqrTolerance = 0;
    bool _loop = false;
    bool _runSeparately = false;

    void Stop() override;
    // Not kept by a mover: reading it logs an error and returns the last value set.
    ABState NextState() const override;
    // Nothing when the mover already rests at that end.
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;

    void OnSystemUpdate(float deltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool StartLeg(ABState end);

    bool _aDest = false;
    bool _bDest = false;
    engine::Vector3 _destination{0};
    engine::Vector3 _startPos{0};
    double _startTime = 0;
    float _movementSpeed = 0;
};

} // namespace game
