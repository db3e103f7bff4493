// The debug tools on the real game scene: the options page as the console drives it, in a running
// match and in the menu; the bot workbench; the spinning node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/DebugScene.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/field/PlayField.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/presentation/debug/AIDebugManager.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/presentation/debug/SimpleRotate.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

using namespace game;

namespace {

// The game scene as the program builds it, with a seeded autopilot match one step away.
class DebugToolsTest : public ::testing::Test {
protected:
    // The scene is made active before GameScene::Build fills it, and the options page is looked up
    // only after the build, since every test reaches it through DebugOptions::Current(). The
    // process state gets the fixed seed 5 and the clock is reset, so no test starts from the time
    // or the random state that an earlier one left.
    void SetUp() override {
        engine::Log::SetConsoleSink(false);
        engine::Application::isHeadless = true;
        GameData::ResetForTests();
        GameData::Create();
        ProcessState::Reset(5);
        engine::FrameLoop::ResetClock();
        UpdateSystem::Init();
        scene = std::make_unique<engine::Scene>("Game");
        engine::Scene::SetActive(scene.get());
        built = GameScene::Build(*scene, {.autopilot = true});
        options = DebugOptions::Current();
        ASSERT_NE(options, nullptr);
    }
    // The session was constructed over the scene's manager, so it goes first; the other way round
    // it would outlive the object it was given. The static state (active scene, process state,
    // save record) is then cleared because it would otherwise carry over into the next test.
    void TearDown() override {
        session.reset();
        scene.reset();
        engine::Scene::SetActive(nullptr);
        ProcessState::Reset(5);
        GameData::ResetForTests();
    }
    void Frame() { engine::FrameLoop::RunFrame(*scene, 1.0f / 60); }
    // Seconds are turned into whole frames of 1/60 s. The added 0.5 rounds to the nearest frame:
    // 0.6 s gives 36 frames even if the float product lands just under 36. These are real seconds,
    // so at a time scale of 2 the game time advances twice as far.
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
    }
    // Into a match on the first field, `seconds` of play in; call before the first frame.
    void PlayFor(float seconds) {
        session =
            std::make_unique<HeadlessSession>(*built.manager, HeadlessSession::Options{1, "1", built.levels});
        // The cap of 600 frames is ten seconds; a match that never starts then fails the assertion
        // below instead of looping for ever. A failed ASSERT leaves only this helper, not the test
        // that called it.
        for (int i = 0; i < 600 && !GameManager::MatchRunning(); ++i) Frame();
        ASSERT_TRUE(GameManager::MatchRunning());
        RunFor(seconds);
    }
    // Collects the harvesters that the scene holds at the moment of the call. The pointers are not
    // owned, and bots spawned later are not in the list, so a test takes it after PlayFor.
    std::vector<HarvesterMachine*> Bots() {
        std::vector<HarvesterMachine*> all, bots;
        scene->FindObjectsOfType(all);
        for (HarvesterMachine* h : all)
            if (!h->IsPlayer()) bots.push_back(h);
        return bots;
    }

    std::unique_ptr<engine::Scene> scene;
    // Filled by GameScene::Build from the scene, so its manager and player are used only while the
    // scene lives.
    GameScene built;
    DebugOptions* options = nullptr;
    std::unique_ptr<HeadlessSession> session;
};

// Stands in for the main menu and writes down each call by name, so that a test can compare both
// which operations arrived and in what order.
struct FakeMenu : IMainMenuDebug {
    std::vector<std::string> calls;
    void UnlockNextLevel() override { calls.push_back("UnlockNextLevel"); }
    void LevelUnlockDebug() override { calls.push_back("LevelUnlockDebug"); }
    void LevelUnlockRandomDebug() override { calls.push_back("LevelUnlockRandomDebug"); }
};

} // namespace

