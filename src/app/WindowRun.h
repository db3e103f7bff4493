#pragma once
// The game in a window, and the offscreen screenshot of a seeded match. Until the menus exist the
// window goes straight into a match on the chosen field (the first by default) and starts the next
// one when the result screen's collect is pressed; a mouse drag or a finger steers.
#include <string>

namespace app {

struct WindowRunOptions {
    std::string level;   // index from 1, or a level id; empty: the first field
    long long seed = -1; // negative: a fresh seed
    int quality = 1;     // 0: no shadows
    std::string size;    // "WxH"; empty: 540x960
    bool fullscreen = false;
    std::string script;        // a session to replay (the README's "Session scripts"); empty: none
    bool debugConsole = false; // the debug console (F1) open from the start
    // The bot lab: the first field's match with nobody driving, the workbench on the console.
    bool botLab = false;
};

// The latest game time a screenshot may be taken at: an hour of matches in a row.
constexpr float kLatestScreenshot = 3600;

struct ScreenshotOptions {
    std::string file;
    float at = 40; // game seconds since start, 0 to kLatestScreenshot
    std::string level;
    long long seed = -1;
    int quality = 1;
    std::string size;
    // With a session script the run plays it instead of the autopilot and ends one frame after its last
    // step; `at` is not used.
    std::string script;
    bool debugConsole = false; // the debug console open over the picture
    bool botLab = false;
};

// Exit codes besides 0: 2 a bad asset or option, 3 no display named to open a window on (said on
// stderr in one line; the caller may fall back to the headless match), 4 a rendering failure, 5 a
// display named (DISPLAY or WAYLAND_DISPLAY) that gave no window: the reason is said and nothing
// else is played, since whoever named a display wants to see the game.
inline constexpr int kNoDisplay = 3;
inline constexpr int kDisplayFailed = 5;

int RunWindow(const WindowRunOptions& options);
// Plays the match offscreen up to `at`, writes the frame as a PNG and prints its statistics as one
// JSON line on stdout.
int RunScreenshot(const ScreenshotOptions& options);

} // namespace app
