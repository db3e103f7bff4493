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

void ABLocalMover::DoA() {
    if (_aDest && !_isRunning) return;
    StartLeg(ABState::AState);
}

void ABLocalMover::DoB() {
    if (_bDest && !_isRunning) return;
    StartLeg(ABState::BState);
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
    _aDest = toA;
    _bDest = !toA;
    _isRunning = true;
    OnStarted.Fire();
    UpdateSystem::StartUpdate(this);
    return true;
}

void ABLocalMover::ForceA() {
    if (!_objToMove || !_pointA) return;
    _objToMove->SetLocalPosition(_pointA->localPosition());
    ArriveAt(ABState::AState, true);
}

void ABLocalMover::ForceB() {
    if (!_objToMove || !_pointB) return;
    _objToMove->SetLocalPosition(_pointB->localPosition());
    ArriveAt(ABState::BState, true);
}

void ABLocalMover::Stop() {
    _aDest = false;
    _bDest = false;
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
}

void ABLocalMover::OnEnable() {
    if (_runSeparately) DoB();
}

void ABLocalMover::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void ABLocalMover::OnSystemUpdate(float deltaTime) {
    if (!_objToMove) {
        engine::Log::Error("ABLocalMover:: the object to move is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const float time = towards ? _movementSpeed * deltaTime
                               : static_cast<float>(engine::Time::time - _startTime) / _movementSpeed;
    const engine::Vector3 from = towards ? _objToMove->localPosition() : _startPos;
    const auto next = TweenExt::DoOperation(_tweenType, from, _destination, time);
    if (!next) {
        UpdateSystem::StopUpdate(this);
        return;
    }
    _objToMove->SetLocalPosition(*next);
    if (engine::math::SqrMagnitude(*next - _destination) > _sqrTolerance) {
        OnTween.Fire();
        return;
    }
    if (_loop) {
        // Never stops by itself: each arrival sets off the leg back.
        const bool atA = _aDest;
        ArriveAt(atA ? ABState::AState : ABState::BState, false);
        if (!StartLeg(atA ? ABState::BState : ABState::AState)) UpdateSystem::StopUpdate(this);
        return;
    }
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
    if (_aDest)
        ArriveAt(ABState::AState, false);
    else if (_bDest)
        ArriveAt(ABState::BState, false);
    else
        OnTween.Fire();
}

} // namespace game
