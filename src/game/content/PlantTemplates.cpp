/*
 * Turns plant kinds and their tile settings into templates that the field can create objects from.
 * RegisterAll defines the layers, reads the tile file and calls Register for each kind, which adds
 * the plant, tile, sheaf and cargo templates in that order, since the tile needs the plants'
 * meshes. Meshes and the tile's plant layout are worked out once at registration and shared by the
 * objects made later. The plant, tile and sheaf templates keep a bare pointer to their PlantData,
 * so the kinds must outlive them. CheckTruckLoads and AddHarvestParticles are separate steps that
 * work on the same list of kinds.
 */
#include "game/content/PlantTemplates.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/PlantMeshes.h"
#include "game/field/HarvestParticles.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlantPlacement.h"
#include "game/field/PlantVisual.h"
#include "game/field/PlantsTile.h"
#include "game/field/Prop.h"
#include "game/field/Sheaf.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/CRandom.h"
#include "game/records/Constants.h"
#include "game/records/GameLayers.h"
#include "game/records/JsonAssetReader.h"
#include "game/records/PlantData.h"
#include "game/records/PlantDataLoader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "PlantTemplates";

// FNV-1a: a seed that follows the kind's id, not the order kinds are loaded in.
int SeedOf(const std::string& id) {
    std::uint32_t h = 2166136261u;
    // The cast to an unsigned byte matters where char is signed: a byte above 127 would otherwise
    // sign-extend and change the upper bits too. The multiplication is meant to wrap at 32 bits.
    for (char c : id) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Dropping the top bit keeps the seed from being negative as an int. Any change to this hash
    // rearranges the plants in the tiles.
    return static_cast<int>(h & 0x7FFFFFFFu);
}

// Reads on top of whatever t already holds, then checks the result, so values that came from the
// defaults are checked as well.
void ReadTile(JsonAssetReader& r, PlantTileSettings& t) {
    r.Read("sizeX", t.sizeX);
    r.Read("sizeZ", t.sizeZ);
    r.Read("plantsCountX", t.plantsCountX);
    r.Read("plantsCountZ", t.plantsCountZ);
    r.Read("delta", t.delta);
    r.Read("plantRadius", t.plantRadius);
    if (t.sizeX <= 0) r.Fail("sizeX", "must be above 0");
    if (t.sizeZ <= 0) r.Fail("sizeZ", "must be above 0");
    if (t.plantsCountX < 1) r.Fail("plantsCountX", "a tile needs at least one plant along X");
    if (t.plantsCountZ < 1) r.Fail("plantsCountZ", "a tile needs at least one plant along Z");
    // Every plant place grows a whole tile: the game's own tiles hold 9 to 16 plants.
    constexpr int kMaxPlantsAlong = 16;
    // At 16 along each side a tile holds at most 256 plants.
    r.CheckAtMost("plantsCountX", t.plantsCountX, kMaxPlantsAlong, "plantsCountX");
    r.CheckAtMost("plantsCountZ", t.plantsCountZ, kMaxPlantsAlong, "plantsCountZ");
    if (t.delta < 0) r.Fail("delta", "must not be negative");
    if (t.plantRadius <= 0) r.Fail("plantRadius", "must be above 0");
}

// The result refers to scratch, so it lasts only as long as that string and until the next call
// with it. A kind with an empty name is reported under its id.
const std::string& KindFile(const PlantData& kind, std::string& scratch) {
    scratch =
        fmt::format("{}/{}.json", PlantDataLoader::kDirectory, kind.name().empty() ? kind.Id() : kind.name());
    return scratch;
}

// A plant object, for the authoring tools and for tiles that GenerateTile fills; the field's own
// tiles keep their plants as records. Returns the plant's look.
std::shared_ptr<engine::Mesh> RegisterPlant(PlantData& kind, const std::string& name, int variant,
                                            const PlantTileSettings& tile) {
    // Built once here and captured by the template, so the plants made from it share one mesh.
    auto mesh = PlantMeshes::Plant(kind, variant);
    const float radius = tile.plantRadius;
    PlantData* data = &kind;
    const int layer = PlantTemplates::PlantLayer();
    TemplateRegistry::Add(name, [data, mesh, radius, layer](engine::GameObject& root) {
        root.SetTag(std::string(Constants::HARVESTABLE_TAG));
        root.SetLayer(layer);
        auto& resource = root.AddComponent<HarvestResource>();
        resource._plantData = data;
        auto& trigger = root.AddComponent<engine::SphereCollider>();
        trigger.SetRadius(radius);
        // Raising the centre by the radius rests the sphere on the ground instead of burying its
        // lower half.
        trigger.SetCenter({0, radius, 0});
        trigger.SetIsTrigger(true);
        trigger.SetStaticGrid(true);
        resource._visual = &root.AddComponent<PlantVisual>(mesh, PlantMeshes::Material());
    });
    return mesh;
}

