/*
 * Checks the movers that carry an object between ends A and B, in world, local and anchored
 * coordinates. A test places the ends and the object, wires them to a mover watched by the
 * recorder, gives a command such as DoB and calls Frame to advance time. The order of the recorded
 * events matters as much as their presence, since a handler may issue a new command in the middle
 * of an arrival.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/framework/ABAnchoredMover.h"
#include "game/framework/ABLocalMover.h"
#include "game/framework/ABMover.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// What an A/B tweener said, in order ("A forced", "B", "started", "complete"); OnTween is counted.
struct Recorder {
    std::vector<std::string> events;
    int tweens = 0;
    // The handlers capture this, so the recorder must stay in place while a watched tweener can
    // fire. Tweeners that share it mix their events in one list.
    void Watch(ABTweener& t) {
        t.OnStarted.Subscribe([this](const engine::Unit&) { events.push_back("started"); });
        t.OnTween.Subscribe([this](const engine::Unit&) { ++tweens; });
        t.OnComplete.Subscribe([this](const engine::Unit&) { events.push_back("complete"); });
        t.OnAReached.Subscribe([this](bool forced) { events.push_back(forced ? "A forced" : "A"); });
        t.OnBReached.Subscribe([this](bool forced) { events.push_back(forced ? "B forced" : "B"); });
    }
    // Empties the list as it hands it over, so a call returns just the events since the last one.
    // The tweens counter is left alone.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};
using Events = std::vector<std::string>;

class TweenMoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        UpdateSystem::ResetForTests();
        engine::Time::Reset();
    }
    // Runs before the scene member is destroyed, so the static update loop is reset while the
    // movers still exist.
    void TearDown() override { UpdateSystem::ResetForTests(); }
    // One frame: the engine clock moves on, then one pass of the update loop.
    void Frame(float dt = 0.125f) {
        engine::Time::frameDeltaTime = dt;
        engine::Time::time += dt;
        UpdateSystem::UpdatePass();
    }
    engine::Transform& Make(const char* name, const Vector3& position, engine::Transform* parent = nullptr) {
        auto& t = scene.CreateGameObject(name, parent).transform();
        t.SetLocalPosition(position);
        return t;
    }
    template <class T> T& Mover(engine::Transform& a, engine::Transform& b, engine::Transform& target) {
        auto& m = scene.CreateGameObject("mover").AddComponent<T>();
        m._pointA = &a;
        m._pointB = &b;
        m._objToMove = &target;
        recorder.Watch(m);
        return m;
    }
    engine::Scene scene;
    Recorder recorder;
};

} // namespace

TEST_F(TweenMoversTest, MoverSignalsAStartEvenWhenItStandsAtTheEnd) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {10, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    mover.DoA();
    // DoA signals the start at once, but the arrival waits for the next pass although there is no
    // distance to cover.
    EXPECT_EQ(recorder.Take(), (Events{"started"}));
    Frame();
    EXPECT_EQ(recorder.Take(), (Events{"A", "complete"}));
    EXPECT_FALSE(mover.IsRunning());
    EXPECT_EQ(mover.CurrentState(), ABState::AState);
}

TEST_F(TweenMoversTest, MoverTravelsAtItsSpeedAndFollowsAMovingEnd) {
    auto& a = Make("a", {0, 0, 0});
    auto& parent = Make("parent", {0, 5, 0});
    auto& b = Make("b", {10, 0, 0}, &parent); // world (10, 5, 0)
    auto& body = Make("body", {0, 5, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    mover._movementSpeed = 4;
    mover.DoB();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(body.position().x, 1);
    EXPECT_EQ(recorder.tweens, 1);
    // Moves the end to world (2, 5, 0) in mid-travel. The body is at x = 1 and covers 4 * 0.25 = 1
    // a frame, so it stops at 2 instead of heading for the old 10.
    b.SetLocalPosition({2, 0, 0});
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(body.position(), Vector3(2, 5, 0));
    EXPECT_EQ(recorder.Take(), (Events{"started", "B", "complete"}));
    EXPECT_EQ(mover.CurrentState(), ABState::BState);
}

TEST_F(TweenMoversTest, MoverLerpClosesAFractionOfTheGapEachFrame) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {8, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    mover._tweenType = TweenType::Lerp;
    mover._movementSpeed = 4; // half the gap per 0.125 s frame
    mover.DoB();
    Frame();
    EXPECT_FLOAT_EQ(body.position().x, 4);
    Frame();
    // Half of the remaining 4, not of the original 8, because the lerp starts from the current
    // position.
    EXPECT_FLOAT_EQ(body.position().x, 6);
}

TEST_F(TweenMoversTest, MoverForcesDoNotStopAMoveInProgress) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {10, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    mover.DoB();
    Frame();
    body.SetPosition({3, 0, 0});
    recorder.Take();
    // A force places the body at A and signals at once but leaves the move running, so the next
    // frame goes 0.25 toward B from there.
    mover.ForceA();
    EXPECT_EQ(recorder.Take(), (Events{"A forced", "complete"}));
    EXPECT_EQ(body.position(), Vector3(0, 0, 0));
    EXPECT_EQ(mover.CurrentState(), ABState::AState);
    Frame();
    EXPECT_FLOAT_EQ(body.position().x, 0.25f); // on toward B
    EXPECT_TRUE(mover.IsRunning());

    auto& loose = Mover<ABMover>(a, b, body);
    loose._objToMove = nullptr;
    // With no object to move, a force does nothing, not even signal. The first mover shares the
    // recorder and still runs, but no frame passes before Take, so it adds nothing.
    loose.ForceB();
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(TweenMoversTest, MoverStopsBeforeSignallingSoAHandlerCanTurnItAround) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {0.25f, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    // Subscribed after the recorder, so B is noted before DoA signals its start. The mover must
    // stop before it fires; stopping afterwards would cancel the move begun here.
    mover.OnBReached.Subscribe([&](bool) { mover.DoA(); });
    mover.DoB();
    for (int i = 0; i < 4; ++i) Frame();
    // The handler's move starts before the arrival's OnComplete.
    EXPECT_EQ(recorder.Take(), (Events{"started", "B", "started", "complete", "A", "complete"}));
    EXPECT_EQ(body.position(), Vector3(0, 0, 0));
}

TEST_F(TweenMoversTest, MoverWithoutItsObjectsLogsAndLeavesTheLoopKeepingItsState) {
    engine::LogCapture log;
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {10, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABMover>(a, b, body);
    mover._pointB = nullptr;
    mover.DoB();
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(mover.IsRunning());
    // The failed pass took the mover out of the loop although IsRunning still holds, so this frame
    // adds no error. It takes a new DoA to put it back.
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1); // dropped from the loop
    mover.NextState();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    mover.DoA(); // joins again
    Frame();
    EXPECT_EQ(recorder.Take(), (Events{"started", "started", "A", "complete"}));
}

TEST_F(TweenMoversTest, LocalMoverRestingAtAnEndIgnoresAMoveThereUntilStopped) {
    auto& parent = Make("parent", {100, 0, 0});
    auto& a = Make("a", {0, 0, 0}, &parent);
    auto& b = Make("b", {0, 1, 0}, &parent);
    auto& body = Make("body", {0, 1, 0}, &parent);
    auto& mover = Mover<ABLocalMover>(a, b, body);
    mover.DoA();
    // One unit at 0.25 a frame takes four frames. The parent's offset of 100 plays no part in
    // local coordinates.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(body.localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(recorder.Take(), (Events{"started", "A", "complete"}));

    // Displaced by hand while the mover rests at A: DoA goes by the remembered state, not the
    // position, and does nothing. After Stop the same call sets off from 0.5.
    body.SetLocalPosition({0, 0.5f, 0});
    mover.DoA();
    Frame();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(body.localPosition(), Vector3(0, 0.5f, 0));

    mover.Stop();
    mover.DoA();
    EXPECT_EQ(recorder.Take(), (Events{"started"}));
    Frame();
    EXPECT_FLOAT_EQ(body.localPosition().y, 0.25f);
}

TEST_F(TweenMoversTest, LocalMoverLerpUsesTheDrawnSpeedAsADurationAndLoopsForever) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {4, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABLocalMover>(a, b, body);
    mover._tweenType = TweenType::Lerp;
    // Equal limits leave the draw one outcome, 0.5 s, which is four frames a leg.
    mover._minMaxSpeed = {0.5f, 0.5f};
    mover._loop = true;
    mover.DoB();
    Frame();
    EXPECT_FLOAT_EQ(body.localPosition().x, 1); // a quarter of the half-second leg
    // Three frames finish the leg to B, four return to A and four reach B again. Each arrival
    // starts the next leg in the same frame, hence the trailing started.
    for (int i = 0; i < 3 + 4 + 4; ++i) Frame();
    EXPECT_EQ(recorder.Take(), (Events{"started", "B", "complete", "started", "A", "complete", "started", "B",
                                       "complete", "started"}));
    EXPECT_TRUE(mover.IsRunning());
    EXPECT_EQ(mover.CurrentState(), ABState::BState);
}

TEST_F(TweenMoversTest, LocalMoverRunningSeparatelySetsOffTowardBWhenEnabled) {
    auto& a = Make("a", {0, 0, 0});
    auto& b = Make("b", {1, 0, 0});
    auto& body = Make("body", {0, 0, 0});
    auto& mover = Mover<ABLocalMover>(a, b, body);
    mover._runSeparately = true;
    // The component was added before its flag was set, so it is switched off and on to run the
    // enabling step with the flag in place.
    mover.SetEnabled(false);
    mover.SetEnabled(true);
    EXPECT_EQ(recorder.Take(), (Events{"started"}));
    EXPECT_TRUE(mover.IsRunning());
}

TEST_F(TweenMoversTest, AnchoredMoverWaitsItsDelayAndOnlySignalsArrival) {
    Vector2 anchored{0, 0};
    auto& mover = scene.CreateGameObject("row").AddComponent<ABAnchoredMover>();
    recorder.Watch(mover);
    // The target is reached through a getter and a setter that refer to the local variable, so
    // anchored must outlive the mover's use of it.
    mover._objToMove = {{}, [&] { return anchored; }, [&](const Vector2& p) { anchored = p; }};
    mover._initialA = {0, 0};
    mover.SetPositionB({0, 4});
    mover._movementSpeed = 8;
    mover._delayBeforeB = 0.25f;
    mover.DoB();
    Frame();
    EXPECT_EQ(anchored, Vector2(0, 0));
    Frame(); // the delay runs out in this frame, which moves
    EXPECT_EQ(anchored, Vector2(0, 1));
    // At 8 * 0.125 = 1 a frame, three more frames cover the way from 1 to 4.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(anchored, Vector2(0, 4));
    EXPECT_EQ(recorder.Take(), (Events{"B"}));
    EXPECT_EQ(recorder.tweens, 0);
    EXPECT_FALSE(mover.IsRunning());

    mover.ForceA();
    EXPECT_EQ(recorder.Take(), (Events{"A forced"}));
    mover._objToMove = {};
    // The emptied target has no accessors left, so the force must return without moving or
    // signalling.
    mover.ForceB();
    EXPECT_TRUE(recorder.Take().empty());
}
