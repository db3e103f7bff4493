/*
 * Pins down how the static UpdateSystem schedules its elements. Starts and stops are buffered and
 * take effect when a pass begins, so a change made from inside a callback waits for the next pass,
 * except that a second fixed start made in a fixed step still runs in that step. The tests
 * register Element objects, run passes by hand and compare call counts. The fixture resets the
 * system around each test because its lists and time scale are shared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/UpdateSystem.h"

using namespace game;

namespace {
// Counts its calls in the three loops. The hooks let a test call back into UpdateSystem in the
// middle of a pass, and lastDt starts at -1 because 0 is a valid step.
struct Element : IUpdatable, IFixedUpdatable, ISecondFixedUpdatable {
    int updates = 0, fixed = 0, secondFixed = 0;
    float lastDt = -1;
    std::function<void()> onUpdate, onFixed;
    bool throws = false;
    void OnSystemUpdate(float dt) override {
        ++updates;
        lastDt = dt;
        if (onUpdate) onUpdate();
        if (throws) throw std::runtime_error("boom");
    }
    void OnSystemFixedUpdate(float) override {
        ++fixed;
        if (onFixed) onFixed();
    }
    void OnSystemSecondFixedUpdate(float) override { ++secondFixed; }
};

class UpdateSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        UpdateSystem::ResetForTests();
        engine::Time::frameDeltaTime = 0.1f;
    }
    // Elements are locals of the test body and are registered by pointer, so no pass may run
    // between the end of the body and this reset.
    void TearDown() override { UpdateSystem::ResetForTests(); }
};
} // namespace

TEST_F(UpdateSystemTest, BufferedStartAndStopResolveToTheLastCall) {
    Element startStop, stopStart, twice;
    UpdateSystem::StartUpdate(&stopStart);
    // Puts stopStart in the loop before the buffered calls, so its total is this pass plus the two
    // below, 3 in all.
    UpdateSystem::UpdatePass();

    UpdateSystem::StartUpdate(&startStop);
    UpdateSystem::StopUpdate(&startStop);
    UpdateSystem::StopUpdate(&stopStart);
    UpdateSystem::StartUpdate(&stopStart);
    UpdateSystem::StartUpdate(&twice);
    UpdateSystem::StartUpdate(&twice);
    UpdateSystem::UpdatePass();
    UpdateSystem::UpdatePass();

    EXPECT_EQ(startStop.updates, 0);
    EXPECT_EQ(stopStart.updates, 3);
    // Two starts register it once: two passes give 2 updates, not 4.
    EXPECT_EQ(twice.updates, 2);
}

TEST_F(UpdateSystemTest, ChangesDuringAPassWaitForTheNextPass) {
    Element starter, started, stopper, stopped;
    // This runs again in later passes, so the count of 2 for started also shows that starting a
    // running element does not add it twice.
    starter.onUpdate = [&] { UpdateSystem::StartUpdate(&started); };
    bool stopperFirst = false;
    stopper.onUpdate = [&] {
        stopperFirst = stopped.updates == 0;
        UpdateSystem::StopUpdate(&stopped);
    };
    UpdateSystem::StartUpdate(&starter);
    UpdateSystem::StartUpdate(&stopper);
    UpdateSystem::StartUpdate(&stopped);
    UpdateSystem::UpdatePass();
    EXPECT_EQ(started.updates, 0);
    // Stopped mid-pass: still called this pass (whatever the walk order), never afterwards.
    EXPECT_EQ(stopped.updates, 1);
    UpdateSystem::UpdatePass();
    UpdateSystem::UpdatePass();
    EXPECT_EQ(started.updates, 2);
    EXPECT_EQ(stopped.updates, 1);
    (void)stopperFirst;
}

TEST_F(UpdateSystemTest, AThrowingElementIsLoggedOnceAndDropped) {
    engine::LogCapture log;
    Element bad, good;
    bad.throws = true;
    UpdateSystem::StartUpdate(&bad);
    UpdateSystem::StartUpdate(&good);
    UpdateSystem::UpdatePass();
    UpdateSystem::UpdatePass();
    // The counter goes up before the throw, so 1 means the second pass no longer called it. The
    // good element's 2 shows that the exception did not cut the pass short.
    EXPECT_EQ(bad.updates, 1);
    EXPECT_EQ(good.updates, 2);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the stack text after it is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("[Update] Unhandled ex:: boom Stack: ", 0), 0u);
}

TEST_F(UpdateSystemTest, SecondFixedStartedFromAFixedStepRunsInTheSameStep) {
    Element a, b;
    a.onFixed = [&] { UpdateSystem::StartSecondFixedUpdate(&b); };
    UpdateSystem::StartFixedUpdate(&a);
    UpdateSystem::FixedUpdatePass();
    EXPECT_EQ(a.fixed, 1);
    // Works because the second fixed starts are applied after the fixed elements have run, within
    // the same FixedUpdatePass.
    EXPECT_EQ(b.secondFixed, 1);
}

TEST_F(UpdateSystemTest, TimeScaleMultipliesTheStep) {
    Element e;
    UpdateSystem::StartUpdate(&e);
    for (float scale : {0.5f, 0.0f}) {
        UpdateSystem::SetTimeScale(scale);
        UpdateSystem::UpdatePass();
        EXPECT_FLOAT_EQ(e.lastDt, 0.1f * scale);
    }
    // A scale of zero does not skip the element: it is still called, with a step of 0.
    EXPECT_EQ(e.updates, 2);
}