TEST_F(DebugToolsTest, ThePageListsEveryEntryInItsCategory) {
    using K = engine::OptionKind;
    // The expected page, with the category and the kind of control for each name.
    const struct {
        const char* category;
        const char* name;
        K kind;
    } entries[] = {
        {"GameSettings.Vibro", "VibroType", K::Enum},
        {"GameSettings.Vibro", "SetVibroType", K::Action},
        {"Gameplay. Time", "TimeScale", K::Float},
        {"Gameplay. Time", "ResetTimeScale", K::Action},
        {"Gameplay. Time", "SetTimeScale", K::Action},
        {"Gameplay. Spawn", "SheafAmount", K::Int},
        {"Gameplay", "KillAllBots", K::Action},
        {"Gameplay", "TriggerTimeout", K::Action},
        {"Progress", "UnlockNextLevel", K::Action},
        {"Progress", "LevelUnlockDebug", K::Action},
        {"Progress", "LevelUnlockRandomDebug", K::Action},
        {"Leaderboard", "ForceLeaderboardToFirst", K::Action},
        {"Leaderboard", "DecreaseLeaderboardPositionByFifty", K::Action},
        {"Leaderboard", "DecreaseLeaderboardPositionByThousand", K::Action},
        {"Leaderboard", "DecreaseLeaderboardPositionByFThousand", K::Action},
        {"Leaderboard", "DecreaseLeaderboardPositionByTenThousand", K::Action},
    };
    const engine::OptionsObject& page = options->Page();
    // The equal size together with the look-up of each name below makes the match exact: a missing
    // option fails the look-up and an extra one fails the size. An option added to the page needs
    // a row here.
    ASSERT_EQ(page.options().size(), std::size(entries));
    for (const auto& e : entries) {
        const engine::Option* o = page.Find(e.name);
        ASSERT_NE(o, nullptr) << e.name;
        EXPECT_EQ(o->category, e.category) << e.name;
        EXPECT_EQ(o->kind, e.kind) << e.name;
    }
    const engine::Option* scale = page.Find("TimeScale");
    // Fatal, because the next lines read through the optional range.
    ASSERT_TRUE(scale->range.has_value());
    EXPECT_EQ(scale->range->min, 0);
    EXPECT_EQ(scale->range->max, 3);
    // The step is narrowed to float first, since a double 0.1 and 0.1f differ and the comparison
    // works on floats.
    EXPECT_FLOAT_EQ(static_cast<float>(scale->range->step), 0.1f);
}

