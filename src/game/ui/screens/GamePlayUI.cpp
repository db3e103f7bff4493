/*
 * Feeds the in-match display from GameFlow: the clock gets RoundTime and the gauge gets the
 * player's HarvestedAmount. GameplayEntered and GameplayExited switch the feeding on and off, so
 * showing the screen by itself only presets the clock to a full round, taken from the defaults
 * when there is no GameConfig.
 */
#include "game/ui/screens/GamePlayUI.h"

#include "game/harvester/HarvesterMachine.h"
#include "game/records/GameConfig.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/hud/GameTimerUI.h"
#include "game/ui/osd/PlayerOSDUI.h"

namespace game {

void GamePlayUI::OnCreated() {
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { SetRunning(true); }));
    Bind(Hub::GameplayExited.Subscribe([this](const engine::Unit&) { SetRunning(false); }));
}

void GamePlayUI::OnShowBegin() {
    const GameConfig* config = GameConfig::Instance();
    const float roundTime = config ? config->RoundTime : GameConfig::Defaults().RoundTime;
    if (!timer) return;
    timer->SetTimer(roundTime);
    timer->UpdateTime(roundTime);
}

void GamePlayUI::SetRunning(bool running) {
    _matchRunning = running;
    if (!running) return;
    if (PlayerOSDUI* best = m_BestScore.Get()) {
        best->SetColor(SkinSystem::PlayerColor());
        best->SetLimits(0, 100);
    }
}

void GamePlayUI::Update() {
    GameFlow* flow = GameFlow::Instance();
    if (!_matchRunning || !flow) return;
    if (timer) timer->UpdateTime(flow->RoundTime());
    PlayerOSDUI* best = m_BestScore.Get();
    // The player is fetched anew each frame; while there is none, the gauge keeps its last
    // progress.
    if (const HarvesterMachine* player = flow->Player(); best && player)
        best->SetProgress(static_cast<float>(player->HarvestedAmount()));
}

} // namespace game
