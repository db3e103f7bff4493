// The world leaderboard: the starting place, the climb per match, the band look-ups and the
// component on its signals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/progress/GameData.h"
#include "game/progress/LeaderboardSettings.h"
#include "game/progress/LevelsSettings.h"
#include "game/progress/WorldLeaderboardSystem.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"
#include "game/records/Settings.h"
#include "game/records/SettingsManager.h"

using game::GameData;
using game::LeaderboardData;
using game::LeaderboardSettings;
using game::WorldLeaderboardSystem;

namespace {

class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.SetName("board");
        // Each band reads lowest score, highest score, base place and spread. The single
        // progression row covers every place, counts 20 sheaves as a full match and draws a step
        // from 5 up to, but not including, 9.
        settings._previousUsersData = {{0, 100, 50000, 500}, {100, 1000, 5000, 300}};
        settings._ratingProgression = {{20, 1, INT_MAX, 5, 9}};
        // The first three levels require 0, 40 and 60 plants.
        for (int need : {0, 40, 60, 70}) {
            game::LevelData level;
            level.LevelId = "L" + std::to_string(levels.levels.size() + 1);
            // The need is split over two entries of the same kind, 40 as 20 + 20, so a requirement
            // only comes out right if all entries of a level are added. The second part is a
            // remainder, which keeps odd numbers whole.
            if (need) level.unlockPlants = {{&wheat, need / 2}, {&wheat, need - need / 2}};
            levels.levels.push_back(level);
        }
    }

    // Members are destroyed in reverse order, so the save record is cleaned up last, and the wheat
    // outlives the levels that point to it.
    progress_test::CleanGameData clean;
    game::PlantData wheat{"wheat"};
    LeaderboardSettings settings;
    game::LevelsSettings levels;
};

// The band has a spread of 500, yet twenty seeds all give exactly 50000: a new player gets the
// base place without any draw showing in it.
TEST_F(LeaderboardTest, ANewPlayerStartsAtTheBasePlaceOfScoreZero) {
    LeaderboardData data;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        WorldLeaderboardSystem::SetupVersioningData(data, false, settings, &levels, 0, 0);
        EXPECT_EQ(data, (LeaderboardData{50000, 0}));
    }
}

TEST_F(LeaderboardTest, AReturningPlayerIsPlacedByTheProgressMadeSoFar) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        engine::Random::InitState(seed);
        // Replays the draws the system will make. The numbers are taken first, then the same seed
        // is set again, so the call sees the identical sequence. This relies on the order of the
        // draws, bonus before spread; swapping them in the system breaks the test.
        int bonus = engine::Random::Range(0, 100);
        int spread = engine::Random::Range(0, 300);
        engine::Random::InitState(seed);
        LeaderboardData data;
        WorldLeaderboardSystem::SetupVersioningData(data, true, settings, &levels, 3, 25);
        // Three levels require 0 + 40 + 60, and 25 plants are in hand, so the score is 125 plus a
        // bonus below 100. That lies in the band from 100 to 1000, whose base place is 5000.
        EXPECT_EQ(data.Score, 0 + 40 + 60 + 25 + bonus);
        EXPECT_EQ(data.Position, 5000 + spread);
    }
    // Past the end of the catalogue, every level counts once.
    settings._previousVersionRndScore = 0;
    LeaderboardData data;
    // Level 99 does not exist; the four levels add up to 0 + 40 + 60 + 70 = 170, with the random
    // bonus switched off.
    WorldLeaderboardSystem::SetupVersioningData(data, true, settings, &levels, 99, 0);
    EXPECT_EQ(data.Score, 170);
}

// With a base of 1000 and a spread of -300 the draw runs from -300 to -1, so the places run from
// 700 to 999 and 1000 itself does not occur. The last check asks for over 100 different places,
// which a nearly constant draw would not reach.
TEST_F(LeaderboardTest, ANegativeSpreadPlacesThePlayerJustAboveTheBasePlace) {
    settings._previousUsersData = {{0, INT_MAX, 1000, -300}};
    std::set<int> places;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        engine::Random::InitState(seed);
        LeaderboardData data;
        WorldLeaderboardSystem::SetupVersioningData(data, true, settings, &levels, 1, 0);
        places.insert(data.Position);
    }
    EXPECT_GE(*places.begin(), 700);
    EXPECT_LE(*places.rbegin(), 999);
    EXPECT_GT(places.size(), 100u);
}

TEST_F(LeaderboardTest, TheClimbIsTheStepScaledByWhatWasCollected) {
    std::set<int> halfClimbs;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        engine::Random::InitState(seed);
        // The seed is set again before each of the two matches, so both draw this same step and
        // differ only in what was collected.
        int step = engine::Random::Range(5, 9);
        engine::Random::InitState(seed);
        LeaderboardData half{12, 100};
        WorldLeaderboardSystem::PerformProgression(half, 10, settings);
        halfClimbs.insert(12 - half.Position);
        EXPECT_EQ(half.Score, 110);
        // 10 of 20 sheaves give half the step, with halves rounded up: 5 gives 3, 6 gives 3, 7
        // gives 4 and 8 gives 4. That is why the set at the end holds just 3 and 4.
        EXPECT_EQ(12 - half.Position, (step + 1) / 2) << step;

        engine::Random::InitState(seed);
        LeaderboardData full{12, 0};
        WorldLeaderboardSystem::PerformProgression(full, 40, settings); // capped at the full step
        EXPECT_EQ(12 - full.Position, step);
    }
    EXPECT_EQ(halfClimbs, (std::set<int>{3, 4}));
}