TEST_F(DebugToolsTest, TheTimeScaleIsStoredUntilSetAndResetToOneInAMatch) {
    PlayFor(1);
    std::vector<std::string> changed;
    auto sub = options->PropertyChanged().Subscribe([&](const std::string& n) { changed.push_back(n); });
    // The page rounds to the option's step of 0.1: 2.04 is 20.4 steps, becomes 20, and is stored
    // as 2.0. The comparison of the list below also shows that one change is announced once, under
    // the option's name.
    ASSERT_TRUE(options->Page().Set("TimeScale", 2.04));
    EXPECT_FLOAT_EQ(options->TimeScale(), 2.0f);
    EXPECT_EQ(changed, std::vector<std::string>{"TimeScale"});
    EXPECT_EQ(engine::Time::timeScale, 1) << "stored only, until SetTimeScale";

    ASSERT_TRUE(options->Page().Invoke("SetTimeScale"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);
    // 60 frames of 1/60 s at scale 2 make 2.0 s of game time. The tolerance absorbs the rounding
    // of 1/60 summed sixty times.
    const double before = engine::Time::time;
    RunFor(1);
    EXPECT_NEAR(engine::Time::time - before, 2.0, 1e-3) << "a second of frames is two of game time";

    ASSERT_TRUE(options->Page().Invoke("ResetTimeScale"));
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FLOAT_EQ(options->TimeScale(), 2.0f) << "the stored value stays";
    // The subscription holds a reference to the local list while the options live until TearDown,
    // so it is ended before the list goes away.
    sub.Dispose();
}

TEST_F(DebugToolsTest, KillAllBotsKillsEveryBotAndSparesThePlayer) {
    PlayFor(2);
    std::vector<HarvesterMachine*> bots = Bots();
    // Without this check a field with no bots would pass: the loop would test nothing and the
    // count would be 0 on both sides.
    ASSERT_FALSE(bots.empty());
    int exploded = 0;
    // A bot adds 1 and the player 100, so one number checks both. With two bots the sum is 2; had
    // the player exploded as well it would be 102.
    auto sub =
        Hub::HarvesterExploded.Subscribe([&](HarvesterMachine* h) { exploded += h->IsPlayer() ? 100 : 1; });
    // No frame is run between the action and the checks, so the deaths and their signals have to
    // happen within the call itself.
    ASSERT_TRUE(options->Page().Invoke("KillAllBots"));
    for (HarvesterMachine* bot : bots) EXPECT_TRUE(bot->IsDead()) << bot->PlayerName;
    EXPECT_EQ(exploded, static_cast<int>(bots.size()));
    EXPECT_FALSE(built.player->IsDead());
    // One frame gives the game the chance to react to the empty field; the match has to go on
    // without bots.
    Frame();
    EXPECT_TRUE(GameManager::MatchRunning());
    sub.Dispose();
}

TEST_F(DebugToolsTest, TriggerTimeoutEndsTheMatchByTimeoutAtTheNextFrame) {
    PlayFor(3);
    // The action only asks for the end; the state is read after one more frame, in which the
    // manager turns to GameOver with the reason Timeout.
    ASSERT_TRUE(options->Page().Invoke("TriggerTimeout"));
    Frame();
    EXPECT_EQ(built.manager->CurrentState(), GameState::GameOver);
    EXPECT_EQ(built.manager->LastGameOverReason(), GameOverReason::Timeout);
    // The clock was reset in SetUp, so this bound holds the lead-in to the match and the three
    // seconds of play together under ten seconds.
    EXPECT_LT(engine::Time::time, 10.0);
}

TEST_F(DebugToolsTest, LeaderboardActionsMoveThePlaceKeepTheScoreAndSaySo) {
    // A smaller number is a better place, and each action subtracts its amount and stops at 1. So
    // 1000 - 50 gives 950, 51 - 50 gives 1, and 0, which would become -50, also ends at 1. The
    // FThousand row goes from 6000 to 1000, an amount of 5000.
    const struct {
        const char* action;
        int from;
        int to;
    } cases[] = {
        {"DecreaseLeaderboardPositionByFifty", 1000, 950},
        {"DecreaseLeaderboardPositionByFifty", 51, 1},
        {"DecreaseLeaderboardPositionByFifty", 52, 2},
        {"DecreaseLeaderboardPositionByFifty", 0, 1},
        {"DecreaseLeaderboardPositionByThousand", 1000, 1},
        {"DecreaseLeaderboardPositionByThousand", 4321, 3321},
        {"DecreaseLeaderboardPositionByFThousand", 6000, 1000},
        {"DecreaseLeaderboardPositionByTenThousand", 25000, 15000},
        {"DecreaseLeaderboardPositionByTenThousand", 9999, 1},
    };
    const LeaderboardData* published = nullptr;
    auto sub = Hub::WorldLeaderboardDataChanged.Subscribe([&](const LeaderboardData* d) { published = d; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " from " + std::to_string(c.from));
        GameData::SetLeaderboardData({c.from, 77});
        // Cleared for each case so that the pointer left by the case before cannot pass for a new
        // announcement.
        published = nullptr;
        // A fresh capture per case matters because several cases end at place 1 and log the same
        // text.
        engine::LogCapture log;
        ASSERT_TRUE(options->Page().Invoke(c.action));
        EXPECT_EQ(GameData::LeaderboardData(), (LeaderboardData{c.to, 77}));
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(*published, (LeaderboardData{c.to, 77}));
        EXPECT_TRUE(log.Contains("Decreased leaderboard position to " + std::to_string(c.to)));
    }
    // This action does not subtract: from 4321 it goes straight to 1, and the score of 9 stays.
    GameData::SetLeaderboardData({4321, 9});
    ASSERT_TRUE(options->Page().Invoke("ForceLeaderboardToFirst"));
    EXPECT_EQ(GameData::LeaderboardData(), (LeaderboardData{1, 9}));
    sub.Dispose();
}

TEST_F(DebugToolsTest, ProgressActionsReachTheMainMenuOnlyWhenItIsOnTop) {
    const char* actions[] = {"UnlockNextLevel", "LevelUnlockDebug", "LevelUnlockRandomDebug"};
    const std::string lastOpen = GameData::LastOpenLevel();
    for (const char* a : actions) EXPECT_TRUE(options->Page().Invoke(a)) << "no menu yet: nothing happens";
    EXPECT_EQ(GameData::LastOpenLevel(), lastOpen);

    FakeMenu menu;
    bool onTop = false;
    // The callback is asked anew at each action, which is why flipping the flag is enough to
    // change the outcome without setting it again. Returning null means that the menu is not on
    // top.
    options->mainMenu = [&]() -> IMainMenuDebug* { return onTop ? &menu : nullptr; };
    for (const char* a : actions) options->Page().Invoke(a);
    EXPECT_TRUE(menu.calls.empty()) << "another screen is on top";
    onTop = true;
    for (const char* a : actions) options->Page().Invoke(a);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{actions[0], actions[1], actions[2]}));
    // The callback refers to the local menu and flag, while the options live on until TearDown, so
    // it is taken away before those locals end.
    options->mainMenu = nullptr;
}

