/*
 * Runs legs between the two end points. StartLeg fixes the speed, start, destination and heading,
 * and OnSystemUpdate steps the object until it is within tolerance. It then either signals and
 * starts the opposite leg, or ends the move through ArriveAtHeading. Do and OnEnable lead into
 * StartLeg, while Force places the object directly.
 */
#include "game/framework/ABLocalMover.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/framework/TweenExt.h"

namespace game {

ABState ABLocalMover::NextState() const {
    engine::Log::Error("ABLocalMover:: NextState is not implemented");
    return _nextState;
}

void ABLocalMover::Do(ABState end) {
    // The heading outlives an arrival but not Stop, so a second DoB at B does nothing, whereas a
    // DoB during a leg to B starts that leg again with a newly drawn speed.
    if ((end == ABState::AState ? _aDest : _bDest) && !_isRunning) return;
    StartLeg(end);
}

bool ABLocalMover::StartLeg(ABState end) {
    if (!_pointA || !_pointB) {
        engine::Log::Error("ABLocalMover:: an end point is missing");
        return false;
    }
    const bool toA = end == ABState::AState;
    _movementSpeed = engine::Random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
    _startPos = (toA ? _pointB : _pointA)->localPosition();
    _destination = (toA ? _pointA : _pointB)->localPosition();
    _startTime = engine::Time::time;
    SetHeading(end);
    _isRunning = true;
    OnStarted.Fire();
    UpdateSystem::StartUpdate(this);
    return true;
}

void ABLocalMover::Force(ABState end) {
    const auto& point = end == ABState::AState ? _pointA : _pointB;
    if (!_objToMove || !point) return;
    _objToMove->SetLocalPosition(point->localPosition());
    ArriveAt(end, true);
}

void ABLocalMover::OnEnable() {
    if (_runSeparately) DoB();
}

void ABLocalMover::OnSystemUpdate(float deltaTime) {
    if (!_objToMove) {
        engine::Log::Error("ABLocalMover:: the object to move is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    // The other types take the elapsed share of the leg, so 0.5 seconds into a leg of 2 gives
    // 0.25, measured from the fixed start.
    const float time = towards ? _movementSpeed * deltaTime
                               : static_cast<float>(engine::Time::time - _startTime) / _movementSpeed;
    const engine::Vector3 from = towards ? _objToMove->localPosition() : _startPos;
    const auto next = TweenExt::DoOperation(_tweenType, from, _destination, time);
    if (!Stepped(next)) return;
    _objToMove->SetLocalPosition(*next);
    if (!Arrived(engine::math::SqrMagnitude(*next - _destination))) return;
    if (_loop) {
        // Never stops by itself: each arrival sets off the leg back.
        const bool atA = _aDest;
        ArriveAt(atA ? ABState::AState : ABState::BState, false);
        // An end point lost since the last leg makes StartLeg fail, and the mover then leaves the
        // update.
        if (!StartLeg(atA ? ABState::BState : ABState::AState)) UpdateSystem::StopUpdate(this);
        return;
    }
    ArriveAtHeading();
}

} // namespace game
