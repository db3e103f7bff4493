#pragma once
// Builds the chosen level's play field for every match and removes it in the menu; keeps the
// player's result of the last game over.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/TraceSummary.h"

namespace engine {
class Prefab;
}

namespace game {

class PlayField;
class LevelData;
class LevelsSettings;

class IngameManager : public engine::Component {
public:
    explicit IngameManager(engine::GameObject& owner);

    static IngameManager* Instance() { return _instance.Get(); }

    // Where a level's world template comes from (the content layer sets it).
    std::function<const engine::Prefab*(const LevelData&)> worldTemplateFor;
    engine::Ref<engine::Transform> playFieldRoot;

    PlayField* GetPlayField() const { return _playField.Get(); }
    const std::string& CurrentLevelId() const { return _currentLevelId; }
    void SetCurrentLevelId(std::string id) { _currentLevelId = std::move(id); }
    float EarnedScore() const { return _earnedScore; }
    const PlantCountMap* EarnedPlants() const { return _hasEarnedPlants ? &_earnedPlants : nullptr; }
    LevelsSettings* Levels() const { return _levelsSettings; }

    void SetLevelResult(float earnedScore, const PlantCountMap* earnedPlants);
    void CreateLevel(const std::string& levelId);
    void CreateLevel(LevelData& level);
    void CreateLevel(int levelIndex);
    void RemoveField();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<IngameManager> _instance;
    engine::Ref<PlayField> _playField;
    std::string _currentLevelId;
    float _earnedScore = -1;
    PlantCountMap _earnedPlants;
    bool _hasEarnedPlants = false;
    LevelsSettings* _levelsSettings = nullptr;
    engine::Disposable _stateSubscription;
};

} // namespace game
