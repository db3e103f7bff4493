/*
 * Keeps the run-time state the tweeners share: heading, running flag, current end and membership
 * of the frame update.
 */
#include "game/framework/ABTweenerBase.h"

namespace game {

void ABTweenerBase::Stop() {
    _aDest = false;
    _bDest = false;
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
}

void ABTweenerBase::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void ABTweenerBase::Reach(ABState end, bool forced) {
    // Recorded before the signal, so a handler that reads CurrentState sees the new end.
    _currentState = end;
    (end == ABState::AState ? OnAReached : OnBReached).Fire(forced);
}

void ABTweenerBase::SetHeading(ABState end) {
    _aDest = end == ABState::AState;
    _bDest = !_aDest;
}

// Leaves the heading set, unlike Stop.
std::optional<ABState> ABTweenerBase::EndMove() {
    _isRunning = false;
    UpdateSystem::StopUpdate(this);
    if (_aDest) return ABState::AState;
    if (_bDest) return ABState::BState;
    return std::nullopt;
}

} // namespace game
