#pragma once
// Moves a UI element's anchored position between `_initialA` and `_destinationB`, after the delay
// of that end. The element is reached through a property target, which the UI binds.
#include "engine/tween/Tween.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABAnchoredMover : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    engine::Vector2 _initialA{0};
    engine::Vector2 _destinationB{0};
    TweenType _tweenType = TweenType::MoveTowards;
    engine::TweenTarget<engine::Vector2> _objToMove; // the anchored position
    float _movementSpeed = 2;                        // a speed for MoveTowards, a leg duration otherwise
    float _tolerance = 0;
    float _sqrTolerance = 0;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;

    engine::Vector2 PositionA() const { return _initialA; }
    void SetPositionA(const engine::Vector2& position) { _initialA = position; }
    engine::Vector2 PositionB() const { return _destinationB; }
    void SetPositionB(const engine::Vector2& position) { _destinationB = position; }

    // Not kept by a mover: reading it logs an error and returns the last value set.
    ABState NextState() const override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void Do(ABState end) override;
    void Force(ABState end) override;

    engine::Vector2 _startPos{0};
    engine::Vector2 _destination{0};
};

} // namespace game
