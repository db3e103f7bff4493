/*
 * Ties the shared result screen to game overs caused by a timeout.
 */
#include "game/ui/gameover/TimeoutUI.h"

namespace game {

void TimeoutUI::SubscribeToGameOverCondition() {
    ShowOnGameOver(GameOverReason::Timeout);
}

} // namespace game
