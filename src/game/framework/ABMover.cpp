#include "game/framework/ABMover.h"

#include "engine/core/Log.h"
#include "game/framework/TweenExt.h"

namespace game {

ABState ABMover::NextState() const {
    engine::Log::Error("ABMover:: NextState is not implemented");
    return _nextState;
}

void ABMover::DoA() {
    _destination = _pointA;
    _aDest = true;
    _bDest = false;
    _isRunning = true;
    UpdateSystem::StartUpdate(this);
    OnStarted.Fire();
}

void ABMover::DoB() {
    _destination = _pointB;
    _aDest = false;
    _bDest = true;
    _isRunning = true;
    UpdateSystem::StartUpdate(this);
    OnStarted.Fire();
}

void ABMover::ForceA() {
    ArriveAt(ABState::AState, true);
    if (_objToMove && _pointA) _objToMove->SetPosition(_pointA->position());
}

void ABMover::ForceB() {
    if (!_objToMove || !_pointB) return;
    _objToMove->SetPosition(_pointB->position());
    ArriveAt(ABState::BState, true);
}

void ABMover::Stop() {
    _aDest = false;
    _bDest = false;
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
}

void ABMover::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void ABMover::OnSystemUpdate(float deltaTime) {
    if (!_objToMove || !_destination) {
        // Dropped as the update loop drops a failing element; the next DoA / DoB joins again.
        engine::Log::Error("ABMover:: the object to move or its destination is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const engine::Vector3 target = _destination->position();
    const auto next =
        TweenExt::DoOperation(_tweenType, _objToMove->position(), target, _movementSpeed * deltaTime);
    if (!next) {
        UpdateSystem::StopUpdate(this);
        return;
    }
    _objToMove->SetPosition(*next);
    if (engine::math::SqrMagnitude(*next - target) > _sqrTolerance) {
        OnTween.Fire();
        return;
    }
    // Stopped before signalling, so a handler may start the next move at once.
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
