/*
 * Turns world data into templates that build a field's object tree. RegisterAll walks the levels,
 * loads each distinct world once, hands it to Register and checks every level against it. Register
 * makes the meshes and materials up front and binds them with the world into a closure; each run
 * of the template passes both to BuildWorld. BuildWorld creates the ground and walls first, since
 * the zones look their walls up by name, and then hands the collected references to the components
 * on the root.
 */
#include "game/content/WorldTemplates.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PlantTemplates.h"
#include "game/field/BoundsManager.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlayField.h"
#include "game/field/TemplateRegistry.h"
#include "game/field/WorldData.h"
#include "game/field/WorldLoader.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Constants.h"

namespace game {
namespace {
// Added on both sides of each axis: walls spanning 20 in x give a ground 20 + 2 * 40 = 100 wide.
constexpr float kGroundMargin = 40; // ground beyond the walls, so the field never ends at the screen's edge

// What all fields built from one template share. It is made once per Register call and kept alive
// by the template's closure, so building a field makes no new meshes or materials.
struct Looks {
    std::shared_ptr<engine::Mesh> ground;
    std::shared_ptr<engine::Material> groundMaterial;
    // In the order of world.walls, because BuildWorld picks a wall's material by the wall's index.
    std::vector<std::shared_ptr<engine::Material>> wallMaterials; // one per wall
    std::shared_ptr<engine::Mesh> cube;
    engine::Vector3 groundCenter{0};
    engine::Vector3 groundSize{1};
};

// Sizes the ground from the box around all wall footprints, so the walls decide how far the field
// reaches.
Looks MakeLooks(const WorldData& world) {
    Looks looks;
    engine::Bounds box;
    // The first wall sets the box and later ones only grow it; growing a default box instead would
    // pull its own position into the result.
    bool first = true;
    for (const auto& w : world.walls) {
        // Wall centres and sizes are two-dimensional, and their y is the world's z: centre (5, 8)
        // with size (4, 2) covers x 3 to 7 and z 7 to 9.
        engine::Vector3 mn(w.center.x - w.size.x / 2, 0, w.center.y - w.size.y / 2);
        engine::Vector3 mx(w.center.x + w.size.x / 2, 0, w.center.y + w.size.y / 2);
        if (first)
            box.SetMinMax(mn, mx);
        else {
            box.Encapsulate(mn);
            box.Encapsulate(mx);
        }
        first = false;
        looks.wallMaterials.push_back(
            engine::Material::Create(engine::ShaderKind::LitOpaque, w.color, w.name));
    }
    looks.groundCenter = {box.center.x, 0, box.center.z};
    // The y of 1 is the thickness of the ground's collider; the flat mesh takes only x and z from
    // here.
    looks.groundSize = {box.size().x + 2 * kGroundMargin, 1, box.size().z + 2 * kGroundMargin};
    looks.ground = engine::Mesh::Plane(1);
    looks.groundMaterial =
        engine::Material::Create(engine::ShaderKind::LitOpaque, world.groundColor, "Ground");
    looks.cube = engine::Mesh::Cube(1);
    return looks;
}

// Fills an empty root. `looks` must have been made from the same `world`, because walls and
// materials are matched by index.
void BuildWorld(const WorldData& world, const Looks& looks, engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    engine::Transform& top = root.transform();

    auto& ground = scene.CreateGameObject("Ground", &top);
    ground.SetLayer(PlantTemplates::GroundLayer());
    ground.transform().SetLocalPosition(looks.groundCenter);
    auto& floor = ground.AddComponent<engine::BoxCollider>();
    floor.SetSize(looks.groundSize);
    // The box is 1 thick, so lowering its centre by half puts its upper face at the ground
    // object's own height, y = 0.
    floor.SetCenter({0, -0.5f, 0});
    // The unit mesh is stretched on a child, which keeps the scale off the object whose collider
    // already has its full size.
    auto& groundLook = scene.CreateGameObject("Look", &ground.transform());
    groundLook.transform().SetLocalScale({looks.groundSize.x, 1, looks.groundSize.z});
    auto& groundRenderer = groundLook.AddComponent<engine::MeshRenderer>(looks.ground, looks.groundMaterial);
    groundRenderer.shadowCasting = engine::ShadowCasting::Off;

    auto& wallsRoot = scene.CreateGameObject("Walls", &top);
    // Used only while building, to turn the zones' wall names into colliders.
    std::map<std::string, engine::Collider*, std::less<>> walls;
    std::vector<engine::Ref<engine::Collider>> all;
    for (std::size_t i = 0; i < world.walls.size(); ++i) {
        const auto& w = world.walls[i];
        auto& wall = scene.CreateGameObject(w.name, &wallsRoot.transform());
        wall.SetLayer(PlantTemplates::WallLayer());
        wall.SetTag(std::string(Constants::OBSTACLE_TAG));
        // The box is centred on its object, so half the height lifts its foot onto the ground: a
        // wall 3 high sits at y = 1.5.
        wall.transform().SetLocalPosition({w.center.x, w.height / 2, w.center.y});
        auto& box = wall.AddComponent<engine::BoxCollider>();
        box.SetSize({w.size.x, w.height, w.size.y});
        auto& look = scene.CreateGameObject("Look", &wall.transform());
        look.transform().SetLocalScale({w.size.x, w.height, w.size.y});
        look.AddComponent<engine::MeshRenderer>(looks.cube, looks.wallMaterials[i]);
        // With two walls of the same name the first keeps the entry, so zones get that one; both
        // still go into `all`.
        walls.emplace(w.name, &box);
        all.emplace_back(&box);
    }

    auto& spawns = scene.CreateGameObject("HarvesterSpawnDots", &top);
    std::vector<engine::Ref<engine::Transform>> spawnDots;
    for (std::size_t i = 0; i < world.harvesterSpawnDots.size(); ++i) {
        const auto& s = world.harvesterSpawnDots[i];
        auto& dot = scene.CreateGameObject(fmt::format("Spawn {}", i), &spawns.transform());
        dot.transform().SetLocalPositionAndRotation({s.at.x, 0, s.at.y},
                                                    engine::math::AngleAxis(s.course, engine::math::Up));
        spawnDots.emplace_back(&dot.transform());
    }

    auto& groupsRoot = scene.CreateGameObject("PlantGroups", &top);
    std::vector<GroupPlantsSpawnDots> groups;
    groups.reserve(world.groupsPlantsSpawnDots.size());
    for (const auto& g : world.groupsPlantsSpawnDots) {
        auto& node = scene.CreateGameObject(g.name.empty() ? "Group" : g.name, &groupsRoot.transform());
        GroupPlantsSpawnDots group;
        group._autoAssignFrom = &node.transform();
        group.spawnDots.reserve(g.spawnDots.size());
        for (const auto& p : g.spawnDots) {
            auto& place = scene.CreateGameObject("Place", &node.transform());
            place.transform().SetLocalPosition({p.at.x, 0, p.at.y});
            // The angle travels beside the place and is not applied to its transform.
            group.spawnDots.push_back({&place.transform(), p.angle});
        }
        groups.push_back(std::move(group));
    }

    auto& bounds = root.AddComponent<BoundsManager>();
    // Null stands both for a side without a wall and for a name that no wall carries.
    auto wallNamed = [&walls](const std::string& name) -> engine::Collider* {
        if (name.empty()) return nullptr;
        auto it = walls.find(name);
        return it == walls.end() ? nullptr : it->second;
    };
    for (const auto& z : world.zones) {
        // A copy, because the world data is shared by every field built from this template and
        // must stay as loaded.
        ZoneInfo zone = z.zone;
        zone.m_TopWall = wallNamed(z.topWall);
        zone.m_RightWall = wallNamed(z.rightWall);
        zone.m_BottomWall = wallNamed(z.bottomWall);
        zone.m_LeftWall = wallNamed(z.leftWall);
        bounds.m_BoundZones.push_back(std::move(zone));
    }
    bounds._allColliders = std::move(all);

    root.AddComponent<PlantBatches>();
    auto& field = root.AddComponent<PlayField>();
    field.groupsPlantsSpawnDots = std::move(groups);
    field.harvesterSpawnDots = std::move(spawnDots);
    field.m_Bounds = &bounds;
}
} // namespace

// `world` must not be null, as it is read at once. The closure shares ownership of the world and
// its looks, so the caller may drop its own pointer.
const engine::Prefab& WorldTemplates::Register(std::shared_ptr<const WorldData> world, std::string name) {
    auto looks = std::make_shared<Looks>(MakeLooks(*world));
    return TemplateRegistry::Add(std::move(name), [world, looks](engine::GameObject& root) {
        root.SetName(world->id);
        BuildWorld(*world, *looks, root);
    });
}

const engine::Prefab* WorldTemplates::For(const LevelData& level) {
    return TemplateRegistry::Find(level.levelWorldTemplate);
}

void WorldTemplates::RegisterAll(const LevelsSettings& levels, std::string_view catalogueFile) {
    PlantTemplates::DefineLayers();
    // Keyed by template name: two levels naming the same world cause one load and one
    // registration, but two checks.
    std::map<std::string, std::shared_ptr<const WorldData>, std::less<>> loaded;
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        const LevelData& level = levels.levels[i];
        // Points at the level by its index, as in "levels/levels.json /levels/2" for the third
        // one.
        const std::string entry = fmt::format("{} /levels/{}", catalogueFile, i);
        auto it = loaded.find(level.levelWorldTemplate);
        if (it == loaded.end()) {
            std::shared_ptr<const WorldData> world;
            try {
                world = WorldLoader::Load(level.levelWorldTemplate);
            } catch (const engine::AssetError& e) {
                // Adds which level asked for the world, which the loader was not told, and ends
                // the registration at the first failure.
                throw engine::AssetError(fmt::format("{} (the world of level \"{}\", {}/levelWorldTemplate)",
                                                     e.what(), level.LevelId, entry));
            }
            it = loaded.emplace(level.levelWorldTemplate, std::move(world)).first;
            Register(it->second, level.levelWorldTemplate);
        }
        // Outside the branch above, so a level that reuses a loaded world is checked against it
        // too.
        WorldLoader::CheckLevel(*it->second, level, entry);
    }
}

} // namespace game
