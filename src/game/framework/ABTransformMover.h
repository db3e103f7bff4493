#pragma once
// The world and the local mover: both move a transform between the positions of two end objects,
// with the same authored ends, target and tolerance, and arrive alike.
#include "engine/core/Transform.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/TweenType.h"

namespace game {

class ABTransformMover : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    engine::Ref<engine::Transform> _pointA;
    engine::Ref<engine::Transform> _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    engine::Ref<engine::Transform> _objToMove;
    float _tolerance = 0.1f; // authored beside _sqrTolerance; arrival reads only the squared one
    float _sqrTolerance = 0;

protected:
    // An arrival (forced or animated): Reach, then OnComplete.
    void ArriveAt(ABState end, bool forced);
    // After a step: OnTween while farther from the destination than the tolerance, true once
    // within it.
    bool Arrived(float sqrDistance);
    // Then the arrival at the end it heads to (OnTween again when it heads nowhere).
    void ArriveAtHeading();
};

} // namespace game
