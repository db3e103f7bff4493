#pragma once
// The in-match screen: hosts the round's clock and feeds it the time left while the match runs.
#include "engine/core/Object.h"
#include "game/ui/screens/WindowUI.h"

namespace game {

class GameTimerUI;
class PlayerOSDUI;

class GamePlayUI : public WindowUI {
public:
    explicit GamePlayUI(engine::GameObject& owner) : WindowUI(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<GameTimerUI> timer;
    // The player's share of the field, from 0 to 100, in the player's colour.
    engine::Ref<PlayerOSDUI> m_BestScore;

    EScreenType ScreenType() const override { return EScreenType::GamePlayHUD; }
    bool MatchRunning() const { return _matchRunning; }

    void Update() override;

protected:
    void OnCreated() override;
    void OnShowBegin() override;

private:
    void SetRunning(bool running);
    bool _matchRunning = false;
};

} // namespace game
