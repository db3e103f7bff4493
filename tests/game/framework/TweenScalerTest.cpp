/*
 * Runs an ABScaler in a small scene, moving the engine clock by hand and running update passes,
 * then checks the scale, the signals and the recorded states. SetUp resets the static update
 * system and clock, then gives the scaler one-second legs between scales 1 and 3 and subscribes to
 * both arrival signals, which append to a shared event list. A test usually places the body, calls
 * DoA or DoB, runs frames and compares. Here a force both signals and records its state, unlike in
 * some of the sibling tweeners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/framework/ABScaler.h"

using namespace game;
using engine::Vector3;

namespace {

using Events = std::vector<std::string>;

class TweenScalerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UpdateSystem::ResetForTests();
        engine::Time::Reset();
        scaler._objToScale = &body;
        scaler._scaleA = Vector3(1);
        scaler._scaleB = Vector3(3);
        scaler._durationToA = 1;
        scaler._durationToB = 1;
        scaler._sqrTolerance = 1e-4f;
        scaler._tweenType = TweenType::Lerp;
        scaler.OnAReached.Subscribe([this](bool forced) { events.push_back(forced ? "A forced" : "A"); });
        scaler.OnBReached.Subscribe([this](bool forced) { events.push_back(forced ? "B forced" : "B"); });
    }
    void TearDown() override { UpdateSystem::ResetForTests(); }
    // The clock must move before the pass, so that the tween sees this frame's time. The default
    // 0.125 is exact in binary, so eight frames add up to exactly one second and arrival falls on
    // the eighth.
    void Frame(float dt = 0.125f) {
        engine::Time::frameDeltaTime = dt;
        engine::Time::time += dt;
        UpdateSystem::UpdatePass();
    }
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // The scene is declared first because the initializers of the two references below create
    // their objects in it.
    engine::Scene scene;
    engine::Transform& body = scene.CreateGameObject("reel").transform();
    ABScaler& scaler = scene.CreateGameObject("tweener").AddComponent<ABScaler>();
    Events events;
};

} // namespace

TEST_F(TweenScalerTest, ForcesSetTheAuthoredScaleAndSignalEachEndOnce) {
    // The negative x is there to show that a force writes the scale as authored, while the back
    // ease test below expects tweened values to stop at zero.
    scaler._scaleA = {-1, 1, 1};
    scaler.ForceB();
    scaler.ForceA();
    // Forcing the end it is already at adds no second signal.
    scaler.ForceA();
    EXPECT_EQ(events, (Events{"B forced", "A forced"}));
    EXPECT_EQ(body.localScale(), Vector3(-1, 1, 1)); // authored, not clamped
    EXPECT_EQ(scaler.CurrentState(), ABState::AState);
}

TEST_F(TweenScalerTest, TweensToTheEndAndRecordsIt) {
    scaler.ForceA();
    events.clear();
    scaler.DoB();
    EXPECT_EQ(scaler.NextState(), ABState::BState);
    // Half of the one-second leg: 1 + (3 - 1) * 0.5 = 2.
    Frames(4);
    EXPECT_FLOAT_EQ(body.localScale().x, 2);
    Frames(4);
    EXPECT_EQ(body.localScale(), Vector3(3));
    EXPECT_EQ(events, (Events{"B"}));
    EXPECT_EQ(scaler.CurrentState(), ABState::BState);
    EXPECT_FALSE(scaler.IsRunning());
}

TEST_F(TweenScalerTest, LoopReportsEveryArrivalThenStopsWithoutRecordingAnEnd) {
    scaler._loop = true;
    // A count of 2 gives three arrivals: the first leg to B, then one to A and one back to B.
    scaler._loopCount = 2;
    scaler._durationToA = scaler._durationToB = 0.5f;
    body.SetLocalScale(Vector3(1));
    scaler.DoB();
    // Three legs of 0.5 s take 12 frames; the other eight would show extra arrivals if the loop
    // went on.
    Frames(20);
    EXPECT_EQ(events, (Events{"B", "A", "B"}));
    EXPECT_FALSE(scaler.IsRunning());
    // The state still reads A although the body rests at B's scale, because looping arrivals are
    // signalled but not recorded.
    EXPECT_EQ(scaler.CurrentState(), ABState::AState);
    EXPECT_EQ(body.localScale(), Vector3(3));
}

TEST_F(TweenScalerTest, TurningMidLegRestartsALerpFromTheEndButMoveTowardsGoesOn) {
    for (TweenType type : {TweenType::Lerp, TweenType::MoveTowards}) {
        SCOPED_TRACE(static_cast<int>(type));
        scaler._tweenType = type;
        body.SetLocalScale(Vector3(3));
        scaler.DoA();
        Frames(2);
        const float before = body.localScale().x;
        EXPECT_LT(before, 3);
        // Turning after two frames, with x at 2.5 for the Lerp. Its new leg starts from A's scale,
        // not from 2.5, so one frame gives 1 + 2 * 0.125 = 1.25. MoveTowards continues from where
        // it is by 0.125 of distance along the diagonal, which is 0.125 / sqrt(3) on one axis.
        scaler.DoB();
        Frame();
        if (type == TweenType::Lerp)
            EXPECT_FLOAT_EQ(body.localScale().x, 1.25f); // from A, an eighth of the leg's time
        else
            EXPECT_FLOAT_EQ(body.localScale().x, before + 0.125f / std::sqrt(3.0f));
        scaler.Stop();
    }
}

TEST_F(TweenScalerTest, BackEaseOvershootIsClampedAtZero) {
    scaler._tweenType = TweenType::InOutBack;
    // With A at zero, the ease's swing past its target would make the scale negative, and the
    // swing at the start goes above 1.
    scaler._scaleA = Vector3(0);
    scaler._scaleB = Vector3(1);
    scaler._sqrTolerance = 0;
    scaler.ForceB();
    events.clear();
    scaler.DoA();
    // Each extreme starts at the opposite end, so the first frames replace it.
    float highest = 0, lowest = 1;
    for (int i = 0; i < 16 && scaler.IsRunning(); ++i) {
        Frame(1.0f / 16);
        highest = std::max(highest, body.localScale().x);
        lowest = std::min(lowest, body.localScale().x);
    }
    EXPECT_GT(highest, 1.05f); // the overshoot away from zero is kept
    // The leg ends at zero anyway, so what this rules out is a value below it.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(events, (Events{"A"}));
}

TEST_F(TweenScalerTest, StopsAfterSignallingSoAMoveStartedByTheHandlerIsCancelled) {
    scaler.ForceB();
    scaler.OnAReached.Subscribe([this](bool) { scaler.DoB(); });
    scaler.DoA();
    // Eight frames reach A; in the four after that, a surviving move to B would have grown the
    // scale again.
    Frames(12);
    EXPECT_EQ(body.localScale(), Vector3(1));
    EXPECT_FALSE(scaler.IsRunning());
}

TEST_F(TweenScalerTest, OwnClockIgnoresTheUpdateLoopsTimeScale) {
    scaler._tweenType = TweenType::MoveTowards;
    for (bool ownClock : {true, false}) {
        SCOPED_TRACE(ownClock);
        scaler._ignoreUpdateTimeScale = ownClock;
        body.SetLocalScale(Vector3(3));
        UpdateSystem::SetTimeScale(0);
        scaler.DoA();
        Frames(2);
        // One comparison covers both cases: with its own clock the body must have shrunk, without
        // it the zero time scale must hold it at 3.
        EXPECT_EQ(body.localScale().x < 3, ownClock);
        scaler.Stop();
    }
}

TEST_F(TweenScalerTest, SettingTheEndBeingHeadedToRetargetsTheLegFromWhereItIs) {
    body.SetLocalScale(Vector3(1));
    scaler.DoB();
    Frames(4);
    EXPECT_FLOAT_EQ(body.localScale().x, 2);
    scaler.SetScaleA(Vector3(9)); // not headed to: no effect on the leg
    // The leg's start becomes the current 2 but its elapsed time is kept, so six frames in all
    // give 2 + (6 - 2) * 0.75 = 5. The scale therefore jumps ahead on the next frame instead of
    // easing on from 2.
    scaler.SetScaleB(Vector3(6));
    Frames(2);
    EXPECT_FLOAT_EQ(body.localScale().x, 5); // from 2 toward 6, three quarters of the leg's time gone
}
