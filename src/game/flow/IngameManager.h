#pragma once
// Builds the chosen level's play field for every match and removes it in the menu; keeps the
// player's result of the last game over.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/framework/TraceSummary.h"
#include "game/records/MatchField.h"

namespace engine {
class Prefab;
}

namespace game {

class PlayField;
class LevelData;
class LevelsSettings;

class IngameManager : public MatchField {
public:
    explicit IngameManager(engine::GameObject& owner);

    // The match coordinator is the one match field there is.
    static IngameManager* Instance() { return static_cast<IngameManager*>(MatchField::Instance()); }

    // Where a level's world template comes from (the content layer sets it).
    std::function<const engine::Prefab*(const LevelData&)> worldTemplateFor;
    engine::Ref<engine::Transform> playFieldRoot;

    PlayField* GetPlayField() const override { return _playField.Get(); }
    const std::string& CurrentLevelId() const override { return _currentLevelId; }
    void SetCurrentLevelId(std::string id) { _currentLevelId = std::move(id); }
    float EarnedScore() const override { return _earnedScore; }
    const PlantCountMap* EarnedPlants() const override { return _hasEarnedPlants ? &_earnedPlants : nullptr; }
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
    engine::Ref<PlayField> _playField;
    std::string _currentLevelId;
    float _earnedScore = -1;
    PlantCountMap _earnedPlants;
    bool _hasEarnedPlants = false;
    LevelsSettings* _levelsSettings = nullptr;
    engine::Disposable _stateSubscription;
};

} // namespace game
