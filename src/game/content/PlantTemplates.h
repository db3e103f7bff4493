#pragma once
// The templates of the plant kinds, registered in the TemplateRegistry under the names each kind's
// record gives: the ready-made tile, one template per plant template, the sheaf and the truck's
// cargo prop. Tiles are baked once from the kind's settings with a generator seeded by the kind's
// id, so every copy of a kind's tile is the same and its worth is known up front.
//
// A tile carries its plants as a baked layout that the field keeps as packed records (a trigger
// sphere each on the "Plant" layer, drawn by the field's instanced batches). A plant template, for
// the authoring tools: HarvestResource, a trigger sphere on the static grid ("Plant" layer, tag
// Harvestable) and a PlantVisual. A sheaf: HarvestResource + Sheaf, a
// box collider and a body ("Sheaf" layer, tag Sheaf). A cargo prop: Prop with one renderer.
#include <memory>
#include <string_view>
#include <vector>

#include "game/content/PlantTileSettings.h"

namespace engine {
class GameObject;
}

namespace game {

class HarvestParticles;
class PlantData;

class PlantTemplates {
public:
    static constexpr std::string_view kTilesPath = "levels/worlds/plant_tiles.json";

    // The game's layers (GameLayers): plants, sheaves, walls and the ground each have their own.
    // Safe to call more than once.
    static void DefineLayers();
    static int PlantLayer();
    static int SheafLayer();
    static int WallLayer();
    static int GroundLayer();

    // Loud: the tile file is read with engine::AssetError on a bad entry, and a kind without plant
    // templates stops registration with a message naming it.
    // A positive plantsPerTileSide gives every tile that many plants a side instead of its authored
    // count (benchmarks fill the same field thinly and densely).
    static void RegisterAll(const std::vector<std::shared_ptr<PlantData>>& kinds,
                            std::string_view tilesPath = kTilesPath, int plantsPerTileSide = 0);
    static void Register(PlantData& kind, const PlantTileSettings& tile);

    // One gathered plant adds PlantCost / AmountPerTruck trucks at once; a kind worth more than
    // kMostTrucksAPlant trucks a plant is a typing slip that would bury the field in trucks, and
    // stops start-up naming the kind's file. An amount of 0 or less adds no trucks and passes.
    static constexpr std::int64_t kMostTrucksAPlant = 16;
    static void CheckTruckLoads(const std::vector<std::shared_ptr<PlantData>>& kinds,
                                std::int64_t amountPerTruck);

    // A harvester's gathering bursts: one emitter per kind in the kind's colours, as children of
    // `harvester`, and the HarvestParticles that fires them (its root: the harvester).
    static HarvestParticles& AddHarvestParticles(engine::GameObject& harvester,
                                                 const std::vector<std::shared_ptr<PlantData>>& kinds);

    // The tile file: one entry per kind, and the defaults for kinds it does not list. Every entry
    // must name one of `kinds`, once.
    static std::vector<PlantTileSettings> LoadTiles(std::string_view path,
                                                    const std::vector<std::shared_ptr<PlantData>>& kinds,
                                                    PlantTileSettings& defaults);
    static std::vector<PlantTileSettings> ParseTiles(std::string_view text, std::string_view file,
                                                     const std::vector<std::shared_ptr<PlantData>>& kinds,
                                                     PlantTileSettings& defaults);
};

} // namespace game
