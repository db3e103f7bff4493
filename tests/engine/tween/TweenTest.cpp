/*
 * Drives the tween engine with fixed time steps and checks what the targets hold at chosen
 * moments, along with callbacks, handles and the count of active tweens. Each test builds objects
 * in the fixture's scene, starts tweens on them and advances time, mostly through FrameLoop, then
 * compares with values worked out by hand. The clock, the dispatcher and the tweens are reached
 * through static calls and outlive a test, so the fixture resets them. Many callbacks capture
 * locals by reference, so no frame may run with such a tween active once those locals are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Adds nothing to Component; it gives the destruction test a component to pass to Destroy by
// itself, rather than a whole game object.
struct Panel : Component {
    using Component::Component;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Tween::Reset();
    }
    // Runs after the test body has returned but before the scene member is destroyed, so tweens
    // left active are dropped while the scene still exists.
    void TearDown() override { Tween::Reset(); }
    // Steps of a binary fraction of a second, so the clocks add up exactly.
    void Run(float seconds, float step = 0.125f) {
        // Run(0.5f) makes 4 frames of 0.125 s. A duration that is no multiple of the step rounds
        // up to one more whole frame.
        for (float t = 0; t < seconds; t += step) FrameLoop::RunFrame(scene, step);
    }
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).transform();
    }
    Scene scene;
};

} // namespace

TEST_F(TweenTest, TransformTweensFollowTheirEaseToTheirEnds) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    Transform& mover = Make("mover", &parent);
    Transform& local = Make("local", &parent);
    Transform& scaled = Make("scaled");
    int completed = 0;
    auto done = [&] { ++completed; };
    Tween::Move(mover, {20, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(done);
    Tween::LocalMove(local, {0, 4, 0}, 1).SetEase(Ease::InQuad).OnComplete(done);
    TweenHandle scale = Tween::Scale(scaled, 3, 1).SetEase(Ease::Linear).OnComplete(done);

    Run(0.5f);
    EXPECT_FLOAT_EQ(mover.position().x, 15); // world start, world end
    // InQuad squares the progress: half way gives 0.25, and 0.25 of the way from 0 to 4 is 1.
    EXPECT_FLOAT_EQ(local.localPosition().y, 1);
    EXPECT_FLOAT_EQ(scaled.localScale().y, 2);
    EXPECT_TRUE(scale.IsActive());

    Run(0.5f);
    EXPECT_EQ(mover.position(), Vector3(20, 0, 0));
    EXPECT_EQ(local.localPosition(), Vector3(0, 4, 0));
    EXPECT_EQ(scaled.localScale(), Vector3(3));
    EXPECT_EQ(completed, 3);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    scale.SetEase(Ease::InBack).Kill(true); // a stale handle does nothing
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueItFindsThen) {
    Transform& t = Make("t");
    bool started = false;
    Tween::LocalMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Run(0.375f);
    EXPECT_FALSE(started);
    EXPECT_EQ(t.localPosition().x, 0);
    t.SetLocalPosition({4, 0, 0}); // moved during the delay
    // 0.375 + 0.625 is 1 s in all, of which 0.5 s was delay, so the tween is half way. From the 4
    // found at its start to 10 that is 7; a start value read at creation would give 5.
    Run(0.625f);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7);
}

TEST_F(TweenTest, PunchScaleVibratesAroundTheStartAndReturnsToIt) {
    Transform& t = Make("t");
    t.SetLocalScale(Vector3(2));
    Tween::PunchScale(t, Vector3(0.5f), 1, 5, 1);
    float highest = 2, lowest = 2;
    // Steps finer than Run's default sample the swing closely enough to catch its peaks. 64 steps
    // of 1/64 s add up to exactly 1 s, so the last frame ends the tween.
    for (int i = 0; i < 64; ++i) {
        FrameLoop::RunFrame(scene, 1.0f / 64);
        highest = std::max(highest, t.localScale().x);
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_GT(highest, 2.3f);
    EXPECT_LT(lowest, 1.7f);
    EXPECT_EQ(t.localScale(), Vector3(2));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetFreezesOrCompletesOnlyThatTargetsTweens) {
    for (bool complete : {false, true}) {
        for (bool byGameObject : {false, true}) {
            SCOPED_TRACE(testing::Message() << "complete " << complete << " by game object " << byGameObject);
            // The scene keeps the objects of earlier passes, so their tweens are cleared before
            // new ones start.
            Tween::Reset();
            Transform& a = Make("a");
            Transform& b = Make("b");
            std::vector<std::string> events;
            Tween::Move(a, {8, 0, 0}, 1)
                .SetEase(Ease::Linear)
                .OnComplete([&] { events.push_back("move complete"); })
                .OnKill([&] { events.push_back("move kill"); });
            // Still waiting when the kill comes at 0.5 s, yet it counts towards the 2. Completing
            // takes it straight to scale 3; a plain kill leaves the scale at 1.
            Tween::Scale(a, 3, 1).SetEase(Ease::Linear).SetDelay(5); // not started yet
            Tween::Scale(b, 3, 1).SetEase(Ease::Linear);
            Run(0.5f);

            // The cast gives both branches the common type const Object&, so the reference binds
            // to the object itself.
            const Object& target = byGameObject ? static_cast<const Object&>(a.gameObject()) : a;
            EXPECT_EQ(Tween::Kill(target, complete), 2);
            EXPECT_FALSE(Tween::IsTweening(target));
            if (complete) {
                EXPECT_EQ(a.position(), Vector3(8, 0, 0));
                EXPECT_EQ(a.localScale(), Vector3(3));
                EXPECT_EQ(events, (std::vector<std::string>{"move complete", "move kill"}));
            } else {
                EXPECT_EQ(a.position(), Vector3(4, 0, 0));
                EXPECT_EQ(a.localScale(), Vector3(1));
                EXPECT_EQ(events, (std::vector<std::string>{"move kill"}));
            }
            const Vector3 frozen = a.position();
            Run(1);
            EXPECT_EQ(a.position(), frozen);
            EXPECT_EQ(b.localScale(), Vector3(3));
        }
    }
}

TEST_F(TweenTest, DestroyedTargetsStopWithoutCallbacks) {
    Transform& doomed = Make("doomed");
    Transform& other = Make("other");
    // Keeps the key of the transform, which is still needed below when the object is gone.
    Ref<Transform> doomedRef(doomed);
    int callbacks = 0;
    Tween::Scale(doomed, 3, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Sequence seq = Tween::NewSequence();
    seq.Append(Tween::LocalMove(doomed, {1, 0, 0}, 1)).Join(Tween::LocalMove(other, {5, 0, 0}, 1));
    bool seqDone = false;
    seq.OnComplete([&] { seqDone = true; });
    float alpha = 0;
    auto& panel = scene.CreateGameObject("panel").AddComponent<Panel>();
    // The panel component is the fade's owner: the value lives in a local, so only this reference
    // ties the tween to something that can be destroyed.
    Tween::Fade({Ref<Object>(&panel), [&] { return alpha; }, [&](const float& v) { alpha = v; }}, 1, 1)
        .SetEase(Ease::Linear);

    Run(0.25f);
    scene.Destroy(doomed.gameObject());
    scene.Destroy(panel);
    FrameLoop::RunFrame(scene, 0.125f); // destroys at its end
    // Read after the destroying frame, because the fade may still advance in that frame before the
    // panel goes.
    const float alphaAtDestroy = alpha;
    Run(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(alpha, alphaAtDestroy);
    EXPECT_TRUE(seqDone); // the sequence plays on with its living part
    EXPECT_EQ(other.localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(Tween::KillByKey(doomedRef.Key()), 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroAndRealTimeRunsOn) {
    Transform& game = Make("game");
    Transform& real = Make("real");
    Time::timeScale = 0;
    Tween::Scale(game, 2, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(real, 2, 0.5f).SetEase(Ease::Linear).SetUpdate(TweenClock::Real);
    Run(1);
    EXPECT_EQ(game.localScale(), Vector3(1));
    EXPECT_EQ(real.localScale(), Vector3(2));
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Time::timeScale = 1;
    // Exactly the tween's full duration: reaching 2 here shows that the second spent at time scale
    // 0 used up none of it.
    Run(0.5f);
    EXPECT_EQ(game.localScale(), Vector3(2));
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at125; // value 1.25 s in
        float at2;   // value after 2 s
        bool activeAt2;
    };
    // At 1.25 s the second lap is a quarter done: Restart gives 2.5, Yoyo runs back from 10 to
    // 7.5. At 2 s a finite tween rests at the end of its second lap, while an endless one (-1) is
    // just beginning its third, at 0.
    const Case cases[] = {
        {2, LoopType::Restart, 2.5f, 10, false},
        {2, LoopType::Yoyo, 7.5f, 0, false},
        {-1, LoopType::Restart, 2.5f, 0, true},
        {-1, LoopType::Yoyo, 7.5f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " " << static_cast<int>(c.type));
        Tween::Reset();
        float v = -1;
        // The setter refers to v, which lives for one pass. Endless tweens outlast it, so the
        // Reset of the next pass or of TearDown must come before another frame.
        TweenHandle h = Tween::Value(0, 10, 1, [&](const float& x) { v = x; }).SetEase(Ease::Linear);
        h.SetLoops(c.loops, c.type);
        Run(1.25f);
        EXPECT_FLOAT_EQ(v, c.at125);
        Run(0.75f);
        EXPECT_FLOAT_EQ(v, c.at2);
        EXPECT_EQ(h.IsActive(), c.activeAt2);
    }
}

TEST_F(TweenTest, CallbackTargetsStartFromTheirGetterAndAreKilledByTheirOwner) {
    Transform& owner = Make("label");
    Vector2 size{100, 50};
    float alpha = 1;
    TweenTarget<Vector2> sizeTarget{Ref<Object>(&owner), [&] { return size; },
                                    [&](const Vector2& s) { size = s; }};
    Tween::Size(sizeTarget, {200, 50}, 1).SetEase(Ease::Linear);
    Tween::Fade({Ref<Object>(&owner), [&] { return alpha; }, [&](const float& a) { alpha = a; }}, 0, 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(size, Vector2(150, 50));
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    // Neither value belongs to the transform; both tweens are found through the owner given in
    // their targets, and completing them writes the end values through the setters.
    EXPECT_EQ(Tween::Kill(owner, true), 2);
    EXPECT_EQ(size, Vector2(200, 50));
    EXPECT_EQ(alpha, 0);
}

TEST_F(TweenTest, AWarmPoolRunsTweensWithoutAllocating) {
    std::vector<Transform*> models;
    for (int i = 0; i < 16; ++i) models.push_back(&Make("model"));
    int completed = 0;
    auto round = [&] {
        for (Transform* m : models) {
            Tween::Kill(*m);
            m->SetLocalScale(Vector3(0));
            Tween::Scale(*m, 1, 0.25f).SetEase(Ease::OutBack);
            Tween::PunchScale(*m, Vector3(0.2f), 0.25f, 10, 1).SetDelay(0.25f);
        }
        Sequence seq = Tween::NewSequence();
        seq.Append(Tween::Move(*models[0], {1, 0, 0}, 0.25f))
            .AppendCallback([&completed] { ++completed; })
            .Join(Tween::Scale(*models[1], 2, 0.25f));
        // Calls the tween update directly, so the frame loop's own work stays out of the
        // allocation count. The 8 steps make 1 s, enough for the delayed punch, which ends at 0.5
        // s.
        for (int i = 0; i < 8; ++i) Tween::Update(0.125f, 0.125f);
    };
    // The first round may allocate; the two after the reading must not. The callback fires once a
    // round, hence 3 in the end.
    round(); // fills the pool
    const std::uint64_t allocationsBefore = AllocationCounter::Count();
    round();
    round();
    EXPECT_EQ(AllocationCounter::Count() - allocationsBefore, 0u);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}
