// The console over an offscreen window: hidden until its key, a press on it is claimed and reaches
// its widgets through the engine's pointer, a press elsewhere is left to steering, and it draws.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "TestTempDir.h"
#include "engine/core/Core.h"
#include "engine/debugconsole/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        Input::Reset();
        FrameLoop::ResetClock();
        std::string error;
        window = Window::Create({.offscreen = true, .msaaSamples = 0}, error);
        if (!window) GTEST_SKIP() << "no offscreen window: " << error;
        scene.CreateGameObject("Camera").AddComponent<Camera>();
        console = DebugConsole::Create(*window, error);
        ASSERT_TRUE(console) << error;
        options.AddAction("Actions", "Press me", [this] { ++presses; });
        options.AddFloat(
            "Values", "Scale", [this] { return scale; }, [this](double v) { scale = v; },
            OptionRange{0, 3, 0.1});
        console->source = [this] { return &options; };
    }
    void TearDown() override {
        console.reset();
        window.reset();
        Input::Reset();
        Application::ResetForTests();
    }
    void Frame() { window->Step(scene, 1.0f / 60, false); }
    void Key(KeyCode key) {
        Input::FeedKey(key, true);
        Frame();
        Input::FeedKey(key, false);
        Frame();
    }
    // A press and release at a point measured from the window's top-left; whether the press was claimed.
    bool Click(float x, float y) {
        const Vector2 p(x, static_cast<float>(Screen::height) - y);
        Input::FeedPointer(true, p);
        Frame();
        const bool claimed = Input::PointerClaimed();
        Input::FeedPointer(false, p);
        Frame();
        return claimed;
    }

    std::unique_ptr<Window> window;
    Scene scene{"Console"};
    std::unique_ptr<DebugConsole> console;
    OptionsObject options;
    int presses = 0;
    double scale = 1;
};

} // namespace

TEST_F(DebugConsoleTest, HiddenUntilItsKeyAndThenPressesOnItAreItsOwn) {
    Frame();
    EXPECT_FALSE(console->visible());
    EXPECT_FALSE(Click(40, 40)) << "a hidden console takes nothing";
    Key(KeyCode::F1);
    ASSERT_TRUE(console->visible());

    // The console stands at the top-left; its first row under the title is the first category's header,
    // and the action's button comes next.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetFrameHeight();
    const float title = 8 + row / 2;
    const float button = 8 + row + style.WindowPadding.y + row + style.ItemSpacing.y + row / 2;
    EXPECT_TRUE(Click(60, title)) << "a press on the console is claimed from steering";
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(Click(60, button));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(Click(static_cast<float>(Screen::width) - 5, static_cast<float>(Screen::height) - 5))
        << "a press beside the console is left alone";

    Key(KeyCode::BackQuote);
    EXPECT_FALSE(console->visible());
    EXPECT_FALSE(Click(60, 40));
    EXPECT_EQ(presses, 1);
}

TEST_F(DebugConsoleTest, DrawsOverTheLastCameraOnlyWhileShown) {
    testkit::TempDir dir;
    std::string error;
    Frame();
    ASSERT_TRUE(window->Screenshot(scene, (dir.path() / "hidden.png").string(), error)) << error;
    EXPECT_EQ(console->lastDrawCalls(), 0);
    console->SetVisible(true);
    Frame();
    ASSERT_TRUE(window->Screenshot(scene, (dir.path() / "shown.png").string(), error)) << error;
    EXPECT_GT(console->lastDrawCalls(), 0);
}
