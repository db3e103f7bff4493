// Reading a world file, and the start-up checks of the levels against their worlds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FieldTestKit.h"
#include "engine/core/Resources.h"
#include "game/field/WorldLoader.h"
#include "game/progress/LevelData.h"

using namespace game;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// Parse receives the text itself; this path supplies the world's id, taken from the file name
// without its extension, and appears in the error messages.
constexpr const char* kFile = "levels/worlds/test_field.json";

// A small valid world; `extra` is spliced in as further top-level keys and replaces these.
std::string
World(const std::string& groups =
          R"([{"name": "West", "grids": [{"from": [-10, -10], "count": [2, 3], "step": [5, 5], "angle": 90}]},
      {"name": "East", "spawnDots": [{"at": [15, 0], "angle": 180}]}])",
      const std::string& blocks = R"([{"name": "Rock", "center": [0, 15], "size": [6, 4]}])",
      const std::string& spawns = R"([{"at": [0, -20], "course": 0}, {"at": [0, 20], "course": 180}])") {
    // Each argument is the complete JSON array for its key, while walls, zones and colour stay
    // fixed. The second zone therefore names "Rock" whatever `blocks` holds. The walls enclose x
    // and z from -25 to 25, and the default Rock covers x -3 to 3 and z 13 to 17.
    return R"({
      "walls": [{"name": "North", "center": [0, 26], "size": [54, 2]}, {"name": "East", "center": [26, 0], "size": [2, 54]},
                {"name": "South", "center": [0, -26], "size": [54, 2]}, {"name": "West", "center": [-26, 0], "size": [2, 54]}],
      "blocks": )" +
           blocks + R"(,
      "zones": [{"ZoneName": "Field", "OuterWalls": true, "ZoneType": "Container",
                 "TopWall": "North", "RightWall": "East", "BottomWall": "South", "LeftWall": "West"},
                {"ZoneName": "Rock", "ZoneType": "Walls", "TopWall": "Rock", "RightWall": "Rock", "BottomWall": "Rock", "LeftWall": "Rock"}],
      "harvesterSpawnDots": )" +
           spawns + R"(,
      "groupsPlantsSpawnDots": )" +
           groups + R"(,
      "groundColor": "#336633"
    })";
}

} // namespace

// Reads the default world and compares each section with its text, including the values the loader
// works out itself, such as grid places and colour channels.
TEST(WorldLoaderTest, AWorldFileGivesItsWallsZonesSpawnPointsAndPlaces) {
    fieldtest::CleanField clean;
    auto world = WorldLoader::Parse(World(), kFile);
    EXPECT_EQ(world->id, "test_field");
    // Four walls and one block share a single list, with the block placed after the walls and told
    // apart by its flag.
    ASSERT_EQ(world->walls.size(), 5u);
    EXPECT_TRUE(world->walls[4].block);
    EXPECT_EQ(world->walls[4].size, engine::Vector2(6, 4));
    EXPECT_EQ(world->walls[0].height, 2);
    ASSERT_EQ(world->zones.size(), 2u);
    EXPECT_TRUE(world->zones[0].zone.IsOuterWalls());
    EXPECT_EQ(world->zones[0].leftWall, "West");
    EXPECT_EQ(world->zones[1].topWall, "Rock");
    EXPECT_FALSE(world->zones[1].zone.m_TopWall) << "no pointer to the stand-ins survives the read";
    ASSERT_EQ(world->harvesterSpawnDots.size(), 2u);
    EXPECT_EQ(world->harvesterSpawnDots[1].course, 180);
    ASSERT_EQ(world->groupsPlantsSpawnDots.size(), 2u);
    const auto& west = world->groupsPlantsSpawnDots[0].spawnDots;
    ASSERT_EQ(west.size(), 6u);
    // A grid is unrolled with Z running fastest: with a count of 2 x 3, index 1 is one step along
    // Z, (-10, -5), and index 5 is one step along X and two along Z, (-5, 0). Each place takes the
    // grid's angle.
    EXPECT_EQ(west[1].at, engine::Vector2(-10, -5));
    EXPECT_EQ(west[5].at, engine::Vector2(-5, 0));
    EXPECT_EQ(west[5].angle, 90);
    EXPECT_EQ(world->groupsPlantsSpawnDots[1].spawnDots[0].angle, 180);
    // Hex 33 is 51 and 51 / 255 = 0.2; hex 66 is 102, giving 0.4. With no alpha in the text, the
    // colour is opaque.
    EXPECT_EQ(world->groundColor, (engine::Color{0.2f, 0.4f, 0.2f, 1}));
}