TEST_F(LeaderboardTest, ThePlaceNeverGoesBelowOneAndNoSheavesMeansNoClimb) {
    // The smallest step is 5, and 3 - 5 would be -2, so the place is held at 1.
    LeaderboardData near{3, 0};
    WorldLeaderboardSystem::PerformProgression(near, 20, settings);
    EXPECT_EQ(near, (LeaderboardData{1, 20}));

    // A full match of 0 sheaves must not be divided by; the place stays at 500. The score would
    // pass INT_MAX by 25 and is held there instead of overflowing.
    settings._ratingProgression = {{0, 1, INT_MAX, 5, 9}};
    LeaderboardData still{500, INT_MAX - 5};
    WorldLeaderboardSystem::PerformProgression(still, 30, settings);
    EXPECT_EQ(still, (LeaderboardData{500, INT_MAX}));
}

TEST_F(LeaderboardTest, ABandThatFitsNothingWarnsAndTheFirstIsUsed) {
    engine::LogCapture log;
    // The highest band ends at 1000, so 5000 fits none and the first band with place 50000 is
    // used.
    EXPECT_EQ(settings.GetVersionDataForScore(5000).PositionResult, 50000);
    EXPECT_TRUE(log.Contains("LeaderboardSettings:: (board)  Unable to find version data for score 5000. "
                             "Make sure to include correct ranges"));
    // Place 5 lies before both bands and falls back to the first, with 20 sheaves; 25 lies within
    // the second, with 30.
    settings._ratingProgression = {{20, 10, 20, 1, 2}, {30, 20, 30, 3, 4}};
    EXPECT_EQ(settings.GetProgressionForPosition(5).MaxSheaves, 20);
    EXPECT_TRUE(log.Contains("LeaderboardSettings:: (board)  Unable to find progression data for position 5. "
                             "Make sure to include correct ranges"));
    EXPECT_EQ(settings.GetProgressionForPosition(25).MaxSheaves, 30);
}

class WorldLeaderboardSystemTest : public LeaderboardTest {
protected:
    void SetUp() override {
        // The base fills the settings first, because the next lines copy them into the shared
        // object. Changes a test makes to settings after that do not reach the system.
        LeaderboardTest::SetUp();
        auto gameSettings = std::make_shared<game::GameSettings>();
        shared = std::make_shared<LeaderboardSettings>(settings);
        gameSettings->SetLeaderboardSettings(shared);
        game::Settings::GameSettings = gameSettings;
        system = &scene.CreateGameObject("WorldLeaderboard").AddComponent<WorldLeaderboardSystem>();
        // The signal passes a pointer to the record, so a copy is kept for each change; stored
        // pointers would all show the latest state.
        heard = game::Hub::WorldLeaderboardDataChanged.Subscribe(
            [this](LeaderboardData* d) { changes.push_back(*d); });
    }
    void TearDown() override {
        // The subscriber uses this fixture, so it is ended before the fixture goes away; the
        // global settings are reset for the tests after it.
        heard.Dispose();
        game::SettingsManager::ResetForTests();
    }

    engine::Scene scene;
    std::shared_ptr<LeaderboardSettings> shared;
    WorldLeaderboardSystem* system = nullptr;
    engine::Disposable heard;
    std::vector<LeaderboardData> changes;
};

// The first announcement finds no place and gives the new player's 50000. The second finds 777,
// leaves it alone and announces nothing, so the number of changes stays at 1.
TEST_F(WorldLeaderboardSystemTest, TheCatalogueAnnouncementPlacesOnlyAPlayerWithoutAPlace) {
    game::Hub::SetupLevelSettings.Fire(&levels);
    EXPECT_EQ(GameData::LeaderboardData(), (LeaderboardData{50000, 0}));
    ASSERT_EQ(changes.size(), 1u);

    GameData::data.LeaderboardData = {777, 9};
    game::Hub::SetupLevelSettings.Fire(&levels);
    EXPECT_EQ(GameData::LeaderboardData(), (LeaderboardData{777, 9}));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(WorldLeaderboardSystemTest, AFinishedMatchMovesTheStoredRecord) {
    game::Hub::SetupLevelSettings.Fire(&levels);
    GameData::data.LeaderboardData = {12, 0};
    game::PlantData corn{"corn"};
    // All entries count, including the one without a kind: 30 + 10 + 2 = 42. That is above the 20
    // of a full match, so the whole step of 5 to 8 applies, and place 12 becomes 4 to 7.
    game::PlantCountMap counts{{&wheat, 30}, {&corn, 10}, {nullptr, 2}};
    game::Hub::CollectedPlantsFinalized.Fire(&counts);
    EXPECT_EQ(GameData::LeaderboardData().Score, 42);
    EXPECT_THAT(GameData::LeaderboardData().Position, ::testing::AllOf(::testing::Ge(4), ::testing::Le(7)));

    game::Hub::CollectedPlantsFinalized.Fire(nullptr);
    EXPECT_EQ(GameData::LeaderboardData().Score, 42);
    // The first placing, the match and the call without counts make three; the last leaves the
    // score alone but is still announced. Writing the record directly announces nothing.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(WorldLeaderboardSystemTest, AMatchBeforeThePlayerWasPlacedDoesNotReachTheTop) {
    // Set by hand because the catalogue is not announced in this test.
    system->_leaderboardSettings = shared;
    game::PlantCountMap counts{{&wheat, 20}};
    game::Hub::CollectedPlantsFinalized.Fire(&counts);
    // The match first gives the player the base place of 50000 and then climbs at most 8. Climbing
    // from the empty record instead would have ended at place 1.
    EXPECT_GE(GameData::LeaderboardData().Position, 50000 - 8);
    EXPECT_EQ(GameData::LeaderboardData().Score, 20);
}

} // namespace