// `looks`: each of the kind's plant templates' name and mesh.
void RegisterTile(PlantData& kind, const PlantTileSettings& tile,
                  const std::vector<std::pair<const std::string*, std::shared_ptr<engine::Mesh>>>& looks) {
    std::vector<PlantPlacement> plan;
    // The seed depends only on the id, so a kind keeps its layout when other kinds are added or
    // reordered.
    CRandom random(SeedOf(kind.Id()));
    PlantsTile::PlanTile(
        kind, tile.sizeX, tile.sizeZ, tile.plantsCountX, tile.plantsCountZ, tile.delta, plan,
        [&random] { return random.Range(0, 100); },
        [&random](float a, float b) { return random.Range(a, b); });
    auto baked = std::make_shared<std::vector<PlantsTile::BakedPlant>>();
    baked->reserve(plan.size());
    const auto& material = PlantMeshes::Material();
    for (const auto& p : plan) {
        // Names are compared by their text, not by pointer, and the mesh found is the one
        // RegisterPlant built, so a baked plant looks the same as a plant object.
        const auto look = std::find_if(looks.begin(), looks.end(),
                                       [&p](const auto& l) { return *l.first == *p.plantTemplate; });
        if (look == looks.end()) continue; // registered just before; only a kind edited meanwhile misses
        PlantsTile::BakedPlant b;
        b.position = p.position;
        // As a plant object standing in the tile would be turned and grown.
        b.rotation = engine::math::AngleAxis(p.yaw, engine::math::Up) * engine::math::Identity;
        // p.scale is the growth on top of full size: 0.1 gives a plant 1.1 times as large.
        b.scale = engine::Vector3(1) * engine::Vector3(1 + p.scale);
        b.radius = tile.plantRadius;
        b.mesh = look->second;
        b.material = material;
        baked->push_back(std::move(b));
    }
    // Counts the plants actually baked, so a skipped one adds no worth: 16 plants at a cost of 5
    // make 80. The cast comes first so that the product is worked out in 64 bits.
    const std::int64_t worth = static_cast<std::int64_t>(baked->size()) * kind.PlantCost();
    PlantData* data = &kind;
    const int layer = PlantTemplates::PlantLayer();
    TemplateRegistry::Add(
        kind.PlantTileTemplate(),
        [data, tile, worth, layer, baked = std::shared_ptr<const std::vector<PlantsTile::BakedPlant>>(baked)](
            engine::GameObject& root) {
            auto& t = root.AddComponent<PlantsTile>();
            t.sizeX = tile.sizeX;
            t.sizeZ = tile.sizeZ;
            t.plantsCountX = tile.plantsCountX;
            t.plantsCountZ = tile.plantsCountZ;
            t.delta = tile.delta;
            t.plantData = data;
            t._totalPlantCost = worth;
            t.fieldRoot = &root.transform();
            // Tiles of a kind share this one read-only list; creating a tile copies the pointer,
            // not the plants.
            t.bakedPlants = baked;
            t.plantLayer = layer;
        });
}

// The sheaf shares HarvestResource with the standing plants, and _isSheaf tells the two apart.
// Unlike a plant it has a rigid body with mass and a box that is not made a trigger here.
void RegisterSheaf(PlantData& kind) {
    auto mesh = PlantMeshes::Sheaf(kind);
    PlantData* data = &kind;
    const int layer = PlantTemplates::SheafLayer();
    TemplateRegistry::Add(kind.SheafTemplate(), [data, mesh, layer](engine::GameObject& root) {
        root.SetTag(std::string(Constants::SHEAF_TAG));
        root.SetLayer(layer);
        auto& resource = root.AddComponent<HarvestResource>();
        resource._plantData = data;
        resource._isSheaf = true;
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetMass(1);
        auto& box = root.AddComponent<engine::BoxCollider>();
        // Fits the mesh from PlantMeshes::Sheaf, which is 1.0 long on X and 0.6 across at the
        // twine, with the underside at y = 0.
        box.SetSize({1.0f, 0.6f, 0.6f});
        box.SetCenter({0, 0.3f, 0});
        auto& sheaf = root.AddComponent<Sheaf>();
        // These pointers link components of the same object, so both the body and the box have to
        // be added before the sheaf is wired up.
        sheaf._rigidbody = &body;
        sheaf._collider = &box;
        resource._sheaf = &sheaf;
        root.AddComponent<engine::MeshRenderer>(mesh, PlantMeshes::Material());
    });
}

