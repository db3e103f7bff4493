/*
 * Runs a match through the states held by _fsm: main menu, preparation, play, a possible revive
 * offer and game over. Awake connects the signals and the state actions, and Start opens the menu;
 * after that the public operations, the match clock and delayed calls change the state. Alongside,
 * it counts the plants gathered by each harvester, requests a save when the application loses
 * focus or pauses, and lowers the quality level when the average frame rate is too low.
 */
#include "game/flow/GameManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "game/field/HarvestResource.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/GameConfig.h"
#include "game/records/Hub.h"

namespace game {
namespace {
// The scene's record; a scene without one plays with the defaults.
const GameConfig& Config() {
    const GameConfig* c = GameConfig::Instance();
    return c ? *c : GameConfig::Defaults();
}
} // namespace

GameManager::GameManager(engine::GameObject& owner) : GameFlow(owner) {
    WantUpdates(kUpdate | kLateUpdate);
}

GameManager::~GameManager() = default;

int GameManager::LevelsCount() {
    GameManager* gm = Instance();
    // The count is 0 until SetupLevelSettings has delivered the settings and the levelsCount
    // service is set.
    if (!gm || !gm->_levelsSettings || !gm->services.levelsCount) return 0;
    return gm->services.levelsCount(gm->_levelsSettings);
}

void GameManager::Awake() {
    // The shipped game logs nothing; --verbose keeps the log on.
    engine::Log::SetEnabled(false);

    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* s) { _levelsSettings = s; }));
    Bind(Hub::ResourceGathered.Subscribe([this](const auto& v) { OnResourceGathered(v.X1, v.X2); }));
    Bind(Hub::HarvesterExploded.Subscribe([this](HarvesterMachine* h) { OnHarvesterExploded(h); }));
    Bind(engine::Dispatcher::EveryUpdate().Subscribe(
        [this](const engine::Unit&) { _savedThisFrame = false; }));
    Bind(engine::Dispatcher::EveryApplicationFocus().Subscribe([this](bool focused) {
        if (!focused) SaveOnLeaving();
    }));
    Bind(engine::Dispatcher::EveryApplicationPause().Subscribe([this](bool paused) {
        if (paused) SaveOnLeaving();
    }));

    Register(*this);

    // The three actions are enter, exit and per-frame update, in that order; a null one does
    // nothing.
    _fsm.Configure(GameState::MainMenu, {[this] { MainMenuEnter(); }, nullptr, nullptr});
    _fsm.Configure(GameState::GamePrepare, {[this] { GamePrepareEnter(); }, nullptr, nullptr});
    _fsm.Configure(GameState::GamePlay,
                   {[this] { GamePlayEnter(); }, [this] { GamePlayExit(); }, [this] { GamePlayUpdate(); }});
    _fsm.Configure(GameState::GameOver, {[this] { GameOverEnter(); }, [this] { GameOverExit(); }, nullptr});
    _fsm.Configure(GameState::Revive, {[this] { ReviveEnter(); }, nullptr, nullptr});
    // The first change has no old state, so listeners are told MainMenu in its place.
    _fsm.OnEntering([this](GameState next, std::optional<GameState> old) {
        if (OnStateEntering) OnStateEntering(next, old.value_or(GameState::MainMenu));
    });
    _fsm.OnChanged([this](GameState next, std::optional<GameState> old) {
        _changeStateSubj.OnNext({next, old.value_or(GameState::MainMenu)});
    });
}

void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    engine::Application::vSyncCount = 0;
    engine::Application::multiTouchEnabled = false;
    ShowMainMenu();
}

void GameManager::Update() {
    _fsm.Update();
}

void GameManager::LateUpdate() {
    _savedThisFrame = false;
    FrameRateWatch();
}

void GameManager::ChangeState(GameState next) {
    _fsm.ChangeState(next);
}

// [operations]

void GameManager::StartGame() {
    ChangeState(GameState::GamePrepare);
    if (_uiLight) _uiLight->SetActive(false);
    if (_ingameLight) _ingameLight->SetActive(true);
}

void GameManager::ShowMainMenu() {
    ChangeState(GameState::MainMenu);
    if (_ingameLight) _ingameLight->SetActive(false);
    if (_uiLight) _uiLight->SetActive(true);
    if (services.removeField) services.removeField();
}

