/*
 * Puts a level's play field into the scene when a match is being prepared, and holds the player's
 * last result until the next preparation. The level settings arrive through a Hub signal, the
 * match states through GameManager. GamePrepare leads from the id overload of CreateLevel to the
 * LevelData overload, which instantiates the world and has its PlayField generate itself.
 */
#include "game/flow/IngameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/ui/screens/UIManager.h"

namespace game {

IngameManager::IngameManager(engine::GameObject& owner) : MatchField(owner) {}

void IngameManager::Awake() {
    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* s) { _levelsSettings = s; }));
    Register(*this);
}

void IngameManager::Start() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Ended in OnDestroy: the manager may outlive this component.
    _stateSubscription = gm->StateChanged().Subscribe([this](const GameManager::StateChange& change) {
        if (change.newGameState == GameState::GamePrepare) {
            // A negative score means there is no result yet; MatchCollector::RecordBest skips it.
            _earnedScore = -1;
            _earnedPlants.clear();
            _hasEarnedPlants = false;
            CreateLevel(_currentLevelId);
        } else if (change.newGameState == GameState::GamePlay) {
            UIManager::HideLoadingScreen();
        }
    });
}

void IngameManager::OnDestroy() {
    _stateSubscription.Dispose();
}

// Copies the plants, so the caller's map need not outlive the call; null is remembered apart from
// an empty map.
void IngameManager::SetLevelResult(float earnedScore, const PlantCountMap* earnedPlants) {
    _earnedScore = earnedScore;
    _hasEarnedPlants = earnedPlants != nullptr;
    _earnedPlants = earnedPlants ? *earnedPlants : PlantCountMap{};
}

void IngameManager::CreateLevel(const std::string& levelId) {
    LevelData* level = _levelsSettings ? _levelsSettings->GetLevelData(levelId) : nullptr;
    // Only an empty id falls back to the first level; an unknown id is logged and builds nothing.
    if (!level && _levelsSettings && _levelsSettings->LevelsCount() > 0 && levelId.empty())
        level = _levelsSettings->GetLevelDataAt(1);
    if (!level) {
        engine::Log::Errorf("IngameManager:: No level \"{}\" in the catalogue", levelId);
        return;
    }
    CreateLevel(*level);
}

void IngameManager::CreateLevel(LevelData& level) {
    // Set before the world lookup, so after the fallback the id names the level chosen instead of
    // staying empty.
    _currentLevelId = level.LevelId;
    const engine::Prefab* world = worldTemplateFor ? worldTemplateFor(level) : nullptr;
    if (!world) {
        engine::Log::Errorf("IngameManager:: Level \"{}\" has no world", _currentLevelId);
        return;
    }
    engine::GameObject& copy = gameObject().scene().Instantiate(*world, playFieldRoot.Get(), false);
    if (auto* field = copy.GetComponent<PlayField>()) {
        copy.transform().SetLocalScale({1, 1, 1});
        _playField = field;
        if (_levelsSettings) field->GenerateField(*_levelsSettings);
    }
}

void IngameManager::CreateLevel(int levelIndex) {
    // The other overloads leave a standing field alone; only this one clears it first.
    RemoveField();
    if (!_levelsSettings) return;
    // The catalogue counts from 1, so index 0 asks for level 1.
    if (LevelData* level = _levelsSettings->GetLevelDataAt(levelIndex + 1)) CreateLevel(*level);
}

void IngameManager::RemoveField() {
    if (!_playField) return;
    gameObject().scene().Destroy(_playField->gameObject());
    _playField = nullptr;
}

} // namespace game
