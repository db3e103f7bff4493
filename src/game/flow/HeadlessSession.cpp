#include "game/flow/HeadlessSession.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/field/ResourcesSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/PlayerData.h"
#include "game/records/Hub.h"
#include "game/ui/autopilot/ScreenAutopilot.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/screens/UIManager.h"

namespace game {

HeadlessSession::HeadlessSession(GameManager& manager, Options options)
    : _manager(manager), _options(std::move(options)) {
    _subscriptions.Add(Hub::PlayersAvailable.Subscribe([this](const PlayerDataList* p) { _players = p; }));
    _subscriptions.Add(Hub::HarvesterExploded.Subscribe([this](HarvesterMachine* h) { ++_deaths[h]; }));
    _subscriptions.Add(manager.StateChanged().Subscribe([this](const GameManager::StateChange& change) {
        // Act on the next frame, the way a tap on a button would arrive.
        if (change.newGameState == GameState::MainMenu && !Done()) {
            StartWhenTheMenuIsDone(0);
        } else if (change.newGameState == GameState::GamePrepare) {
            _matchStartTime = engine::Time::time;
            _matchStartFrame = static_cast<long>(engine::Time::frameCount);
        } else if (change.newGameState == GameState::GameOver) {
            // The result screen has recorded the field's best.
            _played = true;
            _summaries.push_back(Summarize());
            if (!Done() && !_options.throughScreens)
                _subscriptions.Add(engine::Dispatcher::Timer(0, [this] { _manager.ShowMainMenu(); }));
        }
    }));
    if (_options.throughScreens) PlayThroughTheMenu();
}

// The screens' autopilot presses play in the menu. A field the command line names is the one the
// menu opens on and the one play starts.
void HeadlessSession::PlayThroughTheMenu() {
    engine::Scene* scene = engine::Scene::Active();
    ScreenAutopilot* pilot = scene ? scene->FindObjectOfType<ScreenAutopilot>() : nullptr;
    if (!pilot) {
        engine::Log::Warning(
            "HeadlessSession:: no screens' autopilot to press play; starting matches directly");
        _options.throughScreens = false;
        return;
    }
    pilot->PlayFromMenu(_options.level.empty() ? std::string() : ChooseLevel());
}

// Starts the next match once the menu has counted the last one's plants (and opened the next field
// when they complete it): a frame later at the earliest, the way a tap on play would arrive.
void HeadlessSession::StartWhenTheMenuIsDone(double waited) {
    _menuWait.Dispose();
    _menuWait = engine::Dispatcher::Timer(0, [this, waited] {
        if (_manager.CurrentState() != GameState::MainMenu || Done()) return;
        if (MenuBusy() && waited <= kMostMenuWait) {
            StartWhenTheMenuIsDone(waited + engine::Time::deltaTime);
            return;
        }
        if (waited > kMostMenuWait)
            engine::Log::Warningf("HeadlessSession:: the main menu was still busy after {} s; playing on",
                                  kMostMenuWait);
        if (_options.throughScreens) {
            // The autopilot's press on play starts the next match.
            if (_played) Save();
            return;
        }
        BackInTheMenu();
        _manager.StartGame();
    });
}

bool HeadlessSession::MenuBusy() {
    UIManager* screens = UIManager::Instance();
    auto* menu = screens ? dynamic_cast<MainMenuUI*>(screens->TopScreen()) : nullptr;
    return menu && menu->InputBlocked();
}

// Back in the menu, which has counted the plants: save, and put the chosen field up for the next match.
void HeadlessSession::BackInTheMenu() {
    if (_played) Save();
    if (IngameManager* ingame = IngameManager::Instance()) ingame->SetCurrentLevelId(ChooseLevel());
}

engine::PrefsResult HeadlessSession::Save() {
    engine::PrefsResult result = GameData::Save();
    if (_played && !_summaries.empty()) _summaries.back().saved = result.Ok();
    _played = false;
    return result;
}

std::string HeadlessSession::ChooseLevel() const {
    LevelsSettings* levels = _options.levels;
    if (!levels || levels->LevelsCount() == 0) return _options.level;
    // Asked for a field: empty when the catalogue does not have it.
    if (!_options.level.empty()) return levels->FindLevelId(_options.level);
    const std::string& last = GameData::LastOpenLevel();
    if (!last.empty() && levels->GetLevelData(last)) return last;
    return levels->GetLevelDataAt(1)->LevelId;
}

HeadlessSession::~HeadlessSession() {
    _menuWait.Dispose();
    _subscriptions.Dispose();
}

HeadlessSession::MatchSummary HeadlessSession::Summarize() {
    MatchSummary s;
    s.result = _manager.LastGameOverReason();
    s.roundTime = _manager.RoundTime();
    s.gameSeconds = engine::Time::time - _matchStartTime;
    s.frames = static_cast<long>(engine::Time::frameCount) - _matchStartFrame;
    if (IngameManager* ingame = IngameManager::Instance()) s.level = ingame->CurrentLevelId();
    s.fieldTotal = ResourcesSystem::TotalPlantCost();
    if (_players)
        for (PlayerData* p : *_players) {
            HarvesterMachine* h = p ? p->Machine.Get() : nullptr;
            if (!h) continue;
            auto d = _deaths.find(h);
            s.players.push_back({p->Name, !h->m_IsPlayer, h->HarvestedAmount(), h->TrailLength(),
                                 h->TotalKills, d == _deaths.end() ? 0 : d->second, h->HarvesterLevel()});
        }
    // Best first, the player before bots on a tie, then by name, so the line reads the same every run.
    std::sort(s.players.begin(), s.players.end(), [](const PlayerSummary& a, const PlayerSummary& b) {
        if (a.harvested != b.harvested) return a.harvested > b.harvested;
        if (a.bot != b.bot) return !a.bot;
        return a.name < b.name;
    });
    _deaths.clear();
    return s;
}

std::string HeadlessSession::ToJson(const MatchSummary& s) {
    nlohmann::json players = nlohmann::json::array();
    for (const PlayerSummary& p : s.players)
        players.push_back({{"name", p.name},
                           {"bot", p.bot},
                           {"harvested", p.harvested},
                           {"trucks", p.trucks},
                           {"kills", p.kills},
                           {"deaths", p.deaths},
                           {"level", p.level}});
    // The reason a match ended is its result; both keys are kept for readers of either.
    return fmt::format("{{\"result\": \"{}\", \"reason\": \"{}\", \"roundTime\": {:g}, \"gameSeconds\": "
                       "{:.3f}, \"frames\": {}, \"level\": {}, \"fieldTotal\": {}, \"saved\": {}, "
                       "\"players\": {}}}",
                       ToString(s.result), ToString(s.result), s.roundTime, s.gameSeconds, s.frames,
                       nlohmann::json(s.level).dump(), s.fieldTotal, s.saved, players.dump());
}

} // namespace game
