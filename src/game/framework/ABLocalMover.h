#pragma once
// Moves `_objToMove` in its parent's space between the local positions of `_pointA` and `_pointB`,
// taken when a move starts, at a speed drawn for each leg from `_minMaxSpeed`. With `_loop` it goes
// back and forth until stopped; with `_runSeparately` it sets off toward B whenever it is enabled.
#include "engine/core/Transform.h"
#include "game/framework/ABTransformMover.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABLocalMover : public ABTransformMover {
public:
    using ABTransformMover::ABTransformMover;

    engine::Vector2 _minMaxSpeed{2, 2}; // a speed for MoveTowards, a leg duration otherwise
    bool _loop = false;
    bool _runSeparately = false;

    // Not kept by a mover: reading it logs an error and returns the last value set.
    ABState NextState() const override;
    void OnSystemUpdate(float deltaTime) override;
    void OnEnable() override;

private:
    // Nothing when the mover already rests at that end.
    void Do(ABState end) override;
    void Force(ABState end) override;
    bool StartLeg(ABState end);

    engine::Vector3 _destination{0};
    engine::Vector3 _startPos{0};
    float _movementSpeed = 0;
};

} // namespace game
