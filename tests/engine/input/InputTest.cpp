#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/SessionScript.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Input::Reset();
        Application::multiTouchEnabled = true;
        Screen::width = 540;
        Screen::height = 960;
    }
    void TearDown() override {
        Input::Reset();
        Application::multiTouchEnabled = true;
    }
    void Frame() { FrameLoop::RunFrame(scene, 1.0f / 60); }
    Scene scene;
};

} // namespace

// The same frames for each source: held, down this frame, up this frame.
TEST_F(InputTest, DownHeldUpEdgesAcrossFrames) {
    struct Source {
        const char* name;
        std::function<void(bool)> feed;
        std::function<bool()> held, down, up;
    };
    const std::vector<Source> sources = {
        {"mouse",
         [](bool d) {
             Input::FeedPointer(d, {10, 20});
         },
         [] { return Input::GetMouseButton(0); }, [] { return Input::GetMouseButtonDown(0); },
         [] { return Input::GetMouseButtonUp(0); }},
        {"finger",
         [](bool d) {
             Input::FeedTouch(7, d, {10, 20});
         },
         [] { return Input::GetMouseButton(0); }, [] { return Input::GetMouseButtonDown(0); },
         [] { return Input::GetMouseButtonUp(0); }},
        {"right button", [](bool d) { Input::FeedMouseButton(1, d); },
         [] { return Input::GetMouseButton(1); }, [] { return Input::GetMouseButtonDown(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"escape", [](bool d) { Input::FeedKey(KeyCode::Escape, d); },
         [] { return Input::GetKey(KeyCode::Escape); }, [] { return Input::GetKeyDown(KeyCode::Escape); },
         [] { return Input::GetKeyUp(KeyCode::Escape); }},
    };
    struct FrameCase {
        std::vector<bool> fed; // what arrives before the frame, in order
        bool held, down, up;
    };
    const std::vector<FrameCase> frames = {
        {{true}, true, true, false},       {{}, true, false, false},
        {{true}, true, false, false},      {{false}, false, false, true},
        {{}, false, false, false},         {{true, false}, false, true, true}, // a tap
        {{}, false, false, false},         {{true}, true, true, false},
        {{false, true}, true, true, true},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        Input::Reset();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (bool d : frames[i].fed) s.feed(d);
            Frame();
            EXPECT_EQ(s.held(), frames[i].held) << "frame " << i;
            EXPECT_EQ(s.down(), frames[i].down) << "frame " << i;
            EXPECT_EQ(s.up(), frames[i].up) << "frame " << i;
        }
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    }
}

// A claim is taken only as a press begins and lasts to the end of the frame that sees its release;
// the next press starts unclaimed. Mouse and finger alike.
TEST_F(InputTest, AClaimHoldsForThePressItWasMadeOn) {
    const std::vector<std::pair<const char*, std::function<void(bool)>>> sources = {
        {"mouse",
         [](bool d) {
             Input::FeedPointer(d, {10, 20});
         }},
        {"finger",
         [](bool d) {
             Input::FeedTouch(7, d, {10, 20});
         }},
    };
    struct FrameCase {
        std::vector<bool> fed;
        bool claimedAtStart; // before this frame's claim, if any
        bool claim;          // try to claim
        bool claimTaken;
    };
    const std::vector<FrameCase> frames = {
        {{true}, false, true, true},
        {{}, true, true, false}, // held: no new claim, the old one stands
        {{false}, true, false, false},
        {{}, false, false, false},
        {{true}, false, false, false},
        {{}, false, true, false}, // too late: whoever read the press keeps it
        {{false}, false, false, false},
        {{true, false}, false, true, true}, // a tap inside one frame
        {{}, false, false, false},
        {{true}, false, true, true},
        {{false, true}, false, true, true}, // released and pressed again: a new press to claim
        {{}, true, false, false},
    };
    for (const auto& [name, feed] : sources) {
        SCOPED_TRACE(name);
        Input::Reset();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const FrameCase& f = frames[i];
            for (bool d : f.fed) feed(d);
            Frame();
            EXPECT_EQ(Input::PointerClaimed(), f.claimedAtStart) << "frame " << i;
            if (f.claim) {
                EXPECT_EQ(Input::ClaimPointer(), f.claimTaken) << "frame " << i;
            }
            EXPECT_EQ(Input::PointerClaimed(), f.claimedAtStart || f.claimTaken) << "frame " << i;
        }
    }
    Input::Reset();
    EXPECT_FALSE(Input::PointerClaimed());
}

