#include "game/framework/ABMover.h"

#include "engine/core/Log.h"
#include "game/framework/TweenExt.h"

namespace game {

ABState ABMover::NextState() const {
    engine::Log::Error("ABMover:: NextState is not implemented");
    return _nextState;
}

void ABMover::Do(ABState end) {
    _destination = end == ABState::AState ? _pointA : _pointB;
    SetHeading(end);
    _isRunning = true;
    UpdateSystem::StartUpdate(this);
    OnStarted.Fire();
}

void ABMover::Force(ABState end) {
    // A signals first and whether or not anything moves; B only once the object is there.
    if (end == ABState::AState) {
        ArriveAt(ABState::AState, true);
        if (_objToMove && _pointA) _objToMove->SetPosition(_pointA->position());
        return;
    }
    if (!_objToMove || !_pointB) return;
    _objToMove->SetPosition(_pointB->position());
    ArriveAt(ABState::BState, true);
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
    if (!Stepped(next)) return;
    _objToMove->SetPosition(*next);
    if (Arrived(engine::math::SqrMagnitude(*next - target))) ArriveAtHeading();
}

} // namespace game
