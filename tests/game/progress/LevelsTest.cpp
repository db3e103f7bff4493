// The level catalogue, the level progress of the save record, the migration of older saves and the
// start of the catalogue in the game scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelAdjustmentTable.h"
#include "game/progress/LevelSettingsUpdater.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

using game::GameData;
using game::LevelData;
using game::LevelsSettings;
using game::PlantData;

namespace {

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"A", "B", "C"}) {
            LevelData level;
            level.LevelId = id;
            // Both kinds grow on all three levels with chances 2 and 3. RefreshSummaries has to
            // run after they are set, as it works out the sum of 5 that the draws use.
            level.levelPlants = {{&p, 2}, {&q, 3}};
            level.RefreshSummaries();
            settings.levels.push_back(level);
        }
        // Reaching B takes 10 of P; reaching C takes 10 of P and 5 of Q. The first level has no
        // requirement.
        settings.levels[1].unlockPlants = {{&p, 10}};
        settings.levels[2].unlockPlants = {{&p, 10}, {&q, 5}};
        table._data = {{2, "B"}, {3, "C"}};
    }
    // Replaces the counts instead of adding to them. A zero is skipped, so that kind has no entry
    // at all, not an entry of 0.
    void Harvested(int pCount, int qCount) {
        GameData::ClearHarvestedPlants();
        if (pCount) GameData::AddHarvestedPlant(&p, pCount);
        if (qCount) GameData::AddHarvestedPlant(&q, qCount);
    }

    progress_test::CleanGameData clean;
    PlantData p{"P"};
    PlantData q{"Q"};
    LevelsSettings settings;
    game::LevelAdjustmentTable table;
};

TEST_F(LevelsTest, LevelsAreFoundByIdAndByNumber) {
    // No id counts as level 1, which is the state of a new save, while an unknown id gives 0.
    // Valid numbers therefore start at 1, one above the index.
    EXPECT_EQ(settings.GetLevelNumber(""), 1);
    EXPECT_EQ(settings.GetLevelNumber("C"), 3);
    EXPECT_EQ(settings.GetLevelNumber("nope"), 0);
    EXPECT_EQ(settings.GetLevelData("B"), &settings.levels[1]);
    EXPECT_EQ(settings.GetLevelData("nope"), nullptr);
    EXPECT_EQ(settings.GetLevelDataAt(1), &settings.levels[0]);
    EXPECT_EQ(settings.GetLevelDataAt(0), nullptr);
    EXPECT_EQ(settings.GetLevelDataAt(4), nullptr);
    // What a person types for a field: a number from 1 or an id; anything else names none.
    for (auto [typed, id] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2", "B"}, {"C", "C"}, {"0", ""}, {"4", ""}, {"-1", ""}, {"2x", ""}, {"nope", ""}, {"", ""}})
        EXPECT_EQ(settings.FindLevelId(typed), id) << typed;
    EXPECT_EQ(LevelsSettings::Count(&settings), 3);
    EXPECT_EQ(LevelsSettings::Count(nullptr), 0);
    engine::LogCapture log;
    EXPECT_TRUE(settings.GetLevelUnlockPlants(9).empty());
    EXPECT_TRUE(log.Contains("LevelsSettings::"));
}

// Both look-ups must agree on the later entry; otherwise a number and its data would belong to
// different levels.
TEST_F(LevelsTest, ALaterLevelWithAUsedIdWinsTheIdLookups) {
    settings.levels[2].LevelId = "A";
    EXPECT_EQ(settings.GetLevelNumber("A"), 3);
    EXPECT_EQ(settings.GetLevelData("A"), &settings.levels[2]);
}

TEST_F(LevelsTest, APlantKindIsDrawnByTheRunningSumOfChances) {
    const LevelData& level = settings.levels[0]; // chances {2, 3}, sum 5
    // The running sums are 2 and 5, and a draw equal to a sum still belongs to that entry: 2.0
    // gives index 0, 2.01 gives 1. Above 5 there is no entry, hence -1.
    const std::pair<float, int> draws[] = {{0.0f, 0}, {2.0f, 0}, {2.01f, 1}, {5.0f, 1}, {5.5f, -1}};
    for (auto [r, index] : draws) EXPECT_EQ(level.PlantIndexFor(r), index) << r;

    std::set<PlantData*> drawn;
    // P is missed with a chance of 3 in 5 per draw, so 200 draws find both kinds without a fixed
    // seed.
    for (int i = 0; i < 200; ++i) drawn.insert(settings.GetLevelRandomPlant("A"));
    EXPECT_EQ(drawn, (std::set<PlantData*>{&p, &q}));
    EXPECT_EQ(settings.GetLevelRandomPlant("nope"), nullptr);
    // Chances that add up to less than their sum still give a kind of the level.
    settings.levels[0].ChancesSum = 50;
    for (int i = 0; i < 50; ++i) EXPECT_THAT(settings.GetLevelRandomPlant("A"), ::testing::AnyOf(&p, &q));
}

TEST_F(LevelsTest, RequirementsAreMetOnlyWhenEveryKindHasItsCount) {
    const auto& needs = settings.levels[2].unlockPlants; // P 10, Q 5
    struct Case {
        int p, q;
        bool met;
    };
    // A surplus of one kind does not make up for another: 50 of P without any Q is refused, while
    // exactly 10 and 5 is enough.
    for (Case c : {Case{12, 4, false}, Case{10, 5, true}, Case{50, 0, false}, Case{0, 0, false}}) {
        Harvested(c.p, c.q);
        EXPECT_EQ(GameData::AllHarvested(needs), c.met) << c.p << " " << c.q;
    }
    Harvested(10, 5);
    // An empty list of requirements counts as not met, even with plants in hand.
    EXPECT_FALSE(GameData::AllHarvested({}));
}

TEST_F(LevelsTest, TheNextLevelUnlocksWhenItsRequirementsAreMetAndTheCountsStartAgain) {
    Harvested(9, 0);
    EXPECT_FALSE(GameData::UnlockNextLevel(settings)); // B needs P 10
    // B asks only for 10 of P; the 2 left over and the 5 of Q are not carried on, because
    // unlocking clears all counts.
    Harvested(12, 5);
    EXPECT_TRUE(GameData::UnlockNextLevel(settings));
    EXPECT_EQ(GameData::LastOpenLevel(), "B");
    EXPECT_TRUE(GameData::HarvestedPlants().empty());
    Harvested(10, 5);
    EXPECT_TRUE(GameData::UnlockNextLevel(settings));
    EXPECT_EQ(GameData::LastOpenLevel(), "C");
    // At the last level nothing opens, and a refused unlock leaves the counts as they were.
    Harvested(99, 99);
    EXPECT_FALSE(GameData::UnlockNextLevel(settings)); // C is the last
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&p), 99);
}

