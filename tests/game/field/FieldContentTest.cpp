// The shipped fields: every level's world loads, fits its level and fills; and the start-up errors
// of the content code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FieldTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/content/WorldTemplates.h"
#include "game/field/BoundsManager.h"
#include "game/field/FieldPlants.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlantsTile.h"
#include "game/field/PlayField.h"
#include "game/progress/LevelsSettings.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/records/PlantDataLoader.h"

using namespace game;
using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(FieldContentTest, EveryLevelsWorldBuildsAndFillsInsideItsBounds) {
    fieldtest::CleanField clean;
    auto levels = LevelsSettingsLoader::LoadWithPlants();
    // The capture starts after the levels are loaded, so the count below covers the two
    // registrations only.
    engine::LogCapture log;
    PlantTemplates::RegisterAll(levels->PlantKinds());
    WorldTemplates::RegisterAll(*levels);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "no unknown keys in the tiles or the worlds";
    ASSERT_GE(levels->LevelsCount(), 10);

    for (const LevelData& level : levels->levels) {
        SCOPED_TRACE(level.LevelId);
        // The total worth is shared state. Without this reset the sum compared below would still
        // hold the previous level's plants.
        ResourcesSystem::ResetForTests();
        const engine::Prefab* world = WorldTemplates::For(level);
        ASSERT_NE(world, nullptr);
        auto& copy = clean.scene->Instantiate(*world);
        auto* field = copy.GetComponent<PlayField>();
        ASSERT_NE(field, nullptr);
        field->GenerateField(*levels, level.LevelId);

        EXPECT_EQ(field->AICount(), level.botsCount);
        // A field needs a spot for each bot and at least one more.
        EXPECT_GE(field->HarvesterSpawnDots().size(), static_cast<std::size_t>(level.botsCount) + 1);
        EXPECT_GE(field->SpawnedPlants().size(), level.levelPlants.size());
        std::vector<PlantsTile*> tiles;
        copy.GetComponentsInChildren(tiles);
        std::int64_t worth = 0;
        // The worth is added up again from the tiles, as a check on the total that generating the
        // field recorded.
        for (auto* t : tiles) worth += t->TotalPlantCost();
        EXPECT_EQ(ResourcesSystem::TotalPlantCost(), worth);
        EXPECT_GT(worth, 0);

        engine::Vector3 fixed;
        // A spawn point must leave room for a body of radius 1, while the plants below are tested
        // with a radius of only 0.2 and may stand closer to the walls.
        for (const auto& dot : field->HarvesterSpawnDots())
            EXPECT_TRUE(field->CheckPointInBounds(dot->position(), 1, fixed))
                << "spawn point " << dot->position().x << ", " << dot->position().z;
        FieldPlants& plants = copy.GetComponent<PlantBatches>()->Plants();
        EXPECT_EQ(plants.Count(), field->PlacedPlants());
        int outside = 0;
        // Misplaced plants are counted rather than asserted one by one, so a bad field gives one
        // number instead of a failure for each plant.
        for (std::uint32_t i = 0; i < plants.Count(); ++i)
            outside += field->CheckPointInBounds(plants.Position(i), 0.2f, fixed) ? 0 : 1;
        EXPECT_EQ(outside, 0) << "of " << plants.Count() << " plants";
        engine::Bounds box = field->GetWorldBounds();
        EXPECT_GT(box.size().x, 100);
        // The world is removed at once, so the next level is built and measured without this one
        // beside it.
        clean.scene->DestroyImmediate(copy);
    }
}

TEST(FieldContentTest, ContentThatCannotBeBuiltStopsStartUpNamingTheFileAndTheEntry) {
    fieldtest::CleanField clean;
    auto plant = std::make_shared<PlantData>("wheat");
    plant->SetName("wheat");
    plant->_plantTileTemplate = "w/tile";
    plant->_sheafTemplate = "w/sheaf";
    plant->_cartProp = "w/cart";
    // The list shares the plant object, so the costs set on `plant` further down are what
    // CheckTruckLoads sees.
    std::vector<std::shared_ptr<PlantData>> kinds{plant};

    // Passes only if the load throws an AssetError whose message holds every given part. A normal
    // return is recorded as a failure, and an exception of another type is not caught here, so it
    // fails the test as well.
    auto fails = [](const std::function<void()>& load, std::vector<std::string> parts) {
        try {
            load();
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            for (const auto& part : parts) EXPECT_THAT(e.what(), HasSubstr(part));
        }
    };
    {
        SCOPED_TRACE("a kind without plant templates");
        fails([&] { PlantTemplates::Register(*plant, {}); },
              {"plants/wheat.json", "/PlantTemplates", "plant kind \"wheat\" has no plant templates"});
    }
    {
        SCOPED_TRACE("a kind worth more trucks a plant than a chain can take at once");
        // The cost is divided by the truck load of 750: 12750 / 750 = 17, one above the limit.
        plant->_plantCost = 750 * 17;
        fails([&] { PlantTemplates::CheckTruckLoads(kinds, 750); },
              {"plants/wheat.json", "/PlantCost", "would add 17 trucks at once", "at most 16"});
        // The limit counts whole trucks. 12749 is one short of 17 loads, so it rounds down to 16
        // and must be accepted; an exception here would fail the test.
        plant->_plantCost = 750 * 16 + 749;
        PlantTemplates::CheckTruckLoads(kinds, 750);
        // A truck load of 0 must be accepted as well, even with this cost, and not end in a
        // division by zero.
        PlantTemplates::CheckTruckLoads(kinds, 0);
    }
    {
        SCOPED_TRACE("a tile for a kind that does not exist");
        PlantTileSettings defaults;
        fails(
            [&] {
                // The kind is misspelt on purpose. The error has to point at the entry by its
                // index, counted from 0, and repeat the unknown name.
                PlantTemplates::ParseTiles(R"({"tiles": [{"PlantData": "wheet"}]})", "tiles.json", kinds,
                                           defaults);
            },
            {"tiles.json", "/tiles/0/PlantData", "no plant kind \"wheet\""});
    }
    {
        SCOPED_TRACE("a tile without plants");
        PlantTileSettings defaults;
        fails(
            [&] {
                // The kind is valid here, so the zero count is the only thing left to reject, and
                // the path must lead to that very key.
                PlantTemplates::ParseTiles(R"({"tiles": [{"PlantData": "wheat", "plantsCountZ": 0}]})",
                                           "tiles.json", kinds, defaults);
            },
            {"tiles.json", "/tiles/0/plantsCountZ"});
    }
    {
        SCOPED_TRACE("a level whose world is missing");
        LevelsSettings levels;
        LevelData level;
        level.LevelId = "lost";
        level.levelWorldTemplate = "levels/worlds/nowhere";
        // The level with an existing world comes first, so the broken one has index 1 and the
        // error must work out which entry it belongs to. Both levels need an id and a world, which
        // the next lines give the first.
        levels.levels = {LevelData{}, level};
        levels.levels[0].LevelId = "first";
        levels.levels[0].levelWorldTemplate = "levels/worlds/field_01_meadow";
        fails([&] { WorldTemplates::RegisterAll(levels); },
              {"levels/worlds/nowhere", "file not found", "level \"lost\"",
               "levels/levels.json /levels/1/levelWorldTemplate"});
    }
}