void RegisterCargo(PlantData& kind) {
    auto mesh = PlantMeshes::Cargo(kind);
    TemplateRegistry::Add(kind.CartProp(), [mesh](engine::GameObject& root) {
        auto& prop = root.AddComponent<Prop>();
        // The mesh sits on a child, leaving the root with just the Prop. Both of the Prop's lists
        // must name this renderer, the second together with its starting material.
        auto& look = root.scene().CreateGameObject("Cargo", &root.transform());
        auto& renderer = look.AddComponent<engine::MeshRenderer>(mesh, PlantMeshes::Material());
        prop._renderers.emplace_back(&renderer);
        prop._initialRenderData.push_back({&renderer, PlantMeshes::Material(), false});
    });
}
} // namespace

void PlantTemplates::DefineLayers() {
    GameLayers::Define();
}

int PlantTemplates::PlantLayer() {
    return GameLayers::Layer(GameLayers::Plant);
}
int PlantTemplates::SheafLayer() {
    return GameLayers::Layer(GameLayers::Sheaf);
}
int PlantTemplates::WallLayer() {
    return GameLayers::Layer(GameLayers::Wall);
}
int PlantTemplates::GroundLayer() {
    return GameLayers::Layer(GameLayers::Ground);
}

// Returns the tiles listed for single kinds and fills defaults from the file's "default" object.
// Null entries in kinds are passed over when looking up an id.
std::vector<PlantTileSettings>
PlantTemplates::ParseTiles(std::string_view text, std::string_view file,
                           const std::vector<std::shared_ptr<PlantData>>& kinds,
                           PlantTileSettings& defaults) {
    std::vector<PlantTileSettings> tiles;
    JsonAssetReader::ReadText(text, file, kOwner, [&](JsonAssetReader& r) {
        // Has to come before the tiles, because each entry below starts as a copy of these values.
        r.ReadObject("default", [&defaults](JsonAssetReader& d) { ReadTile(d, defaults); });
        r.ReadObjects("tiles", [&](JsonAssetReader& e) {
            PlantTileSettings t = defaults;
            e.Require("PlantData");
            e.Read("PlantData", t.kind);
            bool known = std::any_of(kinds.begin(), kinds.end(),
                                     [&t](const auto& k) { return k && k->Id() == t.kind; });
            if (!known) e.Fail("PlantData", fmt::format("there is no plant kind \"{}\"", t.kind));
            // RegisterAll takes the first tile that matches a kind, so a second one would be
            // ignored without a word; here it is reported.
            for (const auto& other : tiles)
                if (other.kind == t.kind)
                    e.Fail("PlantData", fmt::format("\"{}\" already has a tile", t.kind));
            ReadTile(e, t);
            tiles.push_back(std::move(t));
        });
    });
    return tiles;
}

std::vector<PlantTileSettings> PlantTemplates::LoadTiles(std::string_view path,
                                                         const std::vector<std::shared_ptr<PlantData>>& kinds,
                                                         PlantTileSettings& defaults) {
    // The located path is used for error messages, so that they name the real file, while the text
    // is loaded by the resource path.
    auto located = engine::Resources::Locate(path);
    auto text = engine::Resources::LoadText(path);
    if (!located || !text)
        throw engine::AssetError(
            fmt::format("{}: file not found under {}", path, engine::Resources::Root().string()));
    return ParseTiles(*text, located->string(), kinds, defaults);
}