// Two fingers, the first lifting first: with multi-touch on, the second carries the pointer on;
// with it off the second never counts.
TEST_F(InputTest, MultiTouchSwitchDecidesWhatTheSecondFingerDoes) {
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        Input::Reset();
        Application::multiTouchEnabled = multi;
        const Vector2 a{100, 100}, b{300, 300}, c{300, 500};

        Input::FeedTouch(1, true, a);
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mousePosition(), a);

        Input::FeedTouch(2, true, b);
        Frame();
        EXPECT_EQ(Input::touchCount(), multi ? 2 : 1);
        EXPECT_EQ(Input::mousePosition(), a);
        if (multi) {
            EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
        }

        Input::FeedTouch(1, false, a);
        Frame();
        EXPECT_EQ(Input::GetMouseButton(0), multi);
        EXPECT_EQ(Input::GetMouseButtonUp(0), !multi);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::touchCount(), multi ? 2 : 1);

        Input::FeedTouch(2, true, c);
        Frame();
        EXPECT_EQ(Input::GetMouseButton(0), multi);
        EXPECT_EQ(Input::mousePosition(), multi ? c : a);
        EXPECT_EQ(Input::touchCount(), multi ? 1 : 0);
        if (multi) {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, c - b);
        }
    }
}

// SDL reports top-left window pixels and normalised finger positions, and repeats touches as mouse
// events; Input speaks bottom-left pixels and counts each touch once.
TEST_F(InputTest, SdlEventsArriveInScreenPixelsFromTheBottomLeft) {
    auto button = [](Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    };
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    auto key = [](SDL_Keycode k, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    };
    struct Case {
        const char* name;
        SDL_Event event;
        bool held;
        Vector2 position;
    };
    const std::vector<Case> cases = {
        {"mouse press", button(SDL_MOUSEBUTTONDOWN, 100, 200, 0), true, {100, 760}},
        {"mouse echo of a touch", button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID), false, {0, 0}},
        {"finger", finger(SDL_FINGERDOWN, 0.5f, 0.25f), true, {270, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        EXPECT_TRUE(Input::FeedSdlEvent(c.event));
        Input::BeginFrame();
        EXPECT_EQ(Input::GetMouseButton(0), c.held);
        EXPECT_EQ(Input::mousePosition(), c.position);
    }

    Input::Reset();
    Input::FeedSdlEvent(key(SDLK_F11, 0));
    Input::FeedSdlEvent(key(SDLK_UP, 1)); // a held key repeating is no new press
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1080;
    resize.window.data2 = 1920;
    EXPECT_TRUE(Input::FeedSdlEvent(resize));
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_EQ(Screen::height, 1920);
}

// A scripted swipe, watched from Update as a game script would: one press, a straight glide north,
// one release where the script says.
TEST_F(InputTest, SessionScriptDrivesADragThroughTheFrameLoop) {
    struct Watch : Component {
        explicit Watch(GameObject& g) : Component(g) { WantUpdates(kUpdate); }
        struct Seen {
            bool held, down, up;
            Vector2 position;
        };
        std::vector<Seen> seen;
        void Update() override {
            seen.push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                            Input::GetMouseButtonUp(0), Input::mousePosition()});
        }
    };
    auto& watch = scene.CreateGameObject("watch").AddComponent<Watch>();
    SessionScript script;
    script.Press(0.1, {100, 100}).MoveTo(0.6, {100, 600}).Release(0.6);
    script.Play();
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_TRUE(script.finished());

    // Frame k sees the script's clock at k/60 s.
    const auto& seen = watch.seen;
    ASSERT_EQ(seen.size(), 50u);
    int downs = 0, ups = 0;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        downs += seen[k].down;
        ups += seen[k].up;
        EXPECT_EQ(seen[k].held, k >= 6 && k < 36) << "frame " << k;
        if (k > 0 && seen[k].held) {
            EXPECT_EQ(seen[k].position.x, 100);
            EXPECT_GE(seen[k].position.y, seen[k - 1].position.y);
        }
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(seen[6].down);
    EXPECT_NEAR(seen[6].position.y, 100, 0.01f);
    EXPECT_NEAR(seen[21].position.y, 350, 0.01f); // half way at 0.35 s
    EXPECT_TRUE(seen[36].up);
    EXPECT_NEAR(seen[36].position.y, 600, 0.01f);

    script.Stop();
    Input::FeedPointer(true, {1, 1});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)); // a stopped script feeds nothing more
}
