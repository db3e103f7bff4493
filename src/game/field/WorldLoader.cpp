/*
 * Turns a world's JSON into a WorldData, refusing bad input through the reader's Fail and
 * CheckAtMost. Parse and Load share ReadWorld, which reads walls, then blocks, then zones, spawn
 * points and plant groups; the order matters because zones refer to walls by name and points are
 * checked against the boxes already read. CheckLevel is a separate step that compares a finished
 * world with a level's needs and throws AssetError when the world is too small.
 */
#include "game/field/WorldLoader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/field/ZonesLoader.h"
#include "game/progress/LevelData.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "WorldLoader";

// What a world may ask for, far above the game's own fields (about 200 m across, 8 boxes, 16 spawn
// points, 50 plant groups and 1,600 plant places): a damaged file must not run the machine out of
// memory or hang the match.
constexpr float kMaxCoordinate = 5000; // metres from the origin, on either axis
// Twice the coordinate limit, so a box centred on the origin can span the whole allowed range.
constexpr float kMaxExtent = 10000;    // metres, a box's size on either axis
constexpr float kMaxHeight = 1000;
// Limits one side alone: a 1000 by 1000 grid passes here but asks for 1,000,000 places, which
// kMaxPlaces refuses.
constexpr int kMaxGridCount = 1000;       // places along one side of a grid
constexpr std::size_t kMaxPlaces = 20000; // plant places in the whole world
constexpr std::size_t kMaxBoxes = 256;    // walls, and blocks
constexpr std::size_t kMaxSpawnDots = 256;
constexpr std::size_t kMaxGroups = 256;

// Reads [x, z] into a Vector2, so y holds the world's z throughout this code. The limit applies to
// the absolute value of both numbers.
engine::Vector2 ReadPair(JsonAssetReader& r, std::string_view key, bool required,
                         float limit = kMaxCoordinate) {
    if (required) r.Require(key);
    std::vector<float> values;
    r.Read(key, values, 2);
    if (values.empty() && !required) return engine::Vector2(0);
    // The indexing below relies on Fail not returning.
    if (values.size() != 2) r.Fail(key, "expected two numbers, [x, z]");
    for (float v : values) r.CheckAtMost(key, std::fabs(v), limit, "a distance");
    return {values[0], values[1]};
}

// Counts arrive as floats because they are read as a pair. 0 and 2.5 are refused, and the upper
// limit is checked before the cast, as converting a float too large for int is undefined.
int ReadCount(JsonAssetReader& r, std::string_view key, float value) {
    if (value < 1 || std::floor(value) != value) r.Fail(key, "counts must be whole numbers of 1 or more");
    r.CheckAtMost(key, value, kMaxGridCount, "a grid count");
    return static_cast<int>(value);
}

// The comparison is strict, so a point on the edge is outside: for a box centred at 0 with size 4,
// x = 1.9 is within its width and x = 2 is not.
bool Inside(const WorldData::Wall& w, const engine::Vector2& p) {
    return std::fabs(p.x - w.center.x) < w.size.x / 2 && std::fabs(p.y - w.center.y) < w.size.y / 2;
}

// Tests against the boxes read so far, so walls and blocks must both be in the world before a
// point is checked.
void CheckClear(JsonAssetReader& r, std::string_view key, const WorldData& world, const engine::Vector2& p,
                std::string_view what) {
    for (const auto& w : world.walls)
        if (Inside(w, p))
            r.Fail(key, fmt::format("{} ({}, {}) stands inside {} \"{}\"", what, p.x, p.y,
                                    w.block ? "block" : "wall", w.name));
}

// Walls and blocks: both named boxes; their names share one space.
void ReadWalls(JsonAssetReader& r, std::string_view key, bool block, WorldData& world) {
    // The limit applies to each call, so border walls and blocks may number 256 each.
    r.ReadObjects(key, kMaxBoxes, [&](JsonAssetReader& e) {
        WorldData::Wall w;
        w.block = block;
        e.Require("name");
        e.Read("name", w.name);
        if (w.name.empty()) e.Fail("name", "must not be empty");
        if (world.FindWall(w.name)) e.Fail("name", fmt::format("\"{}\" names another wall or block", w.name));
        w.center = ReadPair(e, "center", true);
        w.size = ReadPair(e, "size", true, kMaxExtent);
        if (w.size.x <= 0 || w.size.y <= 0) e.Fail("size", "must be above 0 on both axes");
        e.Read("height", w.height);
        if (w.height <= 0) e.Fail("height", "must be above 0");
        e.CheckAtMost("height", w.height, kMaxHeight, "the height");
        // Set before ReadColor, so that a colour in the file can replace the default for its type
        // of box.
        w.color = block ? engine::Color{0.36f, 0.5f, 0.62f, 1} : engine::Color{0.55f, 0.42f, 0.3f, 1};
        e.ReadColor("color", w.color);
        world.walls.push_back(std::move(w));
    });
}