// Gives the harvester one child emitter per kind, coloured like that kind. The settings keep bare
// pointers to the kinds and emitters, so the kinds must outlive the returned component.
HarvestParticles& PlantTemplates::AddHarvestParticles(engine::GameObject& harvester,
                                                      const std::vector<std::shared_ptr<PlantData>>& kinds) {
    std::vector<PlantSettings> emitters;
    for (const auto& kind : kinds) {
        if (!kind) continue;
        auto& go = harvester.scene().CreateGameObject("Gather " + kind->Id(), &harvester.transform());
        auto& emitter = go.AddComponent<engine::ParticleSystem>();
        emitter.looping = false;
        emitter.maxParticles = 96;
        emitter.shape = engine::ParticleShape::Cone;
        emitter.coneAngle = 35;
        emitter.startSpeed = {3, 6};
        emitter.startLifetime = {0.5f, 0.9f};
        emitter.startSize = {0.12f, 0.25f};
        emitter.startColor = kind->Color();
        // Ends at zero alpha, so particles fade out while shifting from the main colour to the
        // accent.
        emitter.endColor = {kind->AccentColor().r, kind->AccentColor().g, kind->AccentColor().b, 0};
        emitters.push_back({kind.get(), &emitter});
    }
    auto& particles = harvester.AddComponent<HarvestParticles>();
    particles.m_Root = &harvester.transform();
    particles.m_PlantEmitters = std::move(emitters);
    // Comes after the emitter list is in place, as a lookup built earlier would not know these
    // emitters.
    particles.RebuildLookup();
    return particles;
}

void PlantTemplates::CheckTruckLoads(const std::vector<std::shared_ptr<PlantData>>& kinds,
                                     std::int64_t amountPerTruck) {
    // Without a positive amount there is nothing to compare, and returning here also keeps zero
    // out of the division below.
    if (amountPerTruck <= 0) return;
    std::string file;
    for (const auto& kind : kinds) {
        // Whole trucks only: a cost of 250 at 100 per truck counts as 2, and the remainder is
        // dropped.
        const std::int64_t trucks = kind->PlantCost() / amountPerTruck;
        if (trucks > kMostTrucksAPlant)
            throw engine::AssetError(fmt::format(
                "{}: /PlantCost: one plant worth {} would add {} trucks at once at an AmountPerTruck of {} "
                "(config/game_config.json); at most {}",
                KindFile(*kind, file), kind->PlantCost(), trucks, amountPerTruck, kMostTrucksAPlant));
    }
}

void PlantTemplates::Register(PlantData& kind, const PlantTileSettings& tile) {
    std::string file;
    if (kind.PlantTemplates().empty())
        throw engine::AssetError(
            fmt::format("{}: /PlantTemplates: plant kind \"{}\" has no plant templates, so "
                        "its tiles could hold no plant",
                        KindFile(kind, file), kind.Id()));
    // The names point into the kind's own template list, so that list must not change until
    // RegisterTile is done with them.
    std::vector<std::pair<const std::string*, std::shared_ptr<engine::Mesh>>> looks;
    for (std::size_t i = 0; i < kind.PlantTemplates().size(); ++i) {
        const std::string& name = kind.PlantTemplates()[i].plantTemplate;
        // The position in the list serves as the variant, so reordering a kind's templates changes
        // which look each name gets.
        looks.emplace_back(&name, RegisterPlant(kind, name, static_cast<int>(i), tile));
    }
    RegisterTile(kind, tile, looks);
    RegisterSheaf(kind);
    RegisterCargo(kind);
}

void PlantTemplates::RegisterAll(const std::vector<std::shared_ptr<PlantData>>& kinds,
                                 std::string_view tilesPath, int plantsPerTileSide) {
    // Must run first: the templates capture their layer numbers while being registered, not when
    // objects are made.
    DefineLayers();
    PlantTileSettings defaults;
    auto tiles = LoadTiles(tilesPath, kinds, defaults);
    for (const auto& kind : kinds) {
        if (!kind) continue;
        auto it =
            std::find_if(tiles.begin(), tiles.end(), [&kind](const auto& t) { return t.kind == kind->Id(); });
        // A copy, so the override below touches neither the parsed tiles nor the defaults. A kind
        // without a tile of its own gets the defaults.
        PlantTileSettings tile = it != tiles.end() ? *it : defaults;
        // Zero or less keeps the counts from the file. A positive value makes the tile square in
        // plant count, so 3 gives 9 places, and it is applied after ReadTile's range checks.
        if (plantsPerTileSide > 0) tile.plantsCountX = tile.plantsCountZ = plantsPerTileSide;
        Register(*kind, tile);
    }
}

} // namespace game