TEST_F(DebugToolsTest, TheBotWorkbenchLoadsTheFirstFieldSpawnsAndRemovesBotsAndDropsSheaves) {
    AIDebugManager& lab = DebugScene::AddBotLab(*scene, built, nullptr);
    // The workbench does its start-up work in this frame; the field and the bounds checked below
    // come from it, with no match started by a session.
    Frame();
    PlayField* field = IngameManager::Instance()->GetPlayField();
    ASSERT_NE(field, nullptr) << "the first field is loaded when the workbench starts";
    EXPECT_EQ(IngameManager::Instance()->CurrentLevelId(), built.levels->GetLevelDataAt(1)->LevelId);
    EXPECT_GT(lab.m_WorldBounds.size().x, 0);

    auto* ai = scene->FindObjectOfType<AIPlayersManager>();
    HarvesterMachine* bot = lab.SpawnAI();
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(ai->IsSpawned(bot));
    EXPECT_TRUE(bot->gameObject().activeInHierarchy());
    ASSERT_EQ(lab.m_SpawnedAI.size(), 1u);
    // The bot may use whichever spawn point is free, so its position is compared with all of them,
    // within 0.01 to allow for float rounding.
    bool onSpawnPoint = false;
    for (const auto& p : field->HarvesterSpawnDots())
        onSpawnPoint = onSpawnPoint || glm::distance(p->position(), bot->transform().position()) < 0.01f;
    EXPECT_TRUE(onSpawnPoint);
    HarvesterMachine* second = lab.SpawnAI();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, bot);
    EXPECT_EQ(lab.m_SpawnedAI.size(), 2u);

    // Removing a bot has to undo three things: its entry with the AI manager, its active game
    // object, and its entry in the lab's list, where the second bot then moves up to index 0.
    lab.KillAI(bot);
    EXPECT_FALSE(ai->IsSpawned(bot));
    EXPECT_FALSE(bot->gameObject().activeSelf()) << "back in its pool";
    ASSERT_EQ(lab.m_SpawnedAI.size(), 1u);
    EXPECT_EQ(lab.m_SpawnedAI[0].Get(), second);
    lab.KillAI(bot); // not ours any more: nothing
    EXPECT_EQ(lab.m_SpawnedAI.size(), 1u);

    SheafManager* sheaves = SheafManager::Instance();
    // The field may already hold sheaves, so every later count is relative to this one.
    const std::size_t before = sheaves->SpawnedSheaves().size();
    // Equal limits fix the radius at 2. A sheaf dropped around a point within the world bounds can
    // then lie at most 2 outside them, and the 2.01 below leaves 0.01 for rounding.
    lab.m_MinSheafSpawnRadius = lab.m_MaxSheafSpawnRadius = 2;
    lab.SpawnSheaf(lab.m_SheafType, 4);
    ASSERT_EQ(sheaves->SpawnedSheaves().size(), before + 4);
    const engine::Vector3 lo = lab.m_WorldBounds.min() - engine::Vector3(2.01f);
    const engine::Vector3 hi = lab.m_WorldBounds.max() + engine::Vector3(2.01f);
    // Reads only the four new sheaves, which relies on the manager adding new ones at the end of
    // its list. Height is left out of the check.
    for (std::size_t i = before; i < before + 4; ++i) {
        const engine::Vector3 p = sheaves->SpawnedSheaves()[i]->Position();
        EXPECT_TRUE(p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z);
    }
    lab.SpawnSheaf(nullptr, {0, 0, 0}, 3, 1);
    EXPECT_EQ(sheaves->SpawnedSheaves().size(), before + 4) << "no kind, no sheaves";

    // Held over the field: one batch, then a pause before the next.
    lab.m_SpawnCount = 3;
    lab.SpawnSheaf(engine::Vector3(1, 0, 1));
    lab.SpawnSheaf(engine::Vector3(1, 0, 1));
    // The 4 sheaves from before plus one batch of 3 make 7; the second call in the same frame
    // added nothing.
    EXPECT_EQ(sheaves->SpawnedSheaves().size(), before + 7);
    // 36 frames, which is longer than the pause, so the next call drops a batch again and the
    // total rises to 10.
    RunFor(0.6f);
    lab.SpawnSheaf(engine::Vector3(1, 0, 1));
    EXPECT_EQ(sheaves->SpawnedSheaves().size(), before + 10);
}

