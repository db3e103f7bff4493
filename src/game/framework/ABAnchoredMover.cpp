#include "game/framework/ABAnchoredMover.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/TweenExt.h"

namespace game {

ABState ABAnchoredMover::NextState() const {
    engine::Log::Error("ABAnchoredMover:: NextState is not implemented");
    return _nextState;
}

void ABAnchoredMover::DoA() {
    StartLeg(ABState::AState);
}

void ABAnchoredMover::DoB() {
    StartLeg(ABState::BState);
}

void ABAnchoredMover::StartLeg(ABState end) {
    const bool toA = end == ABState::AState;
    _isRunning = true;
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    _aDest = toA;
    _bDest = !toA;
    _startPos = toA ? _destinationB : _initialA;
    _destination = toA ? _initialA : _destinationB;
    _startTime = engine::Time::time + _delay;
    UpdateSystem::StartUpdate(this);
}

void ABAnchoredMover::ForceA() {
    if (!_objToMove.CanWrite()) return;
    _objToMove.set(_initialA);
    Reached(ABState::AState, true);
}

void ABAnchoredMover::ForceB() {
    if (!_objToMove.CanWrite()) return;
    _objToMove.set(_destinationB);
    Reached(ABState::BState, true);
}

void ABAnchoredMover::Stop() {
    _aDest = false;
    _bDest = false;
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
}

void ABAnchoredMover::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void ABAnchoredMover::OnSystemUpdate(float deltaTime) {
    _delay -= deltaTime;
    if (_delay > 0) return;
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    if (!_objToMove.CanWrite() || (towards && !_objToMove.CanRead())) {
        engine::Log::Error("ABAnchoredMover:: the element to move is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const float time = towards ? _movementSpeed * deltaTime
                               : static_cast<float>(engine::Time::time - _startTime) / _movementSpeed;
    const engine::Vector2 from = towards ? _objToMove.get() : _startPos;
    const auto next = TweenExt::DoOperation(_tweenType, from, _destination, time);
    if (!next) {
        UpdateSystem::StopUpdate(this);
        return;
    }
    _objToMove.set(*next);
    const engine::Vector2 gap = *next - _destination;
    if (glm::dot(gap, gap) > _sqrTolerance) return;
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
    if (_aDest)
        Reached(ABState::AState, false);
    else if (_bDest)
        Reached(ABState::BState, false);
}

void ABAnchoredMover::Reached(ABState end, bool forced) {
    _currentState = end;
    (end == ABState::AState ? OnAReached : OnBReached).Fire(forced);
}

} // namespace game
