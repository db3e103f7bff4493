/*
 * Checks the text form of a recorded input session, from parsing to replay. Parse fills a script
 * or refuses the text with an error that names the reason; Play then feeds the shared Input state
 * as the frame loop advances. Both that state and the frame clock outlive a test, so the replay
 * resets them before it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/SessionScript.h"
#include "engine/loop/FrameLoop.h"

using namespace engine;

TEST(SessionScriptTest, BadScriptsNameTheirLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text is matched on a fragment of its message. In "1 up 2 3" the pointer rule is
    // reported ahead of the surplus numbers.
    const Case cases[] = {
        {"0.5 down 1 2\n0.4 up\n", "line 2: steps go in time order"},
        {"1 up\n", "line 1: \"up\" needs the pointer down"},
        {"1 move 3 4\n", "needs the pointer down"},
        {"1 down 3 4\n2 down 3 4\n", "already down"},
        {"nan down 1 2\n", "line 1: a step starts with its time"},
        {"1e9 key escape\n", "from 0 to 3600"},
        {"1 down 1e300 2\n", "takes a point"},
        {"1 down 1\n", "takes a point"},
        {"1 key capslock\n", "\"key\" takes"},
        {"# fine\n\n1 shot ../etc/passwd.png\n", "line 3: \"shot\" takes a plain file name"},
        {"1 shot .hidden.png\n", "plain file name"},
        {"1 jump\n", "a step is down, move, up, key or shot"},
        {"1 up 2 3\n", "needs the pointer down"},
        {"1 down 1 2 3\n", "more than the step takes"},
    };
    for (const Case& c : cases) {
        SessionScript script;
        std::string error;
        EXPECT_FALSE(SessionScript::Parse(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    SessionScript big;
    std::string error;
    // The text is one long comment, so only its size, one byte over the limit, can get it refused.
    EXPECT_FALSE(SessionScript::Parse(std::string(SessionScript::MaxBytes + 1, '#'), big, error));
}

// Replays presses, slides, keys and shots frame by frame, as the platform's feeders would.
TEST(SessionScriptTest, ReplaysPointerKeysAndShotsOnItsClock) {
    FrameLoop::ResetClock();
    Input::Reset();
    Scene scene;
    SessionScript script;
    std::string error;
    ASSERT_TRUE(SessionScript::Parse("# drag and escape\n"
                                     "0.1 down 0 0  # a comment\n"
                                     "0.5 move 100 200\n"
                                     "0.6 up\n"
                                     "0.6 key escape\n"
                                     "0.7 shot end.png\n",
                                     script, error))
        << error;
    // Flips y, so the script's (0, 0) arrives as (0, 1000) and (100, 200) as (100, 800).
    script.toScreen = [](Vector2 p) { return Vector2(p.x, 1000 - p.y); };
    std::vector<std::string> shots;
    script.onShot = [&](const std::string& f) { shots.push_back(f); };
    script.Play();

    std::vector<Vector2> held;
    bool sawEscape = false, escapeHeldTwice = false;
    // Sixty frames of 0.05 s make 3 s, well past the last step at 0.7 s, so a script that never
    // finishes fails the checks below instead of hanging.
    for (int frame = 0; frame < 60 && !script.finished(); ++frame) {
        FrameLoop::RunFrame(scene, 0.05f);
        if (Input::GetMouseButton(0)) held.push_back(Input::mousePosition());
        if (Input::GetKey(KeyCode::Escape)) {
            // Takes the flag before it is set, so it turns true only if a second frame also sees
            // the key held.
            escapeHeldTwice = sawEscape;
            sawEscape = true;
        }
    }
    script.Stop();
    // From 0.1 s up to 0.6 s there are about ten frames; asking for 8 leaves room for rounding at
    // the ends.
    ASSERT_GE(held.size(), 8u);
    EXPECT_NEAR(held.front().x, 0, 1e-3);
    EXPECT_NEAR(held.front().y, 1000, 1e-3);
    // Halfway along the slide the pointer is halfway there.
    const Vector2 middle = held[held.size() / 2];
    // With ten frames the middle one is at 0.35 s, where x is 62.5; the wide bounds allow for a
    // frame more or less.
    EXPECT_GT(middle.x, 20);
    EXPECT_LT(middle.x, 80);
    // The slide ends at 0.5 s and the release comes at 0.6 s, so the last held frame rests on the
    // end point.
    EXPECT_FLOAT_EQ(held.back().x, 100);
    EXPECT_FLOAT_EQ(held.back().y, 800);
    EXPECT_TRUE(sawEscape);
    EXPECT_FALSE(escapeHeldTwice);
    EXPECT_EQ(shots, std::vector<std::string>{"end.png"});
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::Reset();
}