void GameManager::RevivePlayer() {
    // Only an open offer can be taken: a late tap must not restart a match that has ended.
    if (CurrentState() != GameState::Revive) {
        engine::Log::Warning("GameManager:: RevivePlayer called without a revive offer; ignored");
        return;
    }
    // The timeout would otherwise still fire and try to cancel an offer that was taken.
    _reviveTimeout.Dispose();
    HarvesterMachine* player = Player();
    // A player who is missing, or was already revived once, gets a game over instead of a second
    // chance.
    if (!player || !player->m_IsPlayer || player->m_WasRevived) {
        GameOverByCollision();
        return;
    }
    // Raises a short clock but never cuts a long one: with a minimum of 10, for example, 3 seconds
    // left become 10 and 25 stay 25.
    _timer = std::max(_timer, _minimumTimerAfterRevive);
    player->Revive();
    Hub::PlayerRevived.Fire();
    ChangeState(GameState::GamePlay);
}

void GameManager::CancelRevive() {
    if (CurrentState() != GameState::Revive) {
        engine::Log::Warning("GameManager:: CancelRevive called without a revive offer; ignored");
        return;
    }
    // Also reached from the timeout itself when the player doesn't answer; disposing covers the
    // case where the offer is declined earlier.
    _reviveTimeout.Dispose();
    if (HarvesterMachine* player = Player()) player->ExplodeCarts();
    GameOverByCollision();
    Hub::ReviveCancelled.Fire();
}

void GameManager::RegisterHarvester(HarvesterMachine* harvester) {
    // An existing entry keeps its counts, so registering twice is harmless. The entry also lets
    // GameOverEnter hand over an empty map, not null, for a player who gathered nothing.
    if (harvester) _gatheredResources.try_emplace(harvester);
}

void GameManager::ForceTimeout() {
    // The match ends on the next GamePlayUpdate that finds it running, not inside this call.
    _timer = 0;
}

// [state actions]

void GameManager::MainMenuEnter() {
    if (HarvesterMachine* player = Player()) player->transform().SetPosition({0, 100, 0});
    Hub::Cleanup.Fire();
}

void GameManager::GamePrepareEnter() {
    ResetMatchData();
    _timer = Config().RoundTime;
    // Cleared before the signal below, so a harvester registered in response to it keeps its
    // entry.
    _gatheredResources.clear();
    Hub::GamePrepareEntered.Fire();
    After(0.5f, [this] { RunGame(); });
}

void GameManager::RunGame() {
    ChangeState(GameState::GamePlay);
    Hub::GameStarted.Fire();
}

void GameManager::GamePlayEnter() {
    SetMatchRunning(true);
    // GameOverEnter puts the quality level back to 1, so a session already found too slow has to
    // lower it again for each match. Otherwise the frame-rate watch starts afresh, also after a
    // revive.
    if (_isShadowsOff) {
        engine::Application::SetQualityLevel(0, true);
        engine::Application::vSyncCount = 0;
    } else {
        SetFpsWatch(true);
    }
    Hub::GameplayEntered.Fire(GameState::GamePlay);
}

void GameManager::GamePlayUpdate() {
    // After the player explodes the state stays GamePlay until the delayed change. The stopped
    // match freezes the clock meanwhile, so a timeout can't overtake the revive offer or the
    // collision.
    if (!MatchRunning()) return;
    _timer -= engine::Time::deltaTime;
    if (_timer <= 0) GameOverByTimeout();
}

void GameManager::GamePlayExit() {
    SetMatchRunning(false);
    Hub::GameplayExited.Fire();
}

void GameManager::GameOverEnter() {
    SetFpsWatch(false);
    engine::Application::SetQualityLevel(1, true);
    engine::Application::vSyncCount = 0;
    // Points into _gatheredResources, which the next GamePrepareEnter clears, so receivers must
    // not keep it. It stays null without a player or an entry for one.
    const PlantCountMap* plants = nullptr;
    HarvesterMachine* player = Player();
    if (player) {
        auto it = _gatheredResources.find(player);
        if (it != _gatheredResources.end()) plants = &it->second;
    }
    // The result is stored before the signals go out, so their listeners can already read it.
    if (services.setLevelResult) services.setLevelResult(player ? player->HarvestedAmount() : 0.0, plants);
    Hub::CollectedPlantsFinalized.Fire(plants);
    Hub::GameOver.Fire(GameOverData{_gameOverReason});
}

void GameManager::GameOverExit() {
    // The gathered counts and the clock are left alone here; GamePrepareEnter resets those.
    ResetMatchData();
}

void GameManager::ReviveEnter() {
    Hub::ReviveEntered.Fire();
    // A timer left from an earlier offer must not cancel this one.
    _reviveTimeout.Dispose();
    _reviveTimeout = engine::Dispatcher::Timer(Config().Global.ReviveTimeout, [this] { CancelRevive(); });
    Bind(_reviveTimeout);
}

