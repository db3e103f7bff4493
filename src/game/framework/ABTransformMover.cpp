/*
 * Decides what follows a mover's step: Arrived compares the remaining distance, and
 * ArriveAtHeading ends the move before ArriveAt sends the signals.
 */
#include "game/framework/ABTransformMover.h"

namespace game {

void ABTransformMover::ArriveAt(ABState end, bool forced) {
    Reach(end, forced);
    OnComplete.Fire();
}

bool ABTransformMover::Arrived(float sqrDistance) {
    if (sqrDistance > _sqrTolerance) {
        OnTween.Fire();
        return false;
    }
    return true;
}

void ABTransformMover::ArriveAtHeading() {
    if (const auto end = EndMove())
        ArriveAt(*end, false);
    else
        OnTween.Fire();
}

} // namespace game
