/*
 * Covers the small systems around a match: pausing, the running total of plant cost, and the
 * delayed cleanup after returning to the menu. Signals from the Hub tell these systems when a
 * match begins, ends or is cleaned up, and the tests fire them directly, without a game manager.
 * Much of the state is static, including the time scale, so it is reset around the tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "game/field/ResourcesSystem.h"
#include "game/flow/CleanupSystem.h"
#include "game/flow/PauseSystem.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/StringCache.h"
#include "game/framework/UpdateSystem.h"
#include "game/records/Hub.h"

using namespace game;

namespace {
class MatchSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetClock();
        engine::Dispatcher::Reset();
        engine::Application::ResetForTests();
        ResourcesSystem::ResetForTests();
        auto& go = scene.CreateGameObject("systems");
        pause = &go.AddComponent<PauseSystem>();
        go.AddComponent<ResourcesSystem>();
        pause->Bind(Hub::PauseStateChanged.Subscribe([this](bool p) { pauses.push_back(p); }));
    }
    // A test that ends while paused would otherwise freeze time for the next one.
    void TearDown() override { engine::Time::timeScale = 1; }
    engine::Scene scene;
    PauseSystem* pause = nullptr;
    std::vector<bool> pauses;
};
} // namespace

// Losing focus matters only between GameplayEntered and GameplayExited. Regaining it leaves the
// game paused; the pause signal with false is what restarts time.
TEST_F(MatchSystemsTest, LeavingDuringAMatchPausesUntilThePauseScreenResumes) {
    engine::Application::NotifyFocus(false); // main menu: nothing
    EXPECT_TRUE(pauses.empty());
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    engine::Application::NotifyFocus(true);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f); // coming back does not resume by itself
    Hub::PauseStateChanged.Fire(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    Hub::GameplayExited.Fire(); // the revive offer: leaving fires nothing
    engine::Application::NotifyPause(true);
    // One pause and one resume in total, so leaving before the match and after it added nothing.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Escape pauses a running match and resumes it again; in the menu it does nothing.
TEST_F(MatchSystemsTest, EscapePausesAMatchAndResumesIt) {
    // Press and release get a frame each, so a second call counts as a new press and not as a key
    // still held.
    auto escape = [this] {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
    };
    escape();
    EXPECT_TRUE(pauses.empty());
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    escape();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    escape();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    Hub::GameplayExited.Fire();
    // Key state is global and would carry over into later tests.
    engine::Input::Reset();
}

TEST_F(MatchSystemsTest, TheTotalPlantCostAddsUpAndClearsInTheMenu) {
    ResourcesSystem::TrackCost(250);
    ResourcesSystem::TrackCost(750);
    EXPECT_EQ(ResourcesSystem::TotalPlantCost(), 1000);
    Hub::Cleanup.Fire();
    EXPECT_EQ(ResourcesSystem::TotalPlantCost(), 0);
}

// The signal only schedules the cleanup. The first update pass after it must change nothing, the
// second does the work once, and a third does not repeat it.
TEST_F(MatchSystemsTest, CleanupRunsOnTheSecondPassAfterTheMenuIsEntered) {
    UpdateSystem::ResetForTests();
    PoolingExt::ResetForTests();
    auto& pools = scene.CreateGameObject("pools");
    pools.AddComponent<GenericPooler>();
    pools.AddComponent<AutoPooler>();
    auto& cleanup = scene.CreateGameObject("cleanup").AddComponent<CleanupSystem>();
    // The address shows whether the cached text is still the same object. It is compared before
    // the purge and must not be followed after it.
    const std::string* before = &StringCache::CachedString(42);
    Hub::Cleanup.Fire();
    UpdateSystem::UpdatePass();
    EXPECT_EQ(cleanup.Cleanups(), 0);
    EXPECT_EQ(&StringCache::CachedString(42), before);
    UpdateSystem::UpdatePass();
    EXPECT_EQ(cleanup.Cleanups(), 1);
    EXPECT_EQ(StringCache::CachedCount(), 0u); // purged: the next text is a new one
    UpdateSystem::UpdatePass();
    EXPECT_EQ(cleanup.Cleanups(), 1);
    // Done while the scene still exists, so the next test finds neither system with state from
    // this one.
    UpdateSystem::ResetForTests();
    PoolingExt::ResetForTests();
}
