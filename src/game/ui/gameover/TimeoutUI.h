#pragma once
// The result screen for a game over when the round's time ran out.
#include "game/ui/gameover/GameOverBaseUI.h"

namespace game {

class TimeoutUI : public GameOverBaseUI {
public:
    using GameOverBaseUI::GameOverBaseUI;

protected:
    void SubscribeToGameOverCondition() override;
};

} // namespace game
