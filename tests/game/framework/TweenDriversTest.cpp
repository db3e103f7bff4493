/*
 * Checks code that drives other objects: a rotator turning a transform, a follower passing a
 * mover's start and completion on to a group of tweeners, and list calls over several tweeners.
 * Probes take the place of the driven tweeners and write each command into the fixture's one calls
 * list, so a test compares order as well as content. Frames moves time on between a command and
 * its expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdatePassFixture.h"
#include "engine/core/Core.h"
#include "game/framework/ABMover.h"
#include "game/framework/ABTweenerExt.h"
#include "game/framework/Rotator.h"
#include "game/framework/TweenWhileTweening.h"

using namespace game;
using engine::Vector3;

namespace {

using Calls = std::vector<std::string>;

// An A/B tweener that only writes down what it is asked.
struct Probe : ABTweener {
    Probe(engine::GameObject& owner, std::string name, Calls& calls)
        : ABTweener(owner), _name(std::move(name)), _calls(calls) {}
    void Stop() override { _calls.push_back(_name + ".Stop"); }
    // The state is constant and the setters do nothing, so only the recorded commands tell what a
    // driver did.
    ABState CurrentState() const override { return ABState::AState; }
    void SetCurrentState(ABState) override {}
    ABState NextState() const override { return ABState::AState; }
    void SetNextState(ABState) override {}
    void DoA() override { _calls.push_back(_name + ".DoA"); }
    void DoB() override { _calls.push_back(_name + ".DoB"); }
    void ForceA() override { _calls.push_back(_name + ".ForceA"); }
    void ForceB() override { _calls.push_back(_name + ".ForceB"); }
    std::string _name;
    Calls& _calls;
};

class TweenDriversTest : public updatetest::UpdatePassTest {
protected:
    Probe& MakeProbe(const char* name) {
        return scene.CreateGameObject(name).AddComponent<Probe>(name, calls);
    }
    Calls calls;
};

} // namespace

TEST_F(TweenDriversTest, RotatorSpinsAboutItsOwnAxesInItsDirectionUntilStopped) {
    auto& wheel = scene.CreateGameObject("wheel").transform();
    wheel.SetLocalRotation(engine::math::Euler(0, 90, 0));
    auto& rotator = scene.CreateGameObject("rotator").AddComponent<Rotator>();
    rotator._transform = &wheel;
    rotator._rotation = {80, 0, 0};
    rotator.SetRandomizeDirection(false);
    rotator.SetDirection(-1);
    // Off and on again runs the enabling step with randomising already off, which must leave the
    // direction of -1 as it was.
    rotator.SetEnabled(false);
    rotator.SetEnabled(true);
    EXPECT_EQ(rotator.Direction(), -1); // kept when not randomising
    Frames(2);
    // 80 degrees a second in direction -1 for 0.25 s gives -20. It stands to the right of the
    // starting rotation, so the spin is about the wheel's own x axis, not the world's.
    const engine::Quaternion expected = engine::math::Euler(0, 90, 0) * engine::math::Euler(-20, 0, 0);
    EXPECT_LT(engine::math::Angle(wheel.localRotation(), expected), 0.01f);

    rotator.Stop();
    const engine::Quaternion stopped = wheel.localRotation();
    Frames(2);
    EXPECT_EQ(wheel.localRotation(), stopped);
    rotator.SetEnabled(false);
    rotator.SetEnabled(true); // resumes
    Frames(1);
    EXPECT_NE(wheel.localRotation(), stopped);
}

TEST_F(TweenDriversTest, TweenWhileTweeningFollowsAMoversStartAndCompletion) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        // Both rounds share the fixture's list, so the first round's calls must go before the
        // second is compared.
        calls.clear();
        auto& a = scene.CreateGameObject("a").transform();
        auto& b = scene.CreateGameObject("b").transform();
        b.SetPosition({0.25f, 0, 0});
        auto& mover = scene.CreateGameObject("mover").AddComponent<ABMover>();
        mover._pointA = &a;
        mover._pointB = &b;
        mover._objToMove = &scene.CreateGameObject("body").transform();
        std::vector<engine::Ref<ABTweener>> group{&MakeProbe("first"), &MakeProbe("second")};
        scene.CreateGameObject("follower")
            .AddComponent<TweenWhileTweening>(engine::Ref<Tweener>(&mover), inverted, group);
        // A follower without a group hears the same mover and must add nothing to calls.
        scene.CreateGameObject("idle").AddComponent<TweenWhileTweening>(engine::Ref<Tweener>(&mover));
        mover.DoB();
        Frames(2);
        if (inverted)
            EXPECT_EQ(calls, (Calls{"first.DoA", "second.DoA", "first.DoB", "second.DoB"}));
        else
            EXPECT_EQ(calls, (Calls{"first.DoB", "second.DoB", "first.DoA", "second.DoA"}));
    }
}

TEST_F(TweenDriversTest, ListOperationsGoInOrderAndEndAtAMissingTweener) {
    engine::LogCapture log;
    auto& gone = MakeProbe("gone");
    ABTweenerExt::List list{&MakeProbe("first"), &gone, &MakeProbe("last")};
    ABTweenerExt::ForceB(list);
    ABTweenerExt::DoA(list);
    EXPECT_EQ(calls,
              (Calls{"first.ForceB", "gone.ForceB", "last.ForceB", "first.DoA", "gone.DoA", "last.DoA"}));
    calls.clear();
    // The list keeps its middle entry, which now refers to a destroyed component. DoB reaches
    // first, logs one error at the gap and ends there, so last is not called.
    scene.DestroyImmediate(gone.gameObject());
    ABTweenerExt::DoB(list);
    EXPECT_EQ(calls, (Calls{"first.DoB"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