// One revolution a minute is 360 degrees in 60 s, hence 6 degrees a second; 5 make 30. The axis is
// used as a plain factor and is not normalised: {1, 0, 1} at 2 turns 12 degrees on both x and z. A
// negative speed turns the other way.
TEST(SimpleRotateTest, TurnsSixDegreesASecondPerRevolutionAMinuteAboutItsAxes) {
    const struct {
        engine::Vector3 axis;
        float rpm;
        engine::Vector3 euler; // after one second
    } cases[] = {
        {{0, 1, 0}, 1, {0, 6, 0}},
        {{0, 1, 0}, 5, {0, 30, 0}},
        {{1, 0, 1}, 2, {12, 0, 12}},
        {{0, 1, 0}, -10, {0, -60, 0}},
    };
    for (const auto& c : cases) {
        engine::FrameLoop::ResetClock();
        engine::Scene scene("Rotate");
        auto& node = scene.CreateGameObject("Node");
        auto& spin = scene.CreateGameObject("Spinner").AddComponent<SimpleRotate>();
        // The component sits on one object and turns another, so the rotation is read from the
        // node and not from the spinner.
        spin.m_Root = &node.transform();
        spin.m_Axis = c.axis;
        spin.m_RPM = c.rpm;
        for (int i = 0; i < 60; ++i) engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        EXPECT_NEAR(spin.m_Angle, c.rpm * 6, 1e-3f);
        const engine::Quaternion wanted = engine::math::Euler(c.euler);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared: it is 1 when both rotations agree, whatever the sign.
        EXPECT_NEAR(std::abs(glm::dot(node.transform().localRotation(), wanted)), 1.0f, 1e-3f)
            << "rpm " << c.rpm;
    }
}

// The bot lab: an hour's match on the first field with nobody driving, and the workbench's operations
// on the console's page (spawned bots drive, removed ones leave).
TEST_F(DebugToolsTest, TheBotLabRunsAMatchNobodyDrivesWithTheWorkbenchOnThePage) {
    // Added before PlayFor because that helper has to run from the first frame on.
    AIDebugManager& lab = DebugScene::AddBotLabMatch(*scene, built, nullptr);
    PlayFor(1);
    EXPECT_FALSE(built.player->gameObject().activeSelf()) << "the player's harvester left the field";
    // An hour is 3600 s; the lower bound leaves room for the time already played.
    EXPECT_GT(built.manager->RoundTime(), 3000);
    // Searches by category and name together, so an option of the same name in another category is
    // not picked up. A missing one yields an empty function, which tests as false in the assertion
    // below. Its type is spelled out because both returns of a lambda must have the same type.
    auto action = [this](const char* name) {
        for (const auto& o : options->Page().options())
            if (o.category == "Bot lab" && o.name == name) return o.invoke;
        return std::function<void()>{};
    };
    ASSERT_TRUE(action("SpawnAI") && action("KillAI") && action("SpawnSheaves"));
    action("SpawnAI")();
    ASSERT_EQ(lab.m_SpawnedAI.size(), 1u);
    HarvesterMachine* bot = lab.m_SpawnedAI[0].Get();
    ASSERT_NE(bot, nullptr);
    // Copied by value, so that it still holds the starting point after the bot has moved.
    const engine::Vector3 from = bot->transform().position();
    RunFor(1);
    EXPECT_GT(glm::distance(from, bot->transform().position()), 5.0f) << "a lab bot drives";
    // The page's action takes no bot as argument; with only one in the lab's list, the list has to
    // be empty afterwards.
    action("KillAI")();
    EXPECT_TRUE(lab.m_SpawnedAI.empty());
}
