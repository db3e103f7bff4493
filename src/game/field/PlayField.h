#pragma once
// The root of a level's world: fills its plant groups with tiles of the level's plant kinds, tells
// the game which kinds grew, reports every tile's worth to the field total, and forwards the
// harvesters' bounds queries to the field's BoundsManager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/field/CloseWalls.h"
#include "game/field/GroupPlantsSpawnDots.h"

namespace engine {
class Prefab;
}

namespace game {

class BoundsManager;
class LevelsSettings;
class PlantData;

class PlayField : public engine::Component {
public:
    explicit PlayField(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::vector<GroupPlantsSpawnDots> groupsPlantsSpawnDots;
    std::vector<engine::Ref<engine::Transform>> harvesterSpawnDots;
    engine::Ref<BoundsManager> m_Bounds;

    // Fills the field for IngameManager's current level and takes the level's bot count.
    void GenerateField(LevelsSettings& levelsSettings);
    // The same for a level id given outright (tools and tests that run without an IngameManager).
    void GenerateField(LevelsSettings& levelsSettings, const std::string& levelId);

    const std::vector<engine::Ref<engine::Transform>>& HarvesterSpawnDots() const {
        return harvesterSpawnDots;
    }
    int AICount() const { return _aiCount; }
    // The kinds the last fill put on the field, each once (what Hub::SpawnedPlants carried).
    const std::vector<PlantData*>& SpawnedPlants() const { return _spawnedPlants; }
    // Plants in the tiles placed by the last fill.
    std::size_t PlacedPlants() const { return _placedPlants; }

    // BoundsManager::CheckPointInBounds; true (and `fixedPos` untouched) when the field has no bounds.
    bool CheckPointInBounds(const engine::Vector3& position, float radius, engine::Vector3& fixedPos);
    // BoundsManager::GetNearestWalls; `forward` is not used. Clears `walls` when there are no bounds.
    void CheckWalls(CloseWalls& walls, const engine::Vector3& position, const engine::Vector3& forward,
                    float radius);
    // The outer walls' box (for the debug tools); all zeros without bounds.
    engine::Bounds GetWorldBounds();

    void SetupPlants(LevelsSettings& levelsSettings, const std::string& levelId);
    // One copy of `tileTemplate` per place, each adding its tile's worth to the field total.
    void FillGroupWithPlantTile(const engine::Prefab& tileTemplate,
                                const std::vector<PlantsSpawnDot>& places);

private:
    bool FillGroup(PlantData* kind, const GroupPlantsSpawnDots& group);
    void AddSpawned(PlantData* kind);

    // One scratch list shared by every play field: the groups not yet filled.
    static inline std::vector<const GroupPlantsSpawnDots*> Buffer;
    std::vector<PlantData*> _spawnedPlants;
    std::size_t _placedPlants = 0; // plants in the tiles placed by the last fill
    int _aiCount = 0;
};

} // namespace game
