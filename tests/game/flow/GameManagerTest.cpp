/*
 * Drives a match through its states by running fixed-length frames over a small scene with a
 * player, a bot and a game manager. Tests act through the manager's calls or by firing Hub
 * signals, let simulated time pass, and then look at the state, the round clock and the recorded
 * signals. A trace hook writes signals to a list, so their order can be checked as well as their
 * presence. The clock, dispatcher, application and hook are global, so the fixture resets or
 * detaches them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "game/flow/GameManager.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/GameConfigManage.h"
#include "game/records/Hub.h"

using namespace game;

namespace {

// Only counts the calls, so a test can tell that the chain of carts was told to explode.
struct RecordingHarvester : HarvesterMachine {
    using HarvesterMachine::HarvesterMachine;
    int cartsExploded = 0;
    void ExplodeCarts() override { ++cartsExploded; }
};

// The hook is a free function with no fixture to reach, so it finds the running test's list
// through this pointer. Null means nobody is recording.
std::vector<std::string>* g_log = nullptr;
void Record(std::string_view name, const std::string& payload) {
    // A signal without payload arrives as "null" and is stored as its bare name; others become the
    // name, a space and the payload.
    if (g_log) g_log->push_back(std::string(name) + (payload == "null" ? "" : " " + payload));
}

class GameManagerTest : public ::testing::Test {
protected:
    // Global state is cleared before objects exist, and the manager gets its player, save callback
    // and 30 second round before the first frame, in which it starts. The state listener is
    // attached before that frame and the signal hook after it, so `states` begins with MainMenu
    // while `signals` begins empty.
    void SetUp() override {
        engine::FrameLoop::ResetClock();
        engine::Dispatcher::Reset();
        engine::Application::ResetForTests();
        config = &scene.CreateGameObject("config").AddComponent<GameConfigManage>();
        config->config.RoundTime = 30;
        auto& p = scene.CreateGameObject("Player");
        player = &p.AddComponent<RecordingHarvester>();
        player->m_IsPlayer = true;
        bot = &scene.CreateGameObject("Bot").AddComponent<RecordingHarvester>();
        gm = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
        gm->playerMachine = player;
        gm->services.saveGameData = [this] { ++saves; };
        gm->StateChanged().Subscribe(
            [this](const GameManager::StateChange& c) { states.push_back(c.newGameState); });
        Frame(); // Start: main menu
        g_log = &signals;
        SignalTrace::SetHook(&Record);
    }
    void TearDown() override {
        // The scene is destroyed after TearDown, so the hook is detached here to keep late signals
        // out of the list.
        SignalTrace::SetHook(nullptr);
        g_log = nullptr;
        engine::Log::SetEnabled(true);
    }
    void Frame() { engine::FrameLoop::RunFrame(scene, 1.0f / 60); }
    void RunFor(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.1 s is 6 frames and 0.45 s is 27.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Frame();
    }
    // Preparation takes between 0.45 and 0.55 s, so 0.6 s is enough to be in play. A failed
    // assertion leaves this helper but not the test that called it.
    void StartAndPlay() {
        gm->StartGame();
        RunFor(0.6f);
        ASSERT_EQ(gm->CurrentState(), GameState::GamePlay);
    }
    // Index of the first signal with this name at or after `from`, or -1.
    int Find(const std::string& name, int from = 0) const {
        // Matches the start of the entry, so a bare name is found whatever its payload, and a name
        // with payload narrows the search.
        for (int i = from; i < static_cast<int>(signals.size()); ++i)
            if (signals[static_cast<std::size_t>(i)].rfind(name, 0) == 0) return i;
        return -1;
    }

    engine::Scene scene;
    GameConfigManage* config = nullptr;
    RecordingHarvester* player = nullptr;
    RecordingHarvester* bot = nullptr;
    GameManager* gm = nullptr;
    std::vector<std::string> signals;
    std::vector<GameState> states;
    int saves = 0;
};

} // namespace

TEST_F(GameManagerTest, AMatchRunsFromPreparationToTimeout) {
    EXPECT_EQ(gm->CurrentState(), GameState::MainMenu);
    EXPECT_EQ(player->transform().position(), engine::Vector3(0, 100, 0));
    gm->StartGame();
    gm->StartGame(); // already preparing: nothing runs again
    EXPECT_EQ(signals, (std::vector<std::string>{"ResetGameplayData", "GamePrepareEntered"}));
    RunFor(0.45f);
    EXPECT_EQ(gm->CurrentState(), GameState::GamePrepare);
    RunFor(0.1f);
    ASSERT_EQ(gm->CurrentState(), GameState::GamePlay);
    EXPECT_TRUE(GameManager::MatchRunning());
    EXPECT_EQ(signals[2], "GameplayEntered \"GamePlay\"");
    EXPECT_EQ(signals[3], "GameStarted");
    // Three frames more than the clock holds, so rounding cannot leave the match just short of its
    // end.
    RunFor(gm->RoundTime() + 0.05f);
    ASSERT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(gm->RoundTime(), 0.0f);
    EXPECT_FALSE(GameManager::MatchRunning());
    int exited = Find("GameplayExited");
    ASSERT_GE(exited, 0);
    // The exit, the final plant counts and the game over must follow each other directly, with the
    // counts handed over before the match is declared finished.
    EXPECT_EQ(signals[static_cast<std::size_t>(exited + 1)], "CollectedPlantsFinalized");
    EXPECT_EQ(signals[static_cast<std::size_t>(exited + 2)], "GameOver {\"reason\":\"Timeout\"}");
    EXPECT_EQ(states, (std::vector<GameState>{GameState::MainMenu, GameState::GamePrepare,
                                              GameState::GamePlay, GameState::GameOver}));
}

TEST_F(GameManagerTest, GatheredResourcesAreCountedPerHarvesterAndHandedOver) {
    StartAndPlay();
    gm->RegisterHarvester(player);
    const PlantCountMap* finalized = nullptr;
    // A value the count cannot reach here, so a listener that was not called is noticed.
    std::size_t kinds = 99;
    gm->Bind(Hub::CollectedPlantsFinalized.Subscribe([&](const PlantCountMap* m) {
        finalized = m;
        kinds = m ? m->size() : 0;
    }));
    Hub::ResourceGathered.Fire(player, nullptr);
    Hub::ResourceGathered.Fire(player, nullptr);
    Hub::ResourceGathered.Fire(bot, nullptr);
    EXPECT_EQ(gm->GatheredResources().at(player).at(nullptr), 2);
    EXPECT_EQ(gm->GatheredResources().at(bot).at(nullptr), 1);
    gm->ForceTimeout();
    Frame();
    ASSERT_NE(finalized, nullptr);
    // Two gathers of the same plant are one kind. A null plant serves as an ordinary key.
    EXPECT_EQ(kinds, 1u);
}

TEST_F(GameManagerTest, ABotExplosionChangesNothing) {
    StartAndPlay();
    float before = gm->RoundTime();
    Hub::HarvesterExploded.Fire(bot);
    RunFor(2);
    EXPECT_EQ(gm->CurrentState(), GameState::GamePlay);
    EXPECT_LT(gm->RoundTime(), before);
    EXPECT_TRUE(GameManager::MatchRunning());
}

TEST_F(GameManagerTest, ThePlayerExplodingTooLateForARevive) {
    StartAndPlay();
    // Leaves 0.8 s on the clock, less than the 1 s that passes between the explosion and what
    // follows it.
    RunFor(gm->RoundTime() - 0.8f);
    ASSERT_LT(gm->RoundTime(), 1.0f);
    Hub::HarvesterExploded.Fire(player);
    EXPECT_FALSE(GameManager::MatchRunning());
    // By now the 0.8 s would have run out, yet the match is still in play: after the player's
    // explosion the delay ends it, not the clock. That is also why the reason is Collision and not
    // Timeout.
    RunFor(0.9f);
    EXPECT_EQ(gm->CurrentState(), GameState::GamePlay);
    RunFor(0.2f);
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(gm->LastGameOverReason(), GameOverReason::Collision);
    EXPECT_EQ(Find("StopAllMachines"), -1);
    EXPECT_EQ(Find("ReviveEntered"), -1);
}

// Dies with 3 and with 25 seconds left. The revive lifts the first to 10 and leaves the second
// alone, so the minimum never shortens a round. The second case also needs the clock to stand
// still during the delay before the offer.
TEST_F(GameManagerTest, ReviveRaisesTheClockToItsMinimum) {
    struct Case {
        float secondsLeft;
        float expected;
    };
    for (Case c : {Case{3, 10}, Case{25, 25}}) {
        SCOPED_TRACE(c.secondsLeft);
        if (gm->CurrentState() != GameState::MainMenu) gm->ShowMainMenu();
        // The player object is reused between rounds, and a harvester that was already revived
        // gets no second offer.
        player->m_WasRevived = false;
        StartAndPlay();
        RunFor(gm->RoundTime() - c.secondsLeft);
        player->CheatDeath(); // dies for real: only a dead harvester can be revived
        EXPECT_GE(Find("StopAllMachines"), 0);
        RunFor(1.05f);
        ASSERT_EQ(gm->CurrentState(), GameState::Revive);
        float left = gm->RoundTime();
        gm->RevivePlayer();
        EXPECT_EQ(gm->CurrentState(), GameState::GamePlay);
        EXPECT_TRUE(player->m_WasRevived);
        EXPECT_NEAR(gm->RoundTime(), std::max(left, c.expected), 1e-3);
        // Without this, the searches in the next round and after the loop would find signals of an
        // earlier one.
        signals.clear();
    }
    // A second death after the revive ends the match after the delay, without an offer.
    Hub::HarvesterExploded.Fire(player);
    RunFor(1.05f);
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(Find("ReviveEntered"), -1);
}

TEST_F(GameManagerTest, AnExpiredReviveOfferBlowsUpTheChainThenEndsTheMatch) {
    StartAndPlay();
    Hub::HarvesterExploded.Fire(player);
    RunFor(1.05f);
    ASSERT_EQ(gm->CurrentState(), GameState::Revive);
    // The offer lasts 5 s and has already run for up to 0.05 s, so it is still open after 4.9 s
    // and gone 0.2 s later.
    RunFor(4.9f);
    EXPECT_EQ(gm->CurrentState(), GameState::Revive);
    RunFor(0.2f);
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(player->cartsExploded, 1);
    int over = Find("GameOver {\"reason\":\"Collision\"}");
    ASSERT_GE(over, 0);
    // The match is declared over first and the offer is withdrawn afterwards.
    EXPECT_GT(Find("ReviveCancelled"), over);
    gm->RevivePlayer(); // too late: nothing more happens
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
}

// The loop allows 14 * 21 = 294 slow frames, one second more than the window, and stops as soon as
// the shadows go off. The drop outlasts the match: the menu gets the normal preset back, and the
// next match starts low without being measured again.
TEST_F(GameManagerTest, ASlowDeviceDropsToLowQualityForGood) {
    StartAndPlay();
    // 14 frames a second for the 20 s window.
    for (int i = 0; i < 14 * 21 && !gm->IsShadowsOff(); ++i) engine::FrameLoop::RunFrame(scene, 1.0f / 14);
    EXPECT_TRUE(gm->IsShadowsOff());
    EXPECT_EQ(engine::Application::GetQualityLevel(), 0);
    gm->ForceTimeout();
    Frame();
    EXPECT_EQ(engine::Application::GetQualityLevel(), 1); // game over restores the normal preset
    gm->ShowMainMenu();
    StartAndPlay();
    EXPECT_EQ(engine::Application::GetQualityLevel(), 0); // and every later match starts low
}

// Losing focus and being paused often arrive together, and that pair must cost a single save. A
// new frame allows the next one, and coming back saves nothing.
TEST_F(GameManagerTest, LeavingTheApplicationSavesOncePerFrame) {
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(saves, 1);
    Frame();
    engine::Application::NotifyPause(true);
    EXPECT_EQ(saves, 2);
    engine::Application::NotifyFocus(true);
    EXPECT_EQ(saves, 2);
}