// The unknown id is treated as level 1, so the next level is B and its need of 10 P decides.
TEST_F(LevelsTest, AnIdTheCatalogueNoLongerHasCountsAsLevelOne) {
    GameData::SetLastOpenLevel("retired");
    Harvested(10, 0);
    EXPECT_TRUE(GameData::UnlockNextLevel(settings));
    EXPECT_EQ(GameData::LastOpenLevel(), "B");
}

TEST_F(LevelsTest, UnlockingByNumberIsClampedToTheCatalogue) {
    const std::pair<int, const char*> cases[] = {{0, "A"}, {-5, "A"}, {2, "B"}, {99, "C"}};
    for (auto [number, id] : cases) {
        // Added in each round, so that finding the counts empty afterwards shows that the call
        // cleared them.
        GameData::AddHarvestedPlant(&p, 3);
        GameData::UnlockLevel(number, settings);
        EXPECT_EQ(GameData::LastOpenLevel(), id) << number;
        EXPECT_TRUE(GameData::HarvestedPlants().empty());
    }
    GameData::SetLastOpenLevel("");
    // Starts from no id, which is level 1, and opens B although nothing has been harvested.
    GameData::DebugUnlockNextLevel(settings);
    EXPECT_EQ(GameData::LastOpenLevel(), "B");
    LevelsSettings empty;
    // An empty catalogue has no level to clamp to, so the record is left alone.
    GameData::UnlockLevel(1, empty);
    EXPECT_EQ(GameData::LastOpenLevel(), "B");
}

