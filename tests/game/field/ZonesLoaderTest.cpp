/*
 * Checks how a world's "zones" JSON becomes zone records with resolved wall colliders, and how a
 * bounds check then uses them. Each test hands JSON text to the reader, and a lookup by name turns
 * wall names into box colliders that the fixture placed in a live scene. Good input is compared
 * field by field and then run through BoundsManager; bad input must throw an AssetError whose text
 * leads to the file and the JSON path. The colliders belong to the scene, so the name map is
 * usable only while the scene lives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/field/BoundsManager.h"
#include "game/field/ZonesLoader.h"
#include "game/records/JsonAssetReader.h"

using namespace game;
using ::testing::HasSubstr;

namespace {

constexpr const char* kFile = "levels/worlds/world_3.json";

class ZonesLoaderTest : public ::testing::Test {
protected:
    // The outer walls are 1 thick and sit just outside a 100 by 100 field: North is centred at z
    // 100.5, so its inner face is at 100. The barn covers 40 to 60 on both axes.
    void SetUp() override {
        Wall("North", {50, 0, 100.5f}, {102, 2, 1});
        Wall("East", {100.5f, 0, 50}, {1, 2, 102});
        Wall("South", {50, 0, -0.5f}, {102, 2, 1});
        Wall("West", {-0.5f, 0, 50}, {1, 2, 102});
        Wall("Barn", {50, 0, 50}, {20, 2, 20});
    }
    void TearDown() override {
        // The scene goes first, so its colliders are gone before the physics state is cleared.
        scene.reset();
        engine::Physics::Reset();
    }
    void Wall(const std::string& name, const engine::Vector3& center, const engine::Vector3& size) {
        auto& go = scene->CreateGameObject(name);
        go.transform().SetPosition(center);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        walls[name] = &box;
    }
    std::vector<ZoneInfo> Read(const std::string& zonesJson) {
        std::vector<ZoneInfo> zones;
        JsonAssetReader::ReadText("{\"zones\": " + zonesJson + "}", kFile, "World", [&](JsonAssetReader& r) {
            // An unknown name yields null instead of throwing, which leaves it to ReadZones to
            // report the wall. Its AssetError passes straight through Read to the test.
            zones = ZonesLoader::ReadZones(r, [this](std::string_view name) -> engine::Collider* {
                auto it = walls.find(std::string(name));
                return it == walls.end() ? nullptr : it->second;
            });
        });
        return zones;
    }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::map<std::string, engine::Collider*> walls;
};

// Stands first in the array built by WithField, so a zone added after it has index 1 in error
// paths.
constexpr const char* kField = R"({"ZoneName": "Field", "OuterWalls": true, "ZoneType": "Container",
    "TopWall": "North", "RightWall": "East", "BottomWall": "South", "LeftWall": "West"})";

// The field zone followed by `more`, as a "zones" array.
std::string WithField(std::string_view more) {
    // `more` has to bring its own leading comma, because the pieces are joined as they are.
    std::string out = "[";
    out.append(kField);
    out.append(more);
    out.append("]");
    return out;
}

} // namespace

TEST_F(ZonesLoaderTest, ZonesComeWithTheirWallsAndKeepHarvestersInside) {
    auto zones = Read(WithField(R"(,
        {"ZoneName": "Barn", "ZoneType": "Walls", "TopWall": "Barn", "RightWall": "Barn",
         "BottomWall": "Barn", "LeftWall": "Barn"},
        {"ZoneName": "Pen", "ZoneType": "Container", "LeftWall": "Barn"})"));
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_TRUE(zones[0].IsOuterWalls());
    EXPECT_EQ(zones[0].m_ZoneType, EZoneType::Container);
    EXPECT_EQ(zones[0].m_TopWall.Get(), walls["North"]);
    EXPECT_EQ(zones[1].ZoneName(), "Barn");
    EXPECT_EQ(zones[1].m_ZoneType, EZoneType::Walls);
    EXPECT_FALSE(zones[1].IsOuterWalls());
    EXPECT_FALSE(zones[2].m_TopWall || zones[2].m_RightWall || zones[2].m_BottomWall); // open sides
    EXPECT_EQ(zones[2].m_LeftWall.Get(), walls["Barn"]);

    // Dropping the pen leaves the field and the barn, the two zones the numbers below are worked
    // from.
    zones.pop_back();
    auto& bounds = scene->CreateGameObject("Bounds").AddComponent<BoundsManager>();
    bounds.m_BoundZones = zones;
    engine::Vector3 fixed;
    // The barn ends at z 60 and the radius is 1, so a point at 60.5 is pushed out to 61.
    EXPECT_FALSE(bounds.CheckPointInBounds({50, 0, 60.5f}, 1, fixed));
    EXPECT_EQ(fixed, engine::Vector3(50, 0, 61));
    // The east wall's inner face is at x 100, so a point at 120 comes back to 100 - 1 = 99.
    EXPECT_FALSE(bounds.CheckPointInBounds({120, 0, 50}, 1, fixed));
    EXPECT_EQ(fixed, engine::Vector3(99, 0, 50));
}

TEST_F(ZonesLoaderTest, ABadWorldStopsLoadingNamingTheFileAndTheZone) {
    struct Case {
        std::string zones;
        std::vector<std::string> mentions;
    };
    // A zone without a name is reported by its index, and a second outer zone is reported at its
    // own path with the first one's name beside it.
    const Case cases[] = {
        {R"([{"ZoneName": "Barn", "ZoneType": "Walls", "TopWall": "Barn"}])",
         {kFile, "/zones", "no zone is marked as the outer walls"}},
        {"[]", {kFile, "/zones", "outer walls"}},
        {WithField(R"(, {"ZoneName": "Barn", "ZoneType": "Walls", "RightWall": "Shed"})"),
         {kFile, "/zones/1/RightWall", "zone \"Barn\"", "\"Shed\""}},
        {R"([{"OuterWalls": true, "ZoneType": "Container", "TopWall": "Nowhere"}])",
         {kFile, "/zones/0/TopWall", "zone 0", "\"Nowhere\""}},
        {WithField(R"(, {"ZoneName": "Yard", "OuterWalls": true, "ZoneType": "Container"})"),
         {kFile, "/zones/1/OuterWalls", "zone \"Yard\"", "zone \"Field\""}},
        {R"([{"ZoneName": "Field", "OuterWalls": true, "TopWall": "North"}])",
         {kFile, "/zones/0/ZoneType", "zone \"Field\""}},
        {R"([{"ZoneName": "Field", "OuterWalls": true, "ZoneType": "Fence"}])", {kFile, "/zones/0/ZoneType"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zones);
        try {
            Read(c.zones);
            // Reached only when nothing was thrown; without it a world that loads would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            for (const auto& m : c.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
        }
    }
}

TEST_F(ZonesLoaderTest, AWorldWithoutZonesDoesNotLoad) {
    try {
        // The null lookup is never needed: the absent array has to be reported before there is a
        // wall name to resolve.
        JsonAssetReader::ReadText("{}", kFile, "World",
                                  [](JsonAssetReader& r) { ZonesLoader::ReadZones(r, nullptr); });
        ADD_FAILURE() << "loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr(kFile));
        EXPECT_THAT(e.what(), HasSubstr("/zones"));
    }
}
