/*
 * Ties the shared result screen to game overs caused by a collision.
 */
#include "game/ui/gameover/GameOverUI.h"

namespace game {

void GameOverUI::SubscribeToGameOverCondition() {
    ShowOnGameOver(GameOverReason::Collision);
}

} // namespace game
