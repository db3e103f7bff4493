/*
 * Follows a gathered plant or sheaf through the harvester's books: the amount per kind, the trucks
 * it fills, the share of the field and the level that share reaches. Full trucks are taken out of
 * the per-kind amount and the remainder waits for the next gather of that kind. The share is
 * measured against the total reported to ResourcesSystem, so a test that looks at levels or
 * percentages must track a cost first. Tests that change the harvest settings call Reset
 * afterwards to start the bot afresh under them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HarvesterTestWorld.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector3;

namespace {

class HarvesterGatherTest : public ::testing::Test {
protected:
    // Must stay declared before bot, whose initialiser already uses it.
    harvtest::HarvesterWorld world;
    HarvesterMachine& bot = world.MakeHarvester("Bot");
};

} // namespace

TEST_F(HarvesterGatherTest, RemaindersAreKeptPerKindAndOneGatherCanAddSeveralTrucks) {
    std::vector<PlantData*> hubTrucks;
    int ownSignals = 0, sheafSignals = 0;
    bot.Bind(Hub::ResourceGathered.Subscribe([&](const auto& v) {
        EXPECT_EQ(v.X1, &bot);
        hubTrucks.push_back(v.X2->GetPlantData());
    }));
    bot.Bind(bot.ResourceGathered.Subscribe([&](HarvestResource*) { ++ownSignals; }));
    bot.Bind(Hub::SheafCollected.Subscribe([&](const auto&) { ++sheafSignals; }));

    HarvestResource& first = world.MakePlant(*world.kindA);
    bot.Gather(first);
    EXPECT_EQ(bot.TrailLength(), 0);
    EXPECT_EQ(bot.GatheredCrops(world.kindA.get()), 500);
    EXPECT_FALSE(first.gameObject().activeSelf()); // taken out of play

    // 500 + 500 = 1000 fills one truck of 750 and leaves 250.
    bot.Gather(world.MakePlant(*world.kindA));
    EXPECT_EQ(bot.TrailLength(), 1);
    EXPECT_EQ(bot.GatheredCrops(world.kindA.get()), 250);

    // 500 of another kind never tops up the first kind's 250.
    bot.Gather(world.MakePlant(*world.kindB));
    EXPECT_EQ(bot.TrailLength(), 1);
    EXPECT_EQ(bot.GatheredCrops(world.kindB.get()), 500);

    HarvestResource& sheaf = world.MakeSheaf(*world.kindB, 1600, {3, 0, 3});
    bot.Gather(sheaf);
    EXPECT_EQ(bot.TrailLength(), 3); // 500 + 1600 = 2100: two more trucks at once, 600 left
    EXPECT_EQ(bot.GatheredCrops(world.kindB.get()), 600);
    EXPECT_FALSE(sheaf.GetSheaf()->IsCommissioned()); // back in its pool

    // The signals count trucks and not gathers: four gathers filled three trucks, and the one
    // sheaf that filled two is reported twice.
    EXPECT_EQ(hubTrucks, (std::vector<PlantData*>{world.kindA.get(), world.kindB.get(), world.kindB.get()}));
    EXPECT_EQ(ownSignals, 3);
    EXPECT_EQ(sheafSignals, 1);
    EXPECT_EQ(bot.TotalHarvested(), 500 + 500 + 500 + 1600);
}

TEST_F(HarvesterGatherTest, HarvestedAmountIsAPercentOfTheFieldRoundedTiesToEven) {
    struct Case {
        std::int64_t total, harvested;
        double percent;
    };
    // 49 / 400 is 12.25 % and 51 / 400 is 12.75 %. Both are ties at one decimal and go to the even
    // digit, 12.2 and 12.8. A field with a total of 0 gives 0 rather than a division by zero.
    const Case cases[] = {{400, 49, 12.2}, {400, 51, 12.8}, {1000, 123, 12.3}, {3, 1, 33.3}, {0, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harvested);
        // Tracked costs add up and the bot keeps its total, so both are cleared or the cases would
        // run into each other.
        ResourcesSystem::ResetForTests();
        ResourcesSystem::TrackCost(c.total);
        bot.Reset();
        world.kindA->_plantCost = c.harvested;
        bot.Gather(world.MakePlant(*world.kindA));
        EXPECT_DOUBLE_EQ(bot.HarvestedAmount(), c.percent);
    }
}

TEST_F(HarvesterGatherTest, LevelsFollowTheThresholdsAndOnlyRise) {
    world.config->config.Harvest.LevelThresholds = {0, 5, 10, 25};
    bot.Reset();
    ResourcesSystem::TrackCost(1000);
    struct Case {
        std::int64_t addCost; // a plant of this cost, gathered on top of the ones before
        int level;
        float next, prev;
    };
    // 7.5 %: two thresholds reached; 30 %: all four (capped at level 4, both goals the last one).
    const Case cases[] = {{75, 2, 10, 5}, {225, 4, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addCost);
        world.kindA->_plantCost = c.addCost;
        bot.Gather(world.MakePlant(*world.kindA));
        EXPECT_EQ(bot.HarvesterLevel(), c.level);
        EXPECT_FLOAT_EQ(bot.NextGoal, c.next);
        EXPECT_FLOAT_EQ(bot.PrevGoal, c.prev);
    }
    // The field grows (its share falls to 3 %): the level stays.
    ResourcesSystem::TrackCost(9000);
    // 301 of 10000 would reach just the first threshold and mean level 1 if levels could fall.
    world.kindA->_plantCost = 1;
    bot.Gather(world.MakePlant(*world.kindA));
    EXPECT_EQ(bot.HarvesterLevel(), 4);
}

TEST_F(HarvesterGatherTest, ThresholdsAreFloatsComparedWithTheDoubleAmount) {
    // 0.1f widened is 0.100000001...: an amount of exactly 0.1 % falls short of it.
    world.config->config.Harvest.LevelThresholds = {0, 0.1f};
    bot.Reset();
    ResourcesSystem::TrackCost(1000);
    world.kindA->_plantCost = 1;
    bot.Gather(world.MakePlant(*world.kindA));
    ASSERT_DOUBLE_EQ(bot.HarvestedAmount(), 0.1);
    EXPECT_EQ(bot.HarvesterLevel(), 1);
    // 2 of 1000 is 0.2 %, clearly above the widened threshold.
    bot.Gather(world.MakePlant(*world.kindA));
    EXPECT_EQ(bot.HarvesterLevel(), 2);
}

TEST_F(HarvesterGatherTest, LevelUpsAreAnnouncedAndForcedLevelsAreNot) {
    std::vector<int> announced;
    HarvesterMachine::services.playerLevelUp = [&](HarvesterMachine& h) {
        // Reading the level inside the callback shows that it is already raised when the notice
        // goes out: 600 of 1000 is 60 %, past the threshold of 50.
        announced.push_back(h.HarvesterLevel());
    };
    world.config->config.Harvest.LevelThresholds = {0, 50};
    bot.Reset();
    bot.Run(); // starts at level 1, forced: no notice
    ResourcesSystem::TrackCost(1000);
    world.kindA->_plantCost = 600;
    bot.Gather(world.MakePlant(*world.kindA));
    EXPECT_EQ(announced, std::vector<int>{2});
    bot.SetDead(HarvesterMachine::DeathReasonEnemy);
    bot.SetHarvesterLevel(3, true); // the dead do not change
    EXPECT_EQ(bot.HarvesterLevel(), 2);
}

TEST_F(HarvesterGatherTest, ANonPositiveAmountPerTruckAddsNoTrucksAndLogs) {
    // No number of trucks can be worked out from an amount of 0. The harvest must still be counted
    // and the gather must return.
    world.config->config.Harvest.AmountPerTruck = 0;
    bot.Reset();
    engine::LogCapture log;
    bot.Gather(world.MakePlant(*world.kindA));
    EXPECT_EQ(bot.TrailLength(), 0);
    EXPECT_EQ(bot.TotalHarvested(), 500);
    EXPECT_TRUE(log.Contains("AmountPerTruck"));
}
