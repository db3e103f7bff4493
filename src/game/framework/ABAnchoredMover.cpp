/*
 * Moves an element between two anchored positions, A and B, in steps made on system updates. Do
 * starts a delayed move, OnSystemUpdate carries it until the gap is within tolerance, and Force
 * jumps straight to an end; both ways finish through Reach.
 */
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

void ABAnchoredMover::Do(ABState end) {
    const bool toA = end == ABState::AState;
    _isRunning = true;
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    SetHeading(end);
    // The start is the opposite end, wherever the element is now; towards tweens ignore it and
    // step from the current position.
    _startPos = toA ? _destinationB : _initialA;
    _destination = toA ? _initialA : _destinationB;
    _startTime = engine::Time::time + _delay;
    UpdateSystem::StartUpdate(this);
}

void ABAnchoredMover::Force(ABState end) {
    if (!_objToMove.CanWrite()) return;
    _objToMove.set(end == ABState::AState ? _initialA : _destinationB);
    Reach(end, true);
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
    // For towards tweens _movementSpeed is a speed; otherwise it acts as a duration: with 2, one
    // second after the delay gives 0.5.
    const float time = towards ? _movementSpeed * deltaTime
                               : static_cast<float>(engine::Time::time - _startTime) / _movementSpeed;
    const engine::Vector2 from = towards ? _objToMove.get() : _startPos;
    const auto next = TweenExt::DoOperation(_tweenType, from, _destination, time);
    if (!Stepped(next)) return;
    _objToMove.set(*next);
    const engine::Vector2 gap = *next - _destination;
    // Compares squared lengths, so the tolerance has to be a squared distance too.
    if (glm::dot(gap, gap) > _sqrTolerance) return;
    if (const auto end = EndMove()) Reach(*end, false);
}

} // namespace game