// The zones name walls; ZonesLoader wants colliders for the names, so stand-ins are made for the
// read and their names kept in place of the pointers.
void ReadZones(JsonAssetReader& r, WorldData& world) {
    engine::Scene scratch("WorldLoader");
    std::map<std::string, engine::Collider*, std::less<>> byName;
    // The reverse of byName: it turns the colliders that ZonesLoader stored back into wall names.
    std::map<const engine::Collider*, std::string> names;
    for (const auto& w : world.walls) {
        auto& go = scratch.CreateGameObject(w.name);
        go.SetActive(false); // stand-ins never join the physics world
        auto& box = go.AddComponent<engine::BoxCollider>();
        byName.emplace(w.name, &box);
        names.emplace(&box, w.name);
    }
    auto zones = ZonesLoader::ReadZones(r, [&](std::string_view name) -> engine::Collider* {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    });
    auto nameOf = [&](engine::Ref<engine::Collider>& wall) {
        std::string name;
        if (auto it = names.find(wall.Get()); it != names.end()) name = it->second;
        wall = nullptr;
        return name;
    };
    for (auto& zone : zones) {
        WorldData::Zone z;
        z.topWall = nameOf(zone.m_TopWall);
        z.rightWall = nameOf(zone.m_RightWall);
        z.bottomWall = nameOf(zone.m_BottomWall);
        z.leftWall = nameOf(zone.m_LeftWall);
        // Moved after the four nameOf calls, so the stored zone has its wall slots already
        // emptied.
        z.zone = std::move(zone);
        world.zones.push_back(std::move(z));
    }
}

void ReadWorld(JsonAssetReader& r, WorldData& world) {
    r.Require("walls");
    ReadWalls(r, "walls", false, world);
    // Checked before the blocks are read: they join the same list, and a world with blocks alone
    // would otherwise pass.
    if (world.walls.empty()) r.Fail("walls", "a field needs walls around it");
    ReadWalls(r, "blocks", true, world);
    ReadZones(r, world);
    r.ReadColor("groundColor", world.groundColor);

    r.Require("harvesterSpawnDots");
    r.ReadObjects("harvesterSpawnDots", kMaxSpawnDots, [&](JsonAssetReader& e) {
        WorldData::SpawnDot dot;
        dot.at = ReadPair(e, "at", true);
        e.Read("course", dot.course);
        CheckClear(e, "at", world, dot.at, "the spawn point");
        world.harvesterSpawnDots.push_back(dot);
    });
    if (world.harvesterSpawnDots.empty()) r.Fail("harvesterSpawnDots", "needs at least one spawn point");

    // Runs on across all groups, so the limit covers the whole world and not each group or grid.
    std::size_t places = 0;
    auto place = [&places](JsonAssetReader& e, std::string_view key, std::size_t count) {
        places += count;
        e.CheckAtMost(key, static_cast<double>(places), kMaxPlaces, "the number of plant places so far");
    };
    r.Require("groupsPlantsSpawnDots");
    r.ReadObjects("groupsPlantsSpawnDots", kMaxGroups, [&](JsonAssetReader& g) {
        // Both lists below add to this one group, grids first, so a group may use either or mix
        // them.
        WorldData::Group group;
        g.Read("name", group.name);
        g.ReadObjects("grids", kMaxPlaces, [&](JsonAssetReader& e) {
            engine::Vector2 from = ReadPair(e, "from", true);
            e.Require("count");
            // These are counts, not distances, so the coordinate limit is lifted here and
            // ReadCount sets the real one.
            engine::Vector2 countValues = ReadPair(e, "count", true, std::numeric_limits<float>::max());
            int nx = ReadCount(e, "count", countValues.x), nz = ReadCount(e, "count", countValues.y);
            // Counted before the loops run, so an oversized grid is refused before any of its
            // places are made.
            place(e, "count", static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz));
            engine::Vector2 step = ReadPair(e, "step", true);
            // The far corner stays within the bounds too.
            e.CheckAtMost("step", std::fabs(from.x + step.x * static_cast<float>(nx - 1)), kMaxCoordinate,
                          "a distance");
            // Both ends of each axis are now within the limit, and the evenly spaced places
            // between them are therefore too. A negative step is allowed, as the absolute value is
            // tested.
            e.CheckAtMost("step", std::fabs(from.y + step.y * static_cast<float>(nz - 1)), kMaxCoordinate,
                          "a distance");
            float angle = 0;
            e.Read("angle", angle);
            for (int i = 0; i < nx; ++i) {
                for (int j = 0; j < nz; ++j) {
                    // From [10, 20] with step [5, 4], i = 3 and j = 2 give (25, 28). A count of 1
                    // uses just the starting coordinate on its axis, whatever the step.
                    engine::Vector2 at = from + engine::Vector2(step.x * static_cast<float>(i),
                                                                step.y * static_cast<float>(j));
                    // One blocked place refuses the world; grids are not trimmed around blocks.
                    CheckClear(e, "from", world, at, "a plant place of the grid");
                    group.spawnDots.push_back({at, angle});
                }
            }
        });
        g.ReadObjects("spawnDots", kMaxPlaces, [&](JsonAssetReader& e) {
            // Single places draw on the same running total as the grids.
            place(e, "at", 1);
            WorldData::Place dot;
            dot.at = ReadPair(e, "at", true);
            e.Read("angle", dot.angle);
            CheckClear(e, "at", world, dot.at, "the plant place");
            group.spawnDots.push_back(dot);
        });
        // Tested after both lists, since either one is enough to fill the group.
        if (group.spawnDots.empty())
            g.Fail("spawnDots", "a plant group needs at least one place (grids or spawnDots)");
        world.groupsPlantsSpawnDots.push_back(std::move(group));
    });
    if (world.groupsPlantsSpawnDots.empty())
        r.Fail("groupsPlantsSpawnDots", "needs at least one plant group");
}