void GameManager::ResetMatchData() {
    if (services.resetSheaves) services.resetSheaves();
    Hub::ResetGameplayData.Fire();
    if (services.clearInMatchDisplay) services.clearInMatchDisplay();
}

void GameManager::GameOverByCollision() {
    // Set before the change of state, because GameOverEnter sends the reason on.
    _gameOverReason = GameOverReason::Collision;
    SetMatchRunning(false);
    ChangeState(GameState::GameOver);
}

void GameManager::GameOverByTimeout() {
    _gameOverReason = GameOverReason::Timeout;
    // The last step usually overshoots: 0.01 left less a frame of 0.016 is -0.006, which is
    // brought back to 0.
    _timer = 0;
    SetMatchRunning(false);
    ChangeState(GameState::GameOver);
}

// [signals]

void GameManager::OnHarvesterExploded(HarvesterMachine* hv) {
    // Only the player's explosion affects the match flow; those of other harvesters are ignored.
    if (!hv || hv != Player()) return;
    SetMatchRunning(false);
    if (services.playHaptic) services.playHaptic(Config().HapticResponse);
    float delay = Config().DeathSettings.ShowReviveScreenAfter;
    // No offer is made when the clock would not have outlasted the wait: with a delay of 2, say,
    // 1.5 seconds left lead straight to game over. The clock is already stopped, so the value
    // compared is the one at the explosion.
    if (!hv->m_IsPlayer || hv->m_WasRevived || _timer <= delay) {
        After(delay, [this] { GameOverByCollision(); });
        return;
    }
    After(delay, [this] { ChangeState(GameState::Revive); });
    Hub::StopAllMachines.Fire();
}

void GameManager::OnResourceGathered(HarvesterMachine* hv, HarvestResource* resource) {
    PlantData* plant = resource ? resource->GetPlantData() : nullptr;
    // Missing entries are created at zero, so an unregistered harvester is counted too. A resource
    // without plant data is counted under the null key.
    _gatheredResources[hv][plant] += 1;
}

// [frame-rate watch]

void GameManager::SetFpsWatch(bool running) {
    // Once the quality has been lowered there is nothing more to measure, so the watch stays off.
    if (_isShadowsOff) {
        _isCheckFPSLimit = false;
        return;
    }
    _fpsIntervalTimeCounter = 0;
    _fpsAverageTimeCounter = 0;
    _fpsIntervalsList.clear();
    // One sample a second over the averaging window, with room to spare.
    _fpsIntervalsList.reserve(static_cast<std::size_t>(std::max(0.0f, averageFpsTime / FPSIntervalTime)) + 2);
    _isCheckFPSLimit = running;
}

void GameManager::FrameRateWatch() {
    if (!_isCheckFPSLimit) return;
    float dt = engine::Time::deltaTime;
    _fpsIntervalTimeCounter += dt;
    _fpsAverageTimeCounter += dt;
    if (_fpsIntervalTimeCounter >= FPSIntervalTime) {
        // A sample is the speed of the single frame that ends the interval, not a count of frames:
        // a delta of 0.02 gives 50. A zero delta is skipped to avoid dividing by zero.
        if (dt > 0) _fpsIntervalsList.push_back(1.0f / dt);
        _fpsIntervalTimeCounter = 0;
    }
    if (_fpsAverageTimeCounter >= averageFpsTime) {
        _fpsAverageTimeCounter = 0;
        if (_fpsIntervalsList.empty()) return;
        float sum = 0;
        for (float f : _fpsIntervalsList) sum += f;
        // Samples of 50, 40 and 30 average 40; with a limit above that the quality drops and the
        // watch ends, otherwise a new window starts empty.
        _lastAverageFps = sum / static_cast<float>(_fpsIntervalsList.size());
        _fpsIntervalsList.clear();
        if (_lastAverageFps < fpsLimit) {
            engine::Application::SetQualityLevel(0, true);
            _isShadowsOff = true;
            engine::Application::vSyncCount = 0;
            _isCheckFPSLimit = false;
        }
    }
}

// Delayed calls run on game time and outlive state changes; only the component's end stops them.
void GameManager::After(float seconds, std::function<void()> action) {
    Bind(engine::Dispatcher::Timer(seconds, std::move(action)));
}

void GameManager::SaveOnLeaving() {
    // Losing focus and pausing can arrive together; the flag turns them into one save until Update
    // or LateUpdate clears it.
    if (_savedThisFrame) return;
    if (services.saveGameData) services.saveGameData();
    _savedThisFrame = true;
}

} // namespace game
