/*
 * Fills a field by handing its groups of plant places to plant kinds: kinds listed by the level
 * come first, each given a randomly drawn group, and the groups left over get kinds drawn by
 * LevelsSettings. FillGroup turns a kind into its tile template, and FillGroupWithPlantTile copies
 * that template under each place's node, adding the tile's worth to ResourcesSystem and its plants
 * to the placed count. A fill starts by resetting the kinds and the count, and ends by firing
 * Hub::SpawnedPlants. The bounds queries are separate from filling and pass straight to
 * BoundsManager, with a fallback when the field has none.
 */
#include "game/field/PlayField.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/field/BoundsManager.h"
#include "game/field/PlantsTile.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/TemplateRegistry.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/records/MatchField.h"
#include "game/records/PlantData.h"

namespace game {

void PlayField::GenerateField(LevelsSettings& levelsSettings) {
    MatchField* ingame = MatchField::Instance();
    if (!ingame) engine::Log::Error("PlayField:: no IngameManager to say which level to fill");
    // Without a MatchField the id is empty and the fill still runs, so the lists are reset and
    // Hub::SpawnedPlants fires as usual.
    GenerateField(levelsSettings, ingame ? ingame->CurrentLevelId() : std::string());
}

void PlayField::GenerateField(LevelsSettings& levelsSettings, const std::string& levelId) {
    SetupPlants(levelsSettings, levelId);
    LevelData* level = levelsSettings.GetLevelData(levelId);
    // An unknown level leaves no bots, rather than the count from an earlier fill.
    _aiCount = level ? level->botsCount : 0;
}

// Buffer holds pointers into groupsPlantsSpawnDots, so that vector must not be resized while a
// fill is running.
void PlayField::SetupPlants(LevelsSettings& levelsSettings, const std::string& levelId) {
    Buffer.clear();
    for (const auto& group : groupsPlantsSpawnDots) Buffer.push_back(&group);
    _spawnedPlants.clear();
    _placedPlants = 0;
    LevelData* level = levelsSettings.GetLevelData(levelId);
    if (!level) {
        engine::Log::Error(fmt::format("PlayField:: ({}) no level \"{}\" to fill the field for",
                                       gameObject().name(), levelId));
    } else {
        // Every listed kind owns at least one group.
        for (const auto& entry : level->levelPlants) {
            if (Buffer.empty()) {
                engine::Log::Error(fmt::format(
                    "PlayField:: ({}) level \"{}\" lists more plant kinds than the field has groups",
                    gameObject().name(), levelId));
                break;
            }
            // k is used directly as an index, so this relies on Range leaving out its upper bound:
            // with three groups left it must give 0, 1 or 2.
            int k = engine::Random::Range(0, static_cast<int>(Buffer.size()));
            if (FillGroup(entry.PlantData, *Buffer[static_cast<std::size_t>(k)])) AddSpawned(entry.PlantData);
            // The group is used up even if FillGroup failed, so a kind without a tile template
            // leaves its group bare instead of letting a random kind take it below.
            Buffer.erase(Buffer.begin() + k);
        }
        // With five groups and two listed kinds, three groups reach this loop. Each draws for
        // itself, so a kind may fill several groups.
        for (const GroupPlantsSpawnDots* group : Buffer) {
            PlantData* kind = levelsSettings.GetLevelRandomPlant(levelId);
            if (FillGroup(kind, *group)) AddSpawned(kind);
        }
    }
    Buffer.clear(); // holds no pointers into a field that may go away
    // Fires for an unknown level too, with an empty list. Listeners get a pointer to this field's
    // own vector, which the next fill clears and refills.
    Hub::SpawnedPlants.Fire(&_spawnedPlants);
}

// False means the group got no tiles, and the caller then leaves the kind out of the spawned list.
// A true result says that a template was found, not that each place received a copy.
bool PlayField::FillGroup(PlantData* kind, const GroupPlantsSpawnDots& group) {
    if (!kind) {
        engine::Log::Error(
            fmt::format("PlayField:: ({}) a group was given no plant kind", gameObject().name()));
        return false;
    }
    const engine::Prefab* tile = TemplateRegistry::Find(kind->PlantTileTemplate());
    if (!tile) {
        engine::Log::Error(fmt::format("PlayField:: ({}) no tile template \"{}\" for {}", gameObject().name(),
                                       kind->PlantTileTemplate(), kind->Id()));
        return false;
    }
    FillGroupWithPlantTile(*tile, group.spawnDots);
    return true;
}

void PlayField::AddSpawned(PlantData* kind) {
    // Several groups can grow the same kind; the search keeps one entry per kind, in the order of
    // first use.
    if (std::find(_spawnedPlants.begin(), _spawnedPlants.end(), kind) == _spawnedPlants.end())
        _spawnedPlants.push_back(kind);
}

void PlayField::FillGroupWithPlantTile(const engine::Prefab& tileTemplate,
                                       const std::vector<PlantsSpawnDot>& places) {
    engine::Scene& scene = gameObject().scene();
    for (const auto& place : places) {
        engine::Transform* dot = place.spawnDot.Get();
        if (!dot) {
            engine::Log::Warning(
                fmt::format("PlayField:: ({}) a plant place has no node", gameObject().name()));
            continue;
        }
        // The tile's grid colliders read their placement once, when enabled: keep the tile
        // switched off until it stands where it belongs.
        engine::GameObject& dotObject = dot->gameObject();
        // Remembered so that a place whose node was already switched off stays off after its tile
        // is added.
        const bool wasActive = dotObject.activeSelf();
        if (wasActive) dotObject.SetActive(false);
        // The copy becomes a child of the dot, so its position comes from the dot, while its scale
        // and yaw are set outright below.
        engine::GameObject& copy = scene.Instantiate(tileTemplate, dot, false);
        copy.transform().SetLocalScale(engine::Vector3(1));
        copy.transform().SetLocalRotation(engine::math::AngleAxis(place.angle, engine::math::Up));
        if (wasActive) dotObject.SetActive(true);
        if (auto* tile = copy.GetComponent<PlantsTile>()) {
            ResourcesSystem::TrackCost(tile->TotalPlantCost());
            // Negative counts are raised to 0 before the cast, since they would turn into huge
            // unsigned numbers. A 10 by 10 tile adds 100.
            _placedPlants += static_cast<std::size_t>(std::max(0, tile->plantsCountX)) *
                             static_cast<std::size_t>(std::max(0, tile->plantsCountZ));
        } else {
            engine::Log::Error(fmt::format("PlayField:: ({}) tile template \"{}\" has no PlantsTile",
                                           gameObject().name(), tileTemplate.name()));
        }
    }
}

bool PlayField::CheckPointInBounds(const engine::Vector3& position, float radius, engine::Vector3& fixedPos) {
    BoundsManager* bounds = m_Bounds.Get();
    return bounds ? bounds->CheckPointInBounds(position, radius, fixedPos) : true;
}

void PlayField::CheckWalls(CloseWalls& walls, const engine::Vector3& position, const engine::Vector3& forward,
                           float radius) {
    (void)forward;
    // The walls are cleared when there are no bounds, so a caller reusing its CloseWalls does not
    // act on walls from an earlier query.
    if (BoundsManager* bounds = m_Bounds.Get())
        bounds->GetNearestWalls(walls, position, radius);
    else
        walls.Clear();
}

engine::Bounds PlayField::GetWorldBounds() {
    BoundsManager* bounds = m_Bounds.Get();
    return bounds ? bounds->GetOuterWalls() : engine::Bounds{};
}

} // namespace game
