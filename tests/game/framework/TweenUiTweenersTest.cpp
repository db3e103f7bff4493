/*
 * Checks the offset, colour and canvas group tweeners against plain values, with no real UI behind
 * them. The tweener reads and writes a FakeWidget through getter and setter lambdas, and the
 * inherited Frames moves the clock and runs the update passes that advance it. Arrival signals go
 * to one event list, so their order and number can be compared. The tweeners differ in what a
 * force does: the offset tweener stays silent but changes its next state, the colour tweener
 * signals without recording a state, and the fader does neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdatePassFixture.h"
#include "engine/core/Core.h"
#include "game/framework/ABCanvasFader.h"
#include "game/framework/ABColorTweener.h"
#include "game/framework/ABOffsetTweener.h"

using namespace game;
using engine::Color;
using engine::Vector4;

namespace {

using Events = std::vector<std::string>;

// Stands in for the UI's widgets: plain values behind property targets.
struct FakeWidget {
    Vector4 insets{0};
    Color color{};
    float alpha = 0;
    bool interactable = false;
    // Holds one entry for each write of the interactable flag, so a repeated write of the same
    // value is visible too.
    std::vector<std::string> switches;
};

class TweenUiTweenersTest : public updatetest::UpdatePassTest {
protected:
    // Subscribes before returning, so signals from the test's first call are already caught. The
    // scene owns the component; the caller only borrows the reference.
    template <class T> T& Add() {
        auto& t = scene.CreateGameObject("tweener").AddComponent<T>();
        t.OnAReached.Subscribe([this](bool forced) { events.push_back(forced ? "A forced" : "A"); });
        t.OnBReached.Subscribe([this](bool forced) { events.push_back(forced ? "B forced" : "B"); });
        return t;
    }
    FakeWidget widget;
    Events events;
};

} // namespace

TEST_F(TweenUiTweenersTest, OffsetTweenerNegatesTheRightBottomMarginAndArrivesLinearly) {
    auto& t = Add<ABOffsetTweener>();
    t._objToTween = {{}, [this] { return widget.insets; }, [this](const Vector4& v) { widget.insets = v; }};
    t._ALeftTop = {2, 4};
    // Right and bottom are stored as insets with the sign turned, so -5 here is written to the
    // widget as 5, and B's 1 becomes -1.
    t._ARightBottom = {-5, -5};
    t._BLeftTop = {0, 0};
    t._BRightBottom = {1, 1};
    t.DoA();
    // No duration is set, so this relies on the default: four frames of 0.125 s are half the way,
    // from 0 to 1, 2, 2.5 and 2.5.
    Frames(4);
    EXPECT_EQ(widget.insets, Vector4(1, 2, 2.5f, 2.5f));
    EXPECT_TRUE(events.empty());
    Frames(4);
    EXPECT_EQ(widget.insets, Vector4(2, 4, 5, 5));
    EXPECT_EQ(events, (Events{"A"}));
    // Arriving leaves the next state at A; the force below is what turns it to B.
    EXPECT_EQ(t.NextState(), ABState::AState);

    t.ForceB(); // silent
    EXPECT_EQ(widget.insets, Vector4(0, 0, -1, -1));
    EXPECT_EQ(events, (Events{"A"}));
    EXPECT_EQ(t.NextState(), ABState::BState);
}

TEST_F(TweenUiTweenersTest, ColorTweenerRecordsArrivalsButNotForces) {
    auto& t = Add<ABColorTweener>();
    t._graphicToTween = {{}, [this] { return widget.color; }, [this](const Color& c) { widget.color = c; }};
    t._aColor = {1, 1, 1, 1};
    t._bColor = {0, 0, 0, 0};
    t._tweenType = TweenType::Lerp;
    // Half a second is four frames of 0.125 s, just the number run below.
    t._durationSpeed = 0.5f;
    t.DoB();
    Frames(4); // from the colour each frame reached: arrives once the duration is up
    EXPECT_EQ(widget.color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(events, (Events{"B"}));
    EXPECT_EQ(t.CurrentState(), ABState::BState);

    t.ForceA();
    EXPECT_EQ(widget.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(events, (Events{"B", "A forced"}));
    // The force to A has changed the colour and signalled, yet the state still names B, the last
    // end reached by tweening.
    EXPECT_EQ(t.CurrentState(), ABState::BState);
}

TEST_F(TweenUiTweenersTest, ColorTweenerLeavesTheLoopOnATypeColoursDoNotSupport) {
    engine::LogCapture log;
    auto& t = Add<ABColorTweener>();
    t._graphicToTween = {{}, [this] { return widget.color; }, [this](const Color& c) { widget.color = c; }};
    t._bColor = {0, 0, 0, 1};
    t._tweenType = TweenType::InOutBack;
    t.DoB();
    // Three frames but one error: the tweener is out of the loop after the first, otherwise it
    // would log again on the next two. The colour is never written and no arrival is signalled.
    Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(widget.color, (Color{}));
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenUiTweenersTest, CanvasFaderSwitchesTheGroupAtTheEnds) {
    auto& group = scene.CreateGameObject("group");
    auto& t = Add<ABCanvasFader>();
    t._cgGO = &group;
    t._cg = {{}, [this] { return widget.alpha; }, [this](const float& a) { widget.alpha = a; }};
    t._cgInteractable = {{},
                         [this] { return widget.interactable; },
                         [this](const bool& on) {
                             widget.interactable = on;
                             widget.switches.push_back(on ? "interactive" : "inert");
                         }};
    t._aState = 0;
    t._bState = 1;
    t._enableGOOnB = true;
    t._enableInteractivityOnB = true;
    t._disableGOOnA = true;
    t._disableInteractivityOnA = true;
    // At 4 per second a 0.125 s frame adds 0.5, so a full fade takes two frames. The 0.25 s delay
    // ends within the second frame, which already fades, so the third arrives at 1.
    t._durationSpeedToB = 4; // opacity per second
    t._delayBeforeB = 0.25f;
    // Starts inactive so that the activation by DoB can be seen; the tweener sits on an object of
    // its own.
    group.SetActive(false);

    t.DoB();
    EXPECT_TRUE(group.activeSelf()); // switched on as the fade starts
    EXPECT_EQ(widget.switches, (Events{"interactive"}));
    Frames(1);
    EXPECT_EQ(widget.alpha, 0); // the delay
    Frames(2);
    EXPECT_FLOAT_EQ(widget.alpha, 1);
    EXPECT_EQ(events, (Events{"B"}));
    // Interactivity is written twice, once when the fade starts and again on arrival.
    EXPECT_EQ(widget.switches, (Events{"interactive", "interactive"}));
    EXPECT_EQ(t.CurrentState(), ABState::BState);

    t.ForceA();
    EXPECT_EQ(widget.alpha, 0);
    EXPECT_FALSE(group.activeSelf());
    EXPECT_FALSE(widget.interactable);
    EXPECT_EQ(events, (Events{"B"})); // no signal, no state
    EXPECT_EQ(t.CurrentState(), ABState::BState);
}
