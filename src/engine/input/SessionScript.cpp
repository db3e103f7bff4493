/*
 * Replays a timed list of pointer moves, key taps and screenshot requests as if a user were there.
 * Steps come from text through Parse or from code through Press, MoveTo and Release, and are kept
 * in time order, which playback depends on. Play registers a pump-stage system that calls Advance
 * every frame; it feeds Input with what is due and then adds the frame's delta to the script's
 * clock.
 */
#include "engine/input/SessionScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

namespace {

// Carriage returns count as blanks, so scripts with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of `s`, taken off its front.
std::string_view Word(std::string_view& s) {
    // Skipping blanks first allows any run of them between words. At the end of the line the word
    // comes back empty, which the checks in Parse refuse.
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string_view w = s.substr(0, end);
    s.remove_prefix(end);
    return w;
}

// The whole word must be a number: "1.5" passes, "1.5s" does not. std::from_chars also accepts
// "inf" and "nan", hence the finite test.
bool Number(std::string_view w, double& out) {
    if (w.empty() || w.size() > 32) return false;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

bool KeyNamed(std::string_view name, KeyCode& key) {
    static constexpr std::pair<std::string_view, KeyCode> kKeys[] = {
        {"escape", KeyCode::Escape},       {"space", KeyCode::Space}, {"return", KeyCode::Return},
        {"backspace", KeyCode::Backspace}, {"f11", KeyCode::F11},     {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},    {"up", KeyCode::UpArrow},  {"down", KeyCode::DownArrow}};
    for (const auto& [n, k] : kKeys)
        if (n == name) {
            key = k;
            return true;
        }
    return false;
}

// A plain file name ending in .png: no folders, nothing hidden, nothing a shell or a path would read.
bool ShotName(std::string_view name) {
    // Five characters is the shortest useful name, one character before ".png".
    if (name.size() < 5 || name.size() > 128 || name.front() == '.' || !name.ends_with(".png")) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

bool SessionScript::Parse(std::string_view text, SessionScript& out, std::string& error) {
    // Cleared before anything is checked. After a failure `out` holds the steps read before the
    // bad line, so go by the return value.
    out = SessionScript{};
    if (text.size() > MaxBytes) {
        error = fmt::format("the script is {} bytes; at most {} are read", text.size(), MaxBytes);
        return false;
    }
    bool down = false;
    double last = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; then everything left is taken and the loop ends.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        auto fail = [&](std::string_view what) {
            error = fmt::format("line {}: {}", lineNumber, what);
            return false;
        };
        // Checked after blank and comment lines are skipped, so those do not use up steps, though
        // they do count in the line number.
        if (out._steps.size() >= MaxSteps) return fail(fmt::format("more than {} steps", MaxSteps));

        Step step;
        step.line = lineNumber;
        // Each Word call takes one word off `line`: "0.5 down 270 480" gives the time 0.5 here,
        // then the verb, then x and y.
        if (!Number(Word(line), step.time) || step.time < 0 || step.time > MaxTime)
            return fail(fmt::format("a step starts with its time in seconds, from 0 to {:.0f}", MaxTime));
        // Equal times are allowed; such steps play in the order written.
        if (step.time < last) return fail("steps go in time order");
        const std::string_view verb = Word(line);
        if (verb == "down" || verb == "move") {
            double x = 0, y = 0;
            // The left-to-right order of || makes the first word x and the second y.
            if (!Number(Word(line), x) || !Number(Word(line), y) || std::fabs(x) > 1e5 || std::fabs(y) > 1e5)
                return fail(fmt::format("\"{}\" takes a point: x and y in reference pixels", verb));
            // `down` follows the pointer through the script, so a press cannot start twice and a
            // move or release needs a press before it. A script may end with the pointer still
            // down.
            if (verb == "down" && down) return fail("\"down\" while the pointer is already down");
            if (verb == "move" && !down) return fail("\"move\" needs the pointer down");
            step.kind = verb == "down" ? Kind::Down : Kind::Move;
            step.point = {static_cast<float>(x), static_cast<float>(y)};
            down = true;
        } else if (verb == "up") {
            if (!down) return fail("\"up\" needs the pointer down");
            step.kind = Kind::Up;
            down = false;
        } else if (verb == "key") {
            if (!KeyNamed(Word(line), step.key))
                return fail("\"key\" takes escape, space, return, backspace, f11, left, right, up or down");
            step.kind = Kind::Key;
        } else if (verb == "shot") {
            const std::string_view name = Word(line);
            if (!ShotName(name))
                return fail("\"shot\" takes a plain file name ending in .png (letters, digits, . _ -)");
            step.kind = Kind::Shot;
            step.file = std::string(name);
        } else {
            return fail("a step is down, move, up, key or shot");
        }
        // Catches extra words after a complete step, as in "1 up 5".
        if (!Trim(line).empty()) return fail("more than the step takes");
        last = step.time;
        out._steps.push_back(std::move(step));
    }
    return true;
}

SessionScript& SessionScript::Add(Kind kind, double time, Vector2 point) {
    // A late step is moved up instead of refused, keeping the list sorted: time 2 after a step at
    // 3 is stored as 3.
    if (!_steps.empty() && time < _steps.back().time) {
        Log::Errorf("SessionScript:: step at {} s comes after one at {} s; add steps in time order", time,
                    _steps.back().time);
        time = _steps.back().time;
    }
    Step step;
    step.kind = kind;
    step.time = time;
    step.point = point;
    _steps.push_back(std::move(step));
    return *this;
}

SessionScript& SessionScript::Press(double time, Vector2 point) {
    return Add(Kind::Down, time, point);
}
SessionScript& SessionScript::MoveTo(double time, Vector2 point) {
    return Add(Kind::Move, time, point);
}
SessionScript& SessionScript::Release(double time) {
    // The point is not used for a release; Advance lifts the pointer at the last point it played.
    return Add(Kind::Up, time, Vector2(0));
}

SessionScript::~SessionScript() {
    // The registered system holds `this`, so it must be removed before the object goes.
    Stop();
}

void SessionScript::Play() {
    // A second Play while running does nothing; it would otherwise advance the clock twice a
    // frame.
    if (_system) return;
    // One place before BeginFrame, so what is fed counts in the same frame. The object must stay
    // at its address while playing, as the callback captures it.
    _system = FrameLoop::AddSystem(
        Stage::PumpEvents, [this](float dt) { Advance(dt); }, Input::BeginFrameOrder - 1);
}

void SessionScript::Stop() {
    if (_system) FrameLoop::RemoveSystem(_system);
    // The clock and the position in the steps are kept, so a later Play carries on from there.
    _system = 0;
}

void SessionScript::Advance(float dt) {
    // Keys pressed in the previous call are released first, so a key step is held for one frame
    // and shows its up in the next.
    for (KeyCode k : _keysUp) Input::FeedKey(k, false);
    _keysUp.clear();
    constexpr double slack = 1e-9; // frame deltas summed in floats land a hair short of round times
    // Plays all steps that are due, so a long frame skips none, but those steps then reach Input
    // within a single frame.
    while (_next < _steps.size() && _steps[_next].time <= _clock + slack) {
        const Step& s = _steps[_next++];
        switch (s.kind) {
        case Kind::Down:
        case Kind::Move:
            _down = true;
            _point = s.point;
            Input::FeedPointer(true, Screen(_point));
            break;
        case Kind::Up:
            _down = false;
            Input::FeedPointer(false, Screen(_point));
            break;
        case Kind::Key:
            Input::FeedKey(s.key, true);
            _keysUp.push_back(s.key);
            break;
        case Kind::Shot:
            if (onShot) onShot(s.file);
            break;
        }
        // Start time of the slide below. Keys and shots leave it alone because they do not move
        // the pointer.
        if (s.kind != Kind::Key && s.kind != Kind::Shot) _lastTime = s.time;
    }
    // Between a point and a move, the pointer slides.
    if (_down && _next < _steps.size() && _steps[_next].kind == Kind::Move) {
        // From (0, 0) at 1 s to a move to (100, 0) at 2 s, a clock of 1.25 gives u = 0.25 and x =
        // 25. A key or shot waiting before the move holds the pointer still until it has played.
        const Step& s = _steps[_next];
        const double span = s.time - _lastTime;
        // Two points at the same time have no span to divide by; the pointer goes straight to the
        // target.
        const float u = span > 0 ? static_cast<float>((_clock - _lastTime) / span) : 1.0f;
        Input::FeedPointer(true, Screen(_point + (s.point - _point) * math::Clamp01(u)));
    }
    // Added last, so the first call runs at the clock's starting value and steps due then are not
    // delayed by a frame.
    _clock += dt;
}

} // namespace engine
