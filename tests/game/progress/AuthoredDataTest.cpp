// The authored plant kinds, levels, adjustment table and leaderboard tables load, keep the promises
// the game makes about them, and bad files are refused with the file, the JSON pointer and the problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/progress/LeaderboardSettingsLoader.h"
#include "game/progress/LevelAdjustmentTableLoader.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/progress/WorldLeaderboardSystem.h"
#include "game/records/GameSettings.h"
#include "game/records/PlantDataLoader.h"

using ::testing::HasSubstr;

namespace {

// The loads form a chain: levels are resolved against the plant kinds, and the adjustment table
// against the levels, so a mistake in an early file also stops the later steps. The checks are
// bounds rather than exact values, which leaves room to tune the data without touching the test.
TEST(AuthoredDataTest, TheShippedDataLoadsAndGrowsFieldByField) {
    engine::LogCapture log; // a misspelt key is only a warning: there must be none
    auto plants = game::PlantDataLoader::LoadAll();
    ASSERT_GE(plants.size(), 8u);
    std::set<std::string> colours;
    for (const auto& p : plants) {
        EXPECT_GT(p->PlantCost(), 0) << p->Id();
        colours.insert(std::to_string(p->Color().r) + std::to_string(p->Color().g) +
                       std::to_string(p->Color().b));
    }
    EXPECT_EQ(colours.size(), plants.size()) << "every kind has its own colour";

    auto levels = game::LevelsSettingsLoader::Load(plants);
    ASSERT_GE(levels->LevelsCount(), 10);
    // A first field a new player can last two minutes on.
    EXPECT_EQ(levels->levels.front().botsCount, 2);
    EXPECT_GE(levels->levels.back().botsCount, 9);
    std::set<std::string> skinGroups;
    // Starts at the second level, as each is compared with the one before it. Equal bot counts are
    // allowed, a drop is not.
    for (int i = 1; i < levels->LevelsCount(); ++i) {
        const auto& before = levels->levels[static_cast<std::size_t>(i - 1)];
        const auto& level = levels->levels[static_cast<std::size_t>(i)];
        EXPECT_GE(level.botsCount, before.botsCount) << level.LevelId;
        // Kept as a set, so a group named on two levels counts once towards the four required.
        if (level.HasSkinGroupToUnlock()) skinGroups.insert(level.SkinGroupToUnlock());
    }
    EXPECT_GE(skinGroups.size(), 4u);

    // Every older level number maps to a level of the catalogue (the loader checks the ids).
    auto table = game::LevelAdjustmentTableLoader::Load(levels.get());
    // Rows are required from number 2 on; a missing row for level 1 does not fail here.
    for (int n = 2; n <= levels->LevelsCount(); ++n) EXPECT_NE(table->Find(n), nullptr) << n;

    game::GameSettings gameSettings;
    game::LeaderboardSettingsLoader::LoadInto(gameSettings);
    ASSERT_NE(gameSettings.LeaderboardSettings(), nullptr);
    // Read after the last of the four loads, so this one check covers the warnings of all of them.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    game::LeaderboardData start;
    // The false marks a new player, who is put at the base place of the band for score 0 without
    // any random spread.
    game::WorldLeaderboardSystem::SetupVersioningData(start, false, *gameSettings.LeaderboardSettings(),
                                                      levels.get(), 0, 0);
    EXPECT_THAT(start.Position, ::testing::AllOf(::testing::Ge(200000), ::testing::Le(300000)));
    // Forty good matches take a new player well up the board without reaching the top.
    engine::Random::InitState(7);
    // Each match works on the record that the one before left, so the climb adds up and the band
    // is chosen anew from the current place.
    for (int match = 0; match < 40; ++match)
        game::WorldLeaderboardSystem::PerformProgression(start, 40, *gameSettings.LeaderboardSettings());
    EXPECT_THAT(start.Position, ::testing::AllOf(::testing::Ge(1000), ::testing::Le(100000)));
}

// Expects the loader to throw with every fragment in its message.
template <class F> void ExpectRefused(F&& load, std::initializer_list<const char*> fragments) {
    // The failure for an accepted input is not fatal, so the remaining checks of the caller still
    // run. Only AssetError is caught; an exception of another type escapes and fails the whole
    // test.
    try {
        load();
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        for (const char* f : fragments) EXPECT_THAT(e.what(), HasSubstr(f));
    }
}

TEST(AuthoredDataTest, ABadCatalogueIsRefusedWithWhereAndWhy) {
    // The only kinds the catalogue may name. They need no more than an id here, and "rye" in a
    // case below is refused because it is not among them.
    std::vector<std::shared_ptr<game::PlantData>> plants = {std::make_shared<game::PlantData>("wheat"),
                                                            std::make_shared<game::PlantData>("corn")};
    // A valid level that grows wheat only. With corn only on the second level, the cases can tell
    // a plant the player has already met from one still out of reach.
    const std::string first =
        R"({"LevelId":"a","levelWorldTemplate":"w","botsCount":3,"levelPlants":[{"PlantData":"wheat","chance":1}]})";
    // The extra text is put inside the object just before its closing brace, so a body that is not
    // empty has to begin with a comma.
    auto second = [](const char* id, const char* body) {
        return std::string(R"({"LevelId":")") + id +
               R"(","levelWorldTemplate":"w","botsCount":3,"levelPlants":[{"PlantData":"corn","chance":1}])" +
               body + "}";
    };
    // Each text breaks one rule, and its pointer counts from 0, so /levels/1 is the second level.
    // The corn case shows why the order of levels matters: level b asks for 5 corn, but corn grows
    // only on b itself, so nobody could collect it beforehand. Without any unlockPlants a later
    // level could not be opened at all.
    const std::pair<std::string, std::vector<const char*>> cases[] = {
        {R"({"levels":[]})", {"lv.json", "/levels", "lists no level"}},
        {R"({"levels":[{"LevelId":"a","levelWorldTemplate":"w","botsCount":3,"levelPlants":[{"PlantData":"rye","chance":1}]}]})",
         {"/levels/0/levelPlants/0/PlantData", "rye"}},
        {"{\"levels\":[" + first + "," + second("a", R"(,"unlockPlants":[{"PlantData":"wheat","count":5}])") +
             "]}",
         {"/levels/1/LevelId", "earlier level"}},
        {"{\"levels\":[" + first + "," + second("b", "") + "]}",
         {"/levels/1/unlockPlants", "never be unlocked"}},
        {"{\"levels\":[" + first + "," + second("b", R"(,"unlockPlants":[{"PlantData":"corn","count":5}])") +
             "]}",
         {"/levels/1/unlockPlants/0/PlantData", "grows on no earlier level"}},
        {"{\"levels\":[" + first + "," + second("b", R"(,"unlockPlants":[{"PlantData":"wheat","count":0}])") +
             "]}",
         {"/levels/1/unlockPlants/0/count"}},
        {R"({"levels":[{"LevelId":"a","levelWorldTemplate":"w","botsCount":3,"levelPlants":[{"PlantData":"wheat","chance":0}]}]})",
         {"/levels/0/levelPlants", "add up to 0"}},
        {R"({"levels":[{"LevelId":"a","botsCount":3,"levelPlants":[{"PlantData":"wheat","chance":1}]}]})",
         {"/levels/0/levelWorldTemplate", "missing"}},
    };
    for (const auto& [text, fragments] : cases) {
        SCOPED_TRACE(text);
        try {
            // The name is used for messages only; the text comes from the string, and no such file
            // is read.
            game::LevelsSettingsLoader::Parse(text, "lv.json", plants);
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            for (const char* f : fragments) EXPECT_THAT(e.what(), HasSubstr(f));
        }
    }
    // The counterpart that must pass: 5 wheat, grown on level a, opens level b. It also supplies
    // the ids a and b for the table checks that follow.
    auto good = game::LevelsSettingsLoader::Parse(
        "{\"levels\":[" + first + "," + second("b", R"(,"unlockPlants":[{"PlantData":"wheat","count":5}])") +
            "]}",
        "lv.json", plants);
    // The text holds no sum; parsing works it out from the chances, here a single 1.
    EXPECT_EQ(good->levels[1].ChancesSum, 1.0f);
    // With a catalogue given, a target id that is not in it is refused.
    ExpectRefused(
        [&] {
            game::LevelAdjustmentTableLoader::Parse(R"({"AdjustData":[{"From":2,"To":"zz"}]})", "t.json",
                                                    good.get());
        },
        {"t.json", "/AdjustData/0/To", "zz"});
    // No catalogue is given here, so only the table itself is checked. The second row repeats From
    // 2, and the error points at that row, not at the first.
    ExpectRefused(
        [] {
            game::LevelAdjustmentTableLoader::Parse(
                R"({"AdjustData":[{"From":2,"To":"a"},{"From":2,"To":"b"}]})", "t.json");
        },
        {"/AdjustData/1/From"});
}

