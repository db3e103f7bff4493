#pragma once
// The result screen for a game over when the match ended in a crash.
#include "game/ui/gameover/GameOverBaseUI.h"

namespace game {

class GameOverUI : public GameOverBaseUI {
public:
    using GameOverBaseUI::GameOverBaseUI;

protected:
    void SubscribeToGameOverCondition() override;
};

} // namespace game
