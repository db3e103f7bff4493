#pragma once
// The flow of the game: main menu, the short preparation, the match with its round timer, the
// revive offer and game over. Publishes every state change, fires the flow signals, counts the
// plants each harvester gathers, watches the frame rate and saves when the application leaves.
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/fsm/StateMachine.h"
#include "engine/reactive/Subject.h"
#include "game/framework/TraceSummary.h"
#include "game/records/GameFlow.h"
#include "game/records/GameState.h"
#include "game/records/VibroTypes.h"

namespace game {

class HarvesterMachine;

class GameManager : public GameFlow {
public:
    using StateChange = game::StateChange;

    // What the flow calls on systems that live elsewhere; each is set by the scene that owns the
    // system and left empty where the system does not exist (a test scene, a headless tool).
    struct Services {
        std::function<void()> saveGameData;
        std::function<void()> resetSheaves;
        std::function<void()> clearInMatchDisplay;
        std::function<void(double harvested, const PlantCountMap* plants)> setLevelResult;
        std::function<void()> removeField;
        std::function<void(VibroTypes)> playHaptic;
        std::function<int(const LevelsSettings*)> levelsCount;
    };

    explicit GameManager(engine::GameObject& owner);
    ~GameManager() override;

    // The game manager is the one flow there is.
    static GameManager* Instance() { return static_cast<GameManager*>(GameFlow::Instance()); }
    static int LevelsCount();
    LevelsSettings* Levels() const { return _levelsSettings; }

    engine::IObservable<StateChange>& StateChanged() override { return _changeStateSubj; }
    // Told when a new state becomes current, before its enter action (the trace uses it).
    std::function<void(GameState newState, GameState oldState)> OnStateEntering;

    float RoundTime() const override { return _timer; }
    HarvesterMachine* Player() const override { return playerMachine.Get(); }
    GameState CurrentState() const override { return _fsm.HasState() ? _fsm.State() : GameState::MainMenu; }
    GameOverReason LastGameOverReason() const override { return _gameOverReason; }
    bool IsShadowsOff() const { return _isShadowsOff; }
    float LastAverageFps() const { return _lastAverageFps; }
    const std::unordered_map<HarvesterMachine*, PlantCountMap>& GatheredResources() const {
        return _gatheredResources;
    }

    void StartGame();
    void ShowMainMenu() override;
    void RevivePlayer() override;
    void CancelRevive() override;
    void RegisterHarvester(HarvesterMachine* harvester) override;
    void ForceTimeout() override;

    // Authored
    engine::Ref<HarvesterMachine> playerMachine;
    engine::Ref<engine::GameObject> _ingameLight;
    engine::Ref<engine::GameObject> _uiLight;
    float _minimumTimerAfterRevive = 10;
    float averageFpsTime = 20;
    float fpsLimit = 15;
    static constexpr float FPSIntervalTime = 1.0f;
    Services services;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ChangeState(GameState next);
    void RunGame();
    void ResetMatchData();
    void GameOverByCollision();
    void GameOverByTimeout();
    void OnHarvesterExploded(HarvesterMachine* hv);
    void OnResourceGathered(HarvesterMachine* hv, HarvestResource* resource);
    void SetFpsWatch(bool running);
    void FrameRateWatch();
    void SaveOnLeaving();
    void After(float seconds, std::function<void()> action);

    void MainMenuEnter();
    void GamePrepareEnter();
    void GamePlayEnter();
    void GamePlayUpdate();
    void GamePlayExit();
    void GameOverEnter();
    void GameOverExit();
    void ReviveEnter();

    std::unordered_map<HarvesterMachine*, PlantCountMap> _gatheredResources;
    engine::Disposable _reviveTimeout;
    engine::StateMachine<GameState> _fsm;
    engine::Subject<StateChange> _changeStateSubj;
    float _timer = 0;
    bool _isCheckFPSLimit = false;
    bool _isShadowsOff = false;
    std::vector<float> _fpsIntervalsList;
    float _lastAverageFps = 0;
    float _fpsAverageTimeCounter = 0;
    float _fpsIntervalTimeCounter = 0;
    bool _savedThisFrame = false;
    LevelsSettings* _levelsSettings = nullptr;
    GameOverReason _gameOverReason = GameOverReason::Undefined;
};

} // namespace game