// Drops the folders and the last extension: "worlds/meadow.json" gives "meadow".
std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}
} // namespace

// For text already in memory; `file` is not opened here but supplies the world's id and the name
// used in messages.
std::shared_ptr<WorldData> WorldLoader::Parse(std::string_view text, std::string_view file) {
    auto world = std::make_shared<WorldData>();
    JsonAssetReader::ReadText(text, file, kOwner, [&world](JsonAssetReader& r) { ReadWorld(r, *world); });
    world->id = Stem(file);
    world->file = std::string(file);
    return world;
}

std::shared_ptr<WorldData> WorldLoader::Load(std::string_view path) {
    auto world = std::make_shared<WorldData>();
    // The id and file come from the name ReadFile returns, not from `path` as it was passed in.
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&world](JsonAssetReader& r) { ReadWorld(r, *world); });
    world->id = Stem(file);
    world->file = file;
    return world;
}

// Run this before a level uses the world, as the loaders know nothing of levels. `entry` is used
// in the messages alone, to point at the level's own data.
void WorldLoader::CheckLevel(const WorldData& world, const LevelData& level, std::string_view entry) {
    const std::size_t kinds = level.levelPlants.size(), groups = world.groupsPlantsSpawnDots.size();
    // Spare groups are fine, since PlayField fills them with random kinds; three kinds on two
    // groups would leave one without a place.
    if (kinds > groups)
        throw engine::AssetError(fmt::format(
            "{}: /groupsPlantsSpawnDots: level \"{}\" ({}/levelPlants) lists {} plant kinds, but the world "
            "has only {} plant groups; every listed kind needs a group of its own",
            world.file, level.LevelId, entry, kinds, groups));
    // One harvester is added to the bots, so 4 bots need 5 spawn points. A negative bot count is
    // taken as 0 and still needs one point; without that, the cast would give a huge number.
    const std::size_t harvesters = static_cast<std::size_t>(std::max(level.botsCount, 0)) + 1;
    if (world.harvesterSpawnDots.size() < harvesters)
        throw engine::AssetError(fmt::format(
            "{}: /harvesterSpawnDots: level \"{}\" ({}/botsCount) puts {} harvesters on the field, but the "
            "world has only {} spawn points",
            world.file, level.LevelId, entry, harvesters, world.harvesterSpawnDots.size()));
}

} // namespace game
