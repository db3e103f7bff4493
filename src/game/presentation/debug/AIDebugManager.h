#pragma once
// A test scene's bot workbench: loads a field, spawns and removes bots at the field's spawn points,
// and drops sheaves at random in the field or where the pointer is held.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class AIPlayersManager;
class HarvesterMachine;
class MatchField;
class PlantData;
class SheafManager;

class AIDebugManager : public engine::Component {
public:
    explicit AIDebugManager(engine::GameObject& owner);

    // Authored
    engine::Ref<AIPlayersManager> m_AIManager;
    engine::Ref<MatchField> m_IngameManager;
    engine::Ref<SheafManager> m_SheafManager;
    float m_MinSheafSpawnRadius = 1;
    float m_MaxSheafSpawnRadius = 1;
    float m_SpawnRadius = 1;
    int m_SpawnCount = 1;
    const PlantData* m_SheafType = nullptr;
    // The camera the pointer looks through; without one, holding the pointer drops nothing.
    engine::Ref<engine::Camera> m_Camera;
    // Builds the field with that number (1 is the first); the match coordinator lives above this
    // folder, so the scene that owns it hands this over.
    std::function<void(int level)> createLevel;

    std::vector<engine::Ref<HarvesterMachine>> m_SpawnedAI;
    engine::Bounds m_WorldBounds;

    void LoadLevel(int level);
    // A bot from the roster's pool, reset, placed on a spawn point and running; null when none.
    HarvesterMachine* SpawnAI();
    void KillAI(HarvesterMachine* bot);
    void OnAIDeath(HarvesterMachine* bot);
    void SpawnSheaf(const PlantData* type, int count);
    void SpawnSheaf(const PlantData* type, const engine::Vector3& position, int count, float radius);
    // Starts the spawn routine at `position` unless one is running.
    void SpawnSheaf(const engine::Vector3& position);
    engine::Transform* GetSpawnPoint() const;
    bool SheafSpawnerRunning() const { return _sheafSpawnerRunning; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Disposable m_SheafSpawner;
    bool _sheafSpawnerRunning = false;
    engine::CompositeDisposable _deaths;
};

} // namespace game