// Every bad world must end in an AssetError that leads a content author to the mistake: the file,
// the JSON pointer to the entry and the problem in words.
TEST(WorldLoaderTest, ABadWorldStopsStartUpNamingTheFileAndTheEntry) {
    fieldtest::CleanField clean;
    struct Case {
        const char* name;
        std::string text;
        const char* pointer;
        const char* problem;
    };
    // The first place, (1, 14), lies within Rock. The grid starts clear of it but its third place,
    // (0, 5 + 2 x 5) = (0, 15), does not; since that place has no entry of its own, the error
    // points to the grid's `from`. Walls and blocks share one set of names, hence the clash over
    // "North". Emptying the blocks leaves the second zone asking for a wall that is gone. Where
    // groups are not the subject, a lone place at (1, 1) keeps them valid.
    const Case cases[] = {
        {"place in a block", World(R"([{"spawnDots": [{"at": [1, 14]}]}])"),
         "/groupsPlantsSpawnDots/0/spawnDots/0/at", "stands inside block \"Rock\""},
        {"grid running into a block",
         World(R"([{"grids": [{"from": [0, 5], "count": [1, 3], "step": [5, 5]}]}])"),
         "/groupsPlantsSpawnDots/0/grids/0/from", "stands inside block \"Rock\""},
        {"empty group", World(R"([{"name": "Bare"}])"), "/groupsPlantsSpawnDots/0/spawnDots",
         "at least one place"},
        {"no groups", World("[]"), "/groupsPlantsSpawnDots", "at least one plant group"},
        {"fractional count", World(R"([{"grids": [{"from": [0, 0], "count": [1.5, 2], "step": [5, 5]}]}])"),
         "/groupsPlantsSpawnDots/0/grids/0/count", "whole numbers"},
        {"duplicate name",
         World(R"([{"spawnDots": [{"at": [1, 1]}]}])",
               R"([{"name": "North", "center": [0, 0], "size": [1, 1]}])"),
         "/blocks/0/name", "\"North\" names another wall or block"},
        {"flat block",
         World(R"([{"spawnDots": [{"at": [1, 1]}]}])",
               R"([{"name": "Rock", "center": [0, 15], "size": [6, 0]}])"),
         "/blocks/0/size", "above 0"},
        {"spawn point in a block",
         World(R"([{"spawnDots": [{"at": [1, 1]}]}])",
               R"([{"name": "Rock", "center": [0, 15], "size": [6, 4]}])", R"([{"at": [0, 16]}])"),
         "/harvesterSpawnDots/0/at", "the spawn point (0, 16) stands inside block \"Rock\""},
        {"no spawn points",
         World(R"([{"spawnDots": [{"at": [1, 1]}]}])",
               R"([{"name": "Rock", "center": [0, 15], "size": [6, 4]}])", "[]"),
         "/harvesterSpawnDots", "at least one spawn point"},
        {"zone naming an unknown wall", World(R"([{"spawnDots": [{"at": [1, 1]}]}])", "[]"),
         "/zones/1/TopWall", "names the wall \"Rock\", which the world does not have"},
        {"point that is not a pair", R"({"walls": [{"name": "N", "center": [0], "size": [1, 1]}]})",
         "/walls/0/center", "two numbers"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        try {
            WorldLoader::Parse(tc.text, kFile);
            // Reached only when the bad text was accepted; without this line such a case would
            // pass silently.
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            // All three parts have to be in the same message, so a correct complaint about the
            // wrong entry still fails.
            EXPECT_THAT(e.what(), AllOf(HasSubstr(kFile), HasSubstr(tc.pointer), HasSubstr(tc.problem)));
        }
    }
}

// Checks a level against its world from both sides: a level that uses up every group and spawn
// point passes, and one more of either is refused.
TEST(WorldLoaderTest, ALevelMustFindAGroupForEachKindAndASpawnPointForEachHarvester) {
    fieldtest::CleanField clean;
    auto world = WorldLoader::Parse(World(), kFile); // 2 groups, 2 spawn points
    PlantData a("a"), b("b"), c("c");
    LevelData level;
    level.LevelId = "field_x";
    // The player needs a spawn point too, so one bot means two harvesters, exactly as many as the
    // world can place.
    level.botsCount = 1;
    level.levelPlants = {{&a, 1}, {&b, 1}};
    // The last argument says where the level is written; in the messages it is extended with the
    // key at fault, such as /levelPlants or /botsCount.
    EXPECT_NO_THROW(WorldLoader::CheckLevel(*world, level, "levels/levels.json /levels/4"));

    struct Case {
        const char* name;
        int bots;
        int kinds;
        const char* message;
    };
    // Each case exceeds one limit and keeps the other: three kinds with 1 + 1 harvesters, then two
    // kinds with 2 + 1 harvesters. The message can thus only come from the rule being tested.
    const Case cases[] = {
        {"more kinds than groups", 1, 3,
         "/groupsPlantsSpawnDots: level \"field_x\" (levels/levels.json /levels/4/levelPlants) lists 3 plant "
         "kinds, but "
         "the world has only 2 plant groups"},
        {"more harvesters than spawn points", 2, 2,
         "/harvesterSpawnDots: level \"field_x\" (levels/levels.json /levels/4/botsCount) puts 3 harvesters "
         "on the "
         "field, but the world has only 2 spawn points"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        level.botsCount = tc.bots;
        // The full list is restored each round before being cut to the case's length, so a case
        // never inherits a list shortened by the one before it.
        level.levelPlants = {{&a, 1}, {&b, 1}, {&c, 1}};
        level.levelPlants.resize(static_cast<std::size_t>(tc.kinds));
        try {
            WorldLoader::CheckLevel(*world, level, "levels/levels.json /levels/4");
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            // The error names the world file first of all, as the limit is set there, while its
            // text points back to the level that asked for too much.
            EXPECT_THAT(e.what(), AllOf(HasSubstr(kFile), HasSubstr(tc.message)));
        }
    }
}
