// The platform's window on SDL's offscreen driver: display detection, the event pump's translation
// into Application and Input, and the run loop with its render step.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

namespace {

using namespace engine;

// Sets environment variables for a scope, restoring them after.
class Env {
public:
    // Remembers the variable's present value before changing it, so calls can be stacked. A null
    // value unsets the variable rather than making it empty. The old value is copied into a string
    // because the pointer from getenv may stop being valid once setenv changes the environment.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Goes backwards so that a variable set twice ends with its oldest value. If A was unset and
    // was then set to "1" and "2", the saved entries are none and "1"; undoing them in reverse
    // writes "1" and then unsets A.
    ~Env() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    // One entry per Set call, in call order; nullopt means the variable did not exist, which
    // differs from existing with an empty value.
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(PlatformTest, DetectsWhetherAWindowCanBeShown) {
    // A null display or driver means the variable is unset for that case. An empty reasonHas
    // matches whatever reason comes back, since find("") succeeds at position 0.
    struct Case {
        const char* name;
        const char* display;
        const char* driver;
        bool available;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, false, "DISPLAY"},
        {"offscreen asked for", nullptr, "offscreen", true, ""},
        {"unknown driver", ":99", "no-such-driver", false, "SDL video"},
    };
    for (const Case& c : cases) {
        // Built inside the loop so that each case's variables are put back before the next case
        // saves its own.
        Env env;
        env.Set("DISPLAY", c.display);
        // Cleared in every case, or a Wayland session on the machine running the tests could offer
        // a display where the case expects none.
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", c.driver);
        DisplayStatus s = Platform::DetectDisplay();
        EXPECT_EQ(s.available, c.available) << c.name << ": " << s.reason;
        EXPECT_NE(s.reason.find(c.reasonHas), std::string::npos) << c.name << ": " << s.reason;
        EXPECT_EQ(s.reason.find('\n'), std::string::npos) << "one line";
        if (c.available) {
            EXPECT_TRUE(s.offscreen) << c.name;
        }
        // Detection has to shut down whatever video it starts while probing. The check also relies
        // on no earlier test leaving SDL video initialised.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.name << ": SDL left as it was";
    }
}

class WindowTest : public ::testing::Test {
protected:
    // Application, Input and the clock are shared by the whole process, so they are reset before
    // the window exists. The listeners are added after creation, so notifications sent while the
    // window is being made are not counted.
    void SetUp() override {
        Application::ResetForTests();
        Input::Reset();
        FrameLoop::ResetClock();
        WindowOptions o;
        o.offscreen = true;
        o.msaaSamples = 0;
        std::string error;
        window = Window::Create(o, error);
        // GTEST_SKIP returns from SetUp here. TearDown still runs after a skip, with a null window
        // and both listener ids still 0.
        if (!window) GTEST_SKIP() << "no offscreen window: " << error;
        focusCalls = pauseCalls = 0;
        listeners[0] = Application::AddFocusListener([this](bool) { ++focusCalls; });
        listeners[1] = Application::AddPauseListener([this](bool) { ++pauseCalls; });
    }
    void TearDown() override {
        // The listeners capture this fixture, so they must go before it does. Removing them ahead
        // of the window also keeps its destruction from changing the counters.
        Application::RemoveListener(listeners[0]);
        Application::RemoveListener(listeners[1]);
        window.reset();
        Application::ResetForTests();
    }
    // Only queues the event. SDL copies it, so the local may go out of scope, and nothing reaches
    // Application or Input until the test calls window->Step.
    void PushWindowEvent(Uint8 kind, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.data1 = a;
        e.window.data2 = b;
        SDL_PushEvent(&e);
    }
    void PushMouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    Scene scene{"WindowTest"};
    int focusCalls = 0, pauseCalls = 0;
    int listeners[2] = {0, 0};
};

TEST_F(WindowTest, EventsBecomeApplicationNotificationsOncePerChange) {
    // The doubled loss is deliberate: three events go through one Step, yet each listener may run
    // only once, because the second loss changes nothing.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->Step(scene, 1.0f / 60);
    EXPECT_FALSE(Application::isFocused);
    EXPECT_TRUE(Application::isPaused);
    EXPECT_TRUE(window->minimized());
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(pauseCalls, 1);

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->Step(scene, 1.0f / 60);
    EXPECT_TRUE(Application::isFocused);
    EXPECT_FALSE(Application::isPaused);
    // The counts run on from the first half: one call for the loss and one for the gain make 2,
    // and pausing works the same way.
    EXPECT_EQ(focusCalls, 2);
    EXPECT_EQ(pauseCalls, 2);

    EXPECT_FALSE(Application::quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->Step(scene, 1.0f / 60);
    EXPECT_TRUE(Application::quitRequested);
}

TEST_F(WindowTest, PointerKeysAndSizeReachInput) {
    // Read before the resize further down, because the pointer check needs the height in force
    // when the click is handled.
    const int h = window->height();
    PushMouseButton(true, 10, 20);
    window->Step(scene, 1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, h - 20)); // from the bottom-left

    PushMouseButton(false, 30, 40);
    window->Step(scene, 1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // The SDL window is really resized as well as the event being pushed, so the sizes agree
    // whether they are taken from the event or asked of SDL.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 500);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500);
    window->Step(scene, 1.0f / 60);
    EXPECT_EQ(Screen::width, 300);
    EXPECT_EQ(Screen::height, 500);
    EXPECT_EQ(window->drawableWidth(), 300);
    EXPECT_EQ(window->drawableHeight(), 500);

    // Compared with the earlier state rather than a fixed one, since F11 toggles. The key must
    // still arrive in Input after the window has acted on it.
    bool before = window->fullscreen();
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    window->Step(scene, 1.0f / 60);
    EXPECT_NE(window->fullscreen(), before);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
}

// Run drives the frame loop and the render step until quit; the window's frame can be read back.
TEST_F(WindowTest, RunRendersFramesUntilQuit) {
    GameObject& cam = scene.CreateGameObject("Camera");
    cam.AddComponent<Camera>().clearFlags = ClearFlags::SolidColor;
    cam.transform().SetPosition({0, 10, 0});
    // The camera looks straight down the y axis, so y cannot serve as its up direction; z is given
    // instead.
    cam.transform().LookAt({0, 0, 0}, {0, 0, 1});
    GameObject& box = scene.CreateGameObject("Box");
    box.transform().SetPosition({1.6f, 0, 0}); // east: the right of the picture
    box.AddComponent<MeshRenderer>(Mesh::Cube(2), Material::Create(ShaderKind::Unlit, {1, 0, 0, 1}));

    // Quit is asked for in the Late stage of frame 3. Run must finish that frame and count it,
    // which is why it returns 3 and not 2.
    int frames = 0;
    int id = FrameLoop::AddSystem(Stage::Late, [&](float) {
        if (++frames == 3) Application::Quit();
    });
    EXPECT_EQ(window->Run(scene), 3);
    FrameLoop::RemoveSystem(id);
    EXPECT_EQ(window->device().stats().cameras, 1);

    // The request made in the third frame is withdrawn before the window is stepped by hand.
    Application::quitRequested = false;
    window->Step(scene, 1.0f / 60, false);
    Image image;
    ASSERT_TRUE(window->device().ReadPixels(image));
    EXPECT_EQ(image.width, window->drawableWidth());
    // Samples at three quarters and one quarter of the width, halfway up: in an image 400 wide, x
    // is 300 and 100. Channel 0 is red, so the box shows as a high value on the right and the
    // background as a low one on the left.
    auto right = image.At(image.width * 3 / 4, image.height / 2),
         left = image.At(image.width / 4, image.height / 2);
    EXPECT_GT(right[0], 200);
    EXPECT_LT(left[0], 100);

    std::string path = ::testing::TempDir() + "window_shot.png", error;
    EXPECT_TRUE(window->Screenshot(scene, path, error)) << error;
    std::remove(path.c_str());
}

} // namespace
