#pragma once
// A recorded session to replay: timed pointer presses, moves and releases, key presses and shots, read
// from a text file so a person or a test can play the same session again, frame for frame.
//
//   # a comment; blank lines are skipped
//   0.5  down 540 1500    press at a point of the 1080 x 1920 reference screen (origin top-left, y down)
//   0.9  move 760 1200    the pointer slides in a straight line from its last point, arriving then
//   1.2  up               release where it is
//   4.0  key escape       press and release a key: escape, space, return, backspace, f11, left, right,
//                         up, down
//   6.0  shot pause.png   write the frame to a PNG beside the script (a plain file name)
//
// Times are seconds of the script's own clock (real frame time: it runs on while the game is paused),
// from 0 to 3600 and never going back. Tests build scripts in code with Press, MoveTo and Release, in
// screen pixels unless `toScreen` maps them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

class SessionScript {
public:
    enum class Kind { Down, Move, Up, Key, Shot };
    struct Step {
        Kind kind = Kind::Down;
        double time = 0;
        Vector2 point{0}; // reference pixels, for Down and Move
        KeyCode key = KeyCode::None;
        std::string file; // for Shot
        int line = 0;
    };

    static constexpr std::size_t MaxBytes = 1 << 20;
    static constexpr std::size_t MaxSteps = 100000;
    static constexpr double MaxTime = 3600;

    // False with `error` as "line N: what is wrong" (or what is wrong with the whole text).
    static bool Parse(std::string_view text, SessionScript& out, std::string& error);

    const std::vector<Step>& steps() const { return _steps; }
    double duration() const { return _steps.empty() ? 0 : _steps.back().time; }

    SessionScript() = default;
    SessionScript(const SessionScript&) = delete;
    SessionScript& operator=(const SessionScript&) = delete;
    SessionScript(SessionScript&&) = default;
    SessionScript& operator=(SessionScript&&) = default;
    ~SessionScript();

    // Steps added in code, in time order (a step that goes back in time is logged and moved up).
    SessionScript& Press(double time, Vector2 point);
    SessionScript& MoveTo(double time, Vector2 point);
    SessionScript& Release(double time);

    // Where a reference point lands on the screen (pixels, origin bottom-left).
    std::function<Vector2(Vector2 reference)> toScreen;
    // Told of each shot as it falls due, after the frame's input is fed.
    std::function<void(const std::string& file)> onShot;

    // Feeds Input from the frame loop's pump stage, before the input's frame start, from now on.
    void Play();
    void Stop();
    // One frame by hand: feeds what is due at the script's clock, then moves the clock on by `dt`.
    void Advance(float dt);
    bool finished() const { return _next >= _steps.size() && _keysUp.empty(); }

private:
    SessionScript& Add(Kind kind, double time, Vector2 point);
    Vector2 Screen(Vector2 reference) const { return toScreen ? toScreen(reference) : reference; }

    std::vector<Step> _steps;
    std::vector<KeyCode> _keysUp; // pressed last frame, released this one
    std::size_t _next = 0;
    double _clock = 0;
    double _lastTime = 0;
    Vector2 _point{0};
    bool _down = false;
    int _system = 0;
};

} // namespace engine
