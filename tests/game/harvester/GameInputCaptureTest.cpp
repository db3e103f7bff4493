#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SwipeFixture.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "game/records/Hub.h"
#include "game/harvester/GameInput.h"

using namespace game;
using engine::Vector2;

namespace {

// A stand-in for the UI: a button over the left part of the screen claims the presses that land on
// it, routed after the input's frame begins and before the game reads the pointer.
class GameInputCaptureTest : public swipetest::SwipeTest {
protected:
    static constexpr float kButtonRight = 400;

    void SetUp() override {
        SwipeTest::SetUp();
        input = &scene.CreateGameObject("Input").AddComponent<GameInput>();
        input->m_InputEnabled = true;
        input->Bind(input->GetScreenNormAsObservable().Subscribe([this](const InputData&) { ++published; }));
        input->Bind(Hub::TapDown.Subscribe([this](const Vector2&) { ++downs; }));
        router = engine::FrameLoop::AddSystem(
            engine::Stage::PumpEvents,
            [](float) {
                if (engine::Input::mousePosition().x < kButtonRight) engine::Input::ClaimPointer();
            },
            engine::Input::BeginFrameOrder + 1);
        Frame(false, kStart);
    }
    void TearDown() override {
        engine::FrameLoop::RemoveSystem(router);
        SwipeTest::TearDown();
    }
    // Presses at `from`, drags 60 px right for long enough to be a long swipe, releases.
    void Drag(const std::function<void(bool, Vector2)>& feed, Vector2 from) {
        for (int i = 0; i < 6; ++i) {
            feed(true, from + Vector2(i == 0 ? 0 : 60, 0));
            engine::FrameLoop::RunFrame(scene, kDt);
        }
        feed(false, from + Vector2(60, 0));
        engine::FrameLoop::RunFrame(scene, kDt);
    }

    GameInput* input = nullptr;
    int router = 0;
    int published = 0, downs = 0;
};

} // namespace

// The same drag starting on the button and beside it, from the mouse and from a finger; the claimed
// one does not steer even once it leaves the button, and does not hold the next press back.
TEST_F(GameInputCaptureTest, AClaimedPressDoesNotSteerAnUnclaimedOneDoes) {
    const std::vector<std::pair<const char*, std::function<void(bool, Vector2)>>> sources = {
        {"mouse", [](bool d, Vector2 p) { engine::Input::FeedPointer(d, p); }},
        {"finger", [](bool d, Vector2 p) { engine::Input::FeedTouch(4, d, p); }},
    };
    for (const auto& [name, feed] : sources) {
        SCOPED_TRACE(name);
        published = downs = 0;
        Drag(feed, {kButtonRight - 30, 1000});
        EXPECT_EQ(downs, 0);
        EXPECT_EQ(published, 0);
        EXPECT_FALSE(input->IsMoving());

        Drag(feed, {kButtonRight + 30, 1000});
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(published, 3); // two long swipes and the release
    }
}
