/*
 * Drives tween sequences through simulated time and checks which callbacks fired, in what order,
 * and where the animated values stand. Tests build a sequence from parts, intervals and callbacks,
 * advance it either through whole engine frames or by updating the tweens directly, then compare a
 * log of event names or the transforms' scales. The tween system, clock and dispatcher are static
 * state shared between tests, so each test starts by resetting them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Tween::Reset();
    }
    // Drops leftover tweens while the fixture still exists, since logged callbacks hold its
    // pointer and the tweens refer to transforms in its scene.
    void TearDown() override { Tween::Reset(); }
    // The default step is exact in binary, so the sum does not drift: Run(0.5f) is exactly four
    // frames.
    void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step) FrameLoop::RunFrame(scene, step);
    }
    // Straight to the tweens: the frame loop would cap a long frame.
    void Step(float seconds, float step) {
        // The number of updates rounds up, so a step longer than the time asked for still runs
        // once in full: Step(0.25f, 1.5f) advances 1.5 s.
        for (float t = 0; t < seconds; t += step) Tween::Update(step, step);
    }
    Transform& Make(const char* name) { return scene.CreateGameObject(name).transform(); }
    // Keeps the bare pointer until the callback fires, so pass string literals.
    std::function<void()> Log(const char* event) {
        return [this, event] { events.push_back(event); };
    }
    Scene scene;
    std::vector<std::string> events;
};

} // namespace

// The timeline is a from 0 to 1, b from 1 to 2, then the interval to 2.5. "mid a" is added last
// but belongs at 0.5, so it must fire by time and not by order of adding.
TEST_F(SequenceTest, PartsAndCallbacksRunInTimelineOrderHoweverLongTheFrames) {
    for (float step : {0.125f, 0.25f, 5.0f}) {
        SCOPED_TRACE(step);
        Tween::Reset();
        events.clear();
        Transform& a = Make("a");
        Transform& b = Make("b");
        Sequence seq = Tween::NewSequence();
        seq.Append(Tween::Scale(a, 2, 1).OnStart(Log("a start")).OnComplete(Log("a complete")))
            .AppendCallback(Log("after a"))
            .Append(Tween::LocalMove(b, {3, 0, 0}, 1).OnStart(Log("b start")).OnComplete(Log("b complete")))
            .AppendInterval(0.5f)
            .AppendCallback(Log("after interval"))
            .InsertCallback(0.5f, Log("mid a"));
        seq.OnComplete(Log("sequence complete"));
        EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

        Step(2.375f, step);
        // At a step of 0.125 this update finishes the sequence. At the longer steps it has already
        // ended, so this one must add no events.
        Step(0.125f, step);
        EXPECT_EQ(events, (std::vector<std::string>{"a start", "mid a", "a complete", "after a", "b start",
                                                    "b complete", "after interval", "sequence complete"}));
        EXPECT_EQ(a.localScale(), Vector3(2));
        EXPECT_EQ(b.localPosition(), Vector3(3, 0, 0));
        EXPECT_FALSE(seq.IsActive());
    }
}

// a runs from 0 to 1, b from 0 to 0.5 and c from 0.25 to 0.75. d joins c's start at 0.25, not a's,
// and its delay moves it to 0.5, so it ends at 1.
TEST_F(SequenceTest, JoinAndInsertOverlapPartsAndDelaysShiftThem) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    Transform& d = Make("d");
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::Scale(a, 3, 1).SetEase(Ease::Linear))
        .Join(Tween::Scale(b, 3, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, Tween::Scale(c, 3, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::Scale(d, 3, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f));
    Run(0.5f);
    EXPECT_FLOAT_EQ(a.localScale().x, 2);
    EXPECT_FLOAT_EQ(b.localScale().x, 3);
    // Halfway through its own half second: 1 + 2 * 0.5.
    EXPECT_FLOAT_EQ(c.localScale().x, 2);
    EXPECT_FLOAT_EQ(d.localScale().x, 1); // not started: untouched
    Run(0.5f);
    EXPECT_FLOAT_EQ(d.localScale().x, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayPartsAndCallbacksEachCycle) {
    float v = -1;
    int ticks = 0, completions = 0;
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::Value(0, 10, 1, [&](const float& x) { v = x; }).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ticks; });
    seq.SetLoops(3).OnComplete([&] { ++completions; });
    Run(1.5f);
    EXPECT_EQ(ticks, 1);
    // Halfway through the second cycle, which began again from 0.
    EXPECT_FLOAT_EQ(v, 5);
    // Goes from 1.5 to 3 in one update, so the callbacks at 2 and 3 must both fire, while the
    // sequence completes once.
    Step(0.25f, 1.5f); // one long frame across the cycle's end
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(v, 10);
}

TEST_F(SequenceTest, KillingCompletesWhatIsLeftInOrderOrStopsAsItStands) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Tween::Reset();
        events.clear();
        Transform& a = Make("a");
        Sequence seq = Tween::NewSequence();
        seq.Append(Tween::Scale(a, 2, 1).SetEase(Ease::Linear))
            .AppendCallback(Log("first"))
            .Append(Tween::Scale(a, 4, 1).SetEase(Ease::Linear))
            .AppendCallback(Log("second"));
        seq.SetTarget(a.gameObject()).OnComplete(Log("complete")).OnKill(Log("kill"));
        Run(0.5f);
        // Killed halfway through the first part, at scale 1.5. The result counts the sequence once
        // and not its parts.
        EXPECT_EQ(Tween::Kill(a.gameObject(), complete), 1);
        if (complete) {
            EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "complete", "kill"}));
            EXPECT_EQ(a.localScale(), Vector3(4));
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
            EXPECT_FLOAT_EQ(a.localScale().x, 1.5f);
        }
        // Longer than the 1.5 s that was left, so a sequence still alive would log more events.
        Run(2);
        EXPECT_EQ(events.size(), complete ? 4u : 1u);
    }
}

// Five misuses must give five messages, three errors and two warnings.
TEST_F(SequenceTest, MisuseIsLoggedAndLeavesTheSequencesAsTheyWere) {
    LogCapture log;
    Transform& a = Make("a");
    Sequence first = Tween::NewSequence();
    Sequence second = Tween::NewSequence();
    TweenHandle part = Tween::Scale(a, 2, 1);
    first.Append(part);
    second.Append(part);                              // already a part
    second.Append(second);                            // itself
    first.Append(Tween::Scale(a, 3, 1).SetLoops(-1)); // an endless part plays once
    // Starts the first sequence, which is what makes the next append too late.
    Run(0.125f);
    first.Append(Tween::Scale(a, 5, 1)); // started
    part.Kill();                         // parts die with their sequence only
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // One second for the part and one for the endless tween cut to a single play; the late append
    // adds nothing.
    EXPECT_FLOAT_EQ(first.Duration(), 2);
    EXPECT_FLOAT_EQ(second.Duration(), 0);
    EXPECT_TRUE(part.IsActive());
    Run(2);
    EXPECT_EQ(a.localScale(), Vector3(3));
}