TEST(AuthoredDataTest, BadLeaderboardTablesAndPlantKindsAreRefused) {
    // A valid part shared by the first three tables, so that only their user bands are at fault.
    const std::string progression =
        R"("RatingProgression":[{"MaxSheaves":5,"PositionMin":1,"PositionMax":9,"StepMin":1,"StepMax":2}])";
    // The bands must start at score 0, which a first band from 10 does not. A band from 0 to 0 is
    // refused at its upper end. A place of 5 with a spread of -5 could reach 5 - 5 = 0, which is
    // no place.
    const std::pair<std::string, std::vector<const char*>> boards[] = {
        {R"({"PreviousUsersData":[{"MinScore":10,"MaxScore":20,"PositionResult":5}],)" + progression + "}",
         {"/PreviousUsersData", "score 0"}},
        {R"({"PreviousUsersData":[{"MinScore":0,"MaxScore":0,"PositionResult":5}],)" + progression + "}",
         {"/PreviousUsersData/0/MaxScore"}},
        {R"({"PreviousUsersData":[{"MinScore":0,"MaxScore":9,"PositionResult":5,"PositionRng":-5}],)" +
             progression + "}",
         {"/PreviousUsersData/0/PositionRng", "below place 1"}},
        {R"({"PreviousUsersData":[{"MinScore":0,"MaxScore":9,"PositionResult":5}],"RatingProgression":[]})",
         {"/RatingProgression", "at least one"}},
    };
    for (const auto& [text, fragments] : boards)
        ExpectRefused([&] { game::LeaderboardSettingsLoader::Parse(text, "lb.json"); }, {fragments[0]});
    // Goes through the file system, and a missing file raises the same error type as bad content.
    ExpectRefused([] { game::LeaderboardSettingsLoader::Load("leaderboard/none.json"); }, {"not found"});

    game::PlantData plant;
    ExpectRefused(
        [&] {
            // The colour has five digits after the # where six are wanted.
            game::PlantDataLoader::Parse(
                R"({"Id":"x","PlantTileTemplate":"t","PlantCost":1,"SheafTemplate":"s","CartProp":"c","PlantTemplates":[{"plantTemplate":"p"}],"Color":"#12345"})",
                "x.json", plant);
        },
        {"x.json", "/Color", "#RRGGBB"});
    ExpectRefused(
        [&] {
            game::PlantDataLoader::Parse(
                R"({"Id":"x","PlantTileTemplate":"t","PlantCost":1,"SheafTemplate":"s","CartProp":"c","PlantTemplates":[]})",
                "x.json", plant);
        },
        {"/PlantTemplates", "at least one"});
    // Both refused texts carry the id "x" and were parsed into this same object, so an empty id
    // shows that parsing does not store it before the checks have passed.
    EXPECT_EQ(plant.Id(), "") << "a refused kind is left as it was";
}

// The running sums are 30 and 80, and a draw takes the first entry whose sum is not below it: 30
// still gives a, 31 gives b, 80 still b. The chances stop short of 100, so 81 to 99 fit no entry
// and fall back to the first.
TEST(AuthoredDataTest, APlantTemplateIsDrawnByTheRunningSumOfChances) {
    game::PlantData plant("p");
    plant._plantTemplates = {{"a", 30}, {"b", 50}};
    const std::pair<int, const char*> draws[] = {{0, "a"},  {30, "a"}, {31, "b"},
                                                 {80, "b"}, {81, "a"}, {99, "a"}};
    for (auto [r, name] : draws) EXPECT_EQ(plant.PlantTemplateFor(r), name) << r;
}

} // namespace
