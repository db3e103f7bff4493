/*
 * Lays out a walled square with one block in it, entirely in code, so harvesters can be driven
 * without a level. Build creates an inactive root, hangs the walls and block under it, describes
 * them to a BoundsManager as two zones, adds two spawn points and hands both to a PlayField. Only
 * then is the root switched on, so the components wake with their references already set. The
 * returned TestField holds pointers into the scene, which owns the objects.
 */
#include "game/content/TestField.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/field/BoundsManager.h"
#include "game/field/PlayField.h"
#include "game/field/ZoneInfo.h"
#include "game/records/Constants.h"
#include "game/records/GameLayers.h"

namespace game {
namespace {
// The collider gets the full size and the transform keeps its scale, so `center` and `size` are
// plain metres.
engine::BoxCollider& Wall(engine::GameObject& parent, const char* name, const engine::Vector3& center,
                          const engine::Vector3& size) {
    auto& wall = parent.scene().CreateGameObject(name, &parent.transform());
    wall.SetLayer(GameLayers::Layer(GameLayers::Obstacle));
    wall.SetTag(std::string(Constants::OBSTACLE_TAG));
    wall.transform().SetPosition(center);
    auto& collider = wall.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    return collider;
}
} // namespace

TestField TestField::Build(engine::Scene& scene, const Layout& layout) {
    // The layers are defined before Wall looks one up by name.
    GameLayers::Define();
    TestField built;
    auto& root = scene.CreateGameObject("TestField");
    // Built inactive: the bounds read their walls when they wake.
    root.SetActive(false);
    built.root = &root;

    // Walls reach a metre below the ground: the look-ahead casts at the harvester's height, 0, and
    // a ray along a box's bottom face may slip past it.
    const float half = layout.Size * 0.5f, t = layout.WallThickness;
    // With WallHeight 2, h is 3 and y is 0.5, so a wall runs from -1 to 2.
    const float h = layout.WallHeight + 1, y = layout.WallHeight / 2 - 0.5f;
    // North and south take the extra thickness at both ends and fill the corners: 62 long for Size
    // 60, against 60 for east and west.
    const float span = layout.Size + 2 * t;
    auto& north = Wall(root, "North", {0, y, half + t / 2}, {span, h, t});
    auto& east = Wall(root, "East", {half + t / 2, y, 0}, {t, h, layout.Size});
    auto& south = Wall(root, "South", {0, y, -half - t / 2}, {span, h, t});
    auto& west = Wall(root, "West", {-half - t / 2, y, 0}, {t, h, layout.Size});
    const engine::Vector3 blockCenter{layout.BlockCenter.x, y, layout.BlockCenter.y};
    const engine::Vector3 blockSize{layout.BlockSize.x, h, layout.BlockSize.y};
    auto& block = Wall(root, "Block", blockCenter, blockSize);
    built.inner = engine::Bounds({0, y, 0}, {layout.Size, h, layout.Size});
    built.block = engine::Bounds(blockCenter, blockSize);

    auto& bounds = root.AddComponent<BoundsManager>();
    ZoneInfo enclosure;
    enclosure.m_ZoneName = "Field";
    enclosure.m_OuterWalls = true;
    enclosure.m_ZoneType = EZoneType::Container;
    enclosure.m_TopWall = &north;
    enclosure.m_RightWall = &east;
    enclosure.m_BottomWall = &south;
    enclosure.m_LeftWall = &west;
    ZoneInfo obstacle;
    obstacle.m_ZoneName = "Block";
    obstacle.m_ZoneType = EZoneType::Walls;
    // The block is one solid box, so the same collider stands for all four sides of its zone.
    obstacle.m_TopWall = obstacle.m_RightWall = obstacle.m_BottomWall = obstacle.m_LeftWall = &block;
    bounds.m_BoundZones = {enclosure, obstacle};
    bounds._allColliders = {&north, &east, &south, &west, &block};
    built.bounds = &bounds;

    auto& spawnA = scene.CreateGameObject("SpawnA", &root.transform());
    spawnA.transform().SetPosition({0, 0, -half / 2});
    auto& spawnB = scene.CreateGameObject("SpawnB", &root.transform());
    spawnB.transform().SetPositionAndRotation({-half / 2, 0, 0}, engine::math::Euler(0, 90, 0));
    built.spawnA = &spawnA.transform();
    built.spawnB = &spawnB.transform();

    auto& field = root.AddComponent<PlayField>();
    field.m_Bounds = &bounds;
    field.harvesterSpawnDots = {built.spawnA, built.spawnB};
    built.field = &field;

    root.SetActive(true);
    // Pushes the new positions to physics at once, so a cast made right after Build meets the
    // walls where they stand.
    engine::Physics::SyncTransforms();
    return built;
}

} // namespace game