TEST_F(LevelsTest, AnOlderSaveMovesToLevelIdsOnce) {
    table._data = {{1, "A"}, {2, "B"}, {3, "C"}};
    // The old save stores a number and a list by position. Number 3 becomes C through the table;
    // entry 0 of the list belongs to older level 1 and sets A to 40 over the loaded 90, entry 1
    // sets B to 75. C has no older value and keeps 12.
    GameData::data = game::GameDataSaveObject::FromJson(
        R"({"lastOpenLevel":3,"bestPercentLevels":[40,75],"LevelToBest":[{"Id":"A","Best":90},{"Id":"C","Best":12}]})");
    GameData::PostProcessData();
    game::LevelSettingsUpdater::MigrateSaveData(GameData::data, &table, settings);
    EXPECT_EQ(GameData::LastOpenLevel(), "C");
    // -1 marks the number as already moved. Without it the second start below would turn the
    // player's B back into C.
    EXPECT_EQ(GameData::data.lastOpenLevel, -1);
    EXPECT_EQ(GameData::GetBestPercentOfLevel("A"), 40.0f); // the older value replaces the loaded one
    EXPECT_EQ(GameData::GetBestPercentOfLevel("B"), 75.0f);
    EXPECT_EQ(GameData::GetBestPercentOfLevel("C"), 12.0f);
    EXPECT_TRUE(GameData::data.bestPercentLevels.empty());

    // A second start changes nothing.
    GameData::SetLastOpenLevel("B");
    game::LevelSettingsUpdater::MigrateSaveData(GameData::data, &table, settings);
    EXPECT_EQ(GameData::LastOpenLevel(), "B");
    GameData::Save();
    EXPECT_THAT(GameData::data.ToJson(), ::testing::HasSubstr(R"("bestPercentLevels":[],)"));
}

// Without a row the number is taken as it stands and held to the catalogue, so 7 becomes C. A best
// value is not guessed in the same way: the 55 is dropped and the look-up stays empty.
TEST_F(LevelsTest, WithoutARowAnOlderLevelIsTakenByItsNumberAndAnOlderBestIsDropped) {
    const std::pair<int, const char*> cases[] = {{2, "B"}, {3, "C"}, {7, "C"}};
    game::LevelAdjustmentTable none;
    for (auto [older, id] : cases) {
        // Starts each case from an empty record, so an id set by the case before cannot pass for a
        // new one.
        GameData::data = {};
        GameData::data.lastOpenLevel = older;
        GameData::data.bestPercentLevels = {55};
        engine::LogCapture log;
        game::LevelSettingsUpdater::MigrateSaveData(GameData::data, &none, settings);
        EXPECT_EQ(GameData::LastOpenLevel(), id) << older;
        EXPECT_EQ(GameData::data.lastOpenLevel, -1);
        EXPECT_TRUE(GameData::data.BestLookup.empty());
        EXPECT_TRUE(log.Contains("no adjustment row for older level"));
    }
}

TEST(LevelSettingsUpdaterTest, StartMigratesThenAnnouncesTheCatalogue) {
    progress_test::CleanGameData clean;
    engine::FrameLoop::ResetClock();
    engine::Dispatcher::Reset();
    auto settings = std::make_shared<LevelsSettings>();
    for (const char* id : {"A", "B", "C"}) {
        settings->levels.emplace_back();
        settings->levels.back().LevelId = id;
    }
    auto table = std::make_shared<game::LevelAdjustmentTable>();
    table->_data = {{2, "B"}};
    GameData::data.lastOpenLevel = 2;

    std::vector<std::string> heard;
    auto s1 = game::Hub::SetupLevelSettings.Subscribe([&](LevelsSettings* s) {
        // The stored level is read while the signal is being handled, so seeing B here shows that
        // the migration of number 2 had finished before the announcement.
        heard.push_back("SetupLevelSettings " + GameData::LastOpenLevel());
        EXPECT_EQ(s, settings.get());
        EXPECT_TRUE(s->IsInitialized());
    });
    auto s2 = game::Hub::SettingsReady.Subscribe([&](engine::Unit) { heard.push_back("SettingsReady"); });
    {
        engine::Scene scene;
        auto& updater = scene.CreateGameObject("LevelSettings").AddComponent<game::LevelSettingsUpdater>();
        // Both are handed over after the component is added but before the first frame, in which
        // the updater does its work; until then nothing is heard.
        updater._currentSettings = settings;
        updater._table = table;
        EXPECT_TRUE(heard.empty());
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        EXPECT_EQ(heard, (std::vector<std::string>{"SetupLevelSettings B", "SettingsReady"}));
        EXPECT_EQ(game::LevelSettingsUpdater::CurrentSettings(), settings.get());
    }
    // The scene has ended with the block above, and the static pointer must not be left on an
    // updater that is gone.
    EXPECT_EQ(game::LevelSettingsUpdater::CurrentSettings(), nullptr);
    s1.Dispose();
    s2.Dispose();
}

} // namespace
