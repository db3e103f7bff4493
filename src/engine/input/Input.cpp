// [SECTION] index: State, Queries, Feeding, SDL, Frames
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

// [SECTION] State
namespace {

// `pressed`/`released` gather what was fed since the last frame; `held`/`down`/`up` are this frame's.
struct Button {
    bool raw = false, pressed = false, released = false;
    bool held = false, down = false, up = false;
    // Only a change of `raw` records an edge, so feeding the same value again has no effect.
    void Set(bool v) {
        if (raw == v) return;
        raw = v;
        (v ? pressed : released) = true;
    }
    // `down` and `up` come from the gathered edges, not from comparing `held` between frames: a
    // press and release since the last roll gives down and up both true with held false.
    void Roll() {
        down = pressed;
        up = released;
        held = raw;
        pressed = released = false;
    }
};

struct Finger {
    std::int64_t id = 0;
    Vector2 position{0};
    Vector2 framePosition{0}; // where the last frame saw it
    bool down = false;        // false: lifted, reported as Ended this frame, then dropped
    bool began = false;
    bool ignored = false; // landed while multi-touch was off and another finger was down
};

struct State {
    Button mouse[3];
    Button pointer;         // button 0 of the mouse or the primary finger
    bool claimed = false;   // the pointer's current press, see ClaimPointer
    bool claimEnds = false; // it was released this frame: the claim lasts out the frame
    Button keys[static_cast<int>(KeyCode::Count)];
    Vector2 mousePosition{0};   // last fed mouse position
    Vector2 pointerPosition{0}; // last fed position of whatever drives the pointer
    // Copied from pointerPosition in BeginFrame, so mousePosition() stays the same through a frame
    // even if more input is fed during it.
    Vector2 framePointer{0};
    // Fingers in landing order; room for every touch plus a few ignored ones.
    Finger fingers[Input::MaxTouches + 6];
    int fingerCount = 0;
    // Means something only while hasPrimary is true; any finger id, 0 included, can be primary.
    std::int64_t primary = 0;
    bool hasPrimary = false;
    Touch touches[Input::MaxTouches];
    int touchCount = 0;
};

State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const int g_beginFrameSystem = FrameLoop::AddSystem(
    Stage::PumpEvents, [](float) { Input::BeginFrame(); }, Input::BeginFrameOrder);

Finger* FindFinger(std::int64_t id) {
    State& s = S();
    for (int i = 0; i < s.fingerCount; ++i)
        if (s.fingers[i].id == id) return &s.fingers[i];
    return nullptr;
}

// The pointer is down while either source holds it, so lifting the finger with the left button
// still pressed gives no release. Call it after any change to mouse[0].raw or hasPrimary.
void UpdatePointer() {
    State& s = S();
    s.pointer.Set(s.mouse[0].raw || s.hasPrimary);
}

// Guards the index into State::mouse, so an unknown button reads as not pressed and feeding it
// does nothing.
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
// Returns 0, the value of None, for anything out of range; callers take 0 as "no such key", so
// keys[0] is never fed or reported.
int KeyIndex(KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && k < static_cast<int>(KeyCode::Count) ? k : 0;
}

} // namespace

// [SECTION] Queries

bool Input::GetMouseButton(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? S().pointer.held : S().mouse[button].held;
}

bool Input::GetMouseButtonDown(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? S().pointer.down : S().mouse[button].down;
}

bool Input::GetMouseButtonUp(int button) {
    if (!ValidButton(button)) return false;
    return button == 0 ? S().pointer.up : S().mouse[button].up;
}

Vector2 Input::mousePosition() {
    return S().framePointer;
}

bool Input::GetKey(KeyCode key) {
    return KeyIndex(key) && S().keys[KeyIndex(key)].held;
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyIndex(key) && S().keys[KeyIndex(key)].down;
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyIndex(key) && S().keys[KeyIndex(key)].up;
}

bool Input::ClaimPointer() {
    State& s = S();
    // Tests the edge and not `held`, so a press from an earlier frame cannot be claimed any more.
    if (!s.pointer.down) return false;
    s.claimed = true;
    // In that case the release has already been rolled, and no later `up` would end the claim; the
    // next BeginFrame has to clear it.
    s.claimEnds = !s.pointer.held; // a tap inside one frame
    return true;
}

bool Input::PointerClaimed() {
    return S().claimed;
}

int Input::touchCount() {
    return S().touchCount;
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= S().touchCount) {
        Log::Errorf("Input:: GetTouch({}) with {} touches; check touchCount first", index, S().touchCount);
        return {};
    }
    return S().touches[index];
}

// [SECTION] Feeding

void Input::FeedMouseMove(Vector2 position) {
    State& s = S();
    s.mousePosition = position;
    // While a finger is primary it owns the pointer's position; the mouse is remembered but does
    // not move it.
    if (!s.hasPrimary) s.pointerPosition = position;
}

void Input::FeedMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    State& s = S();
    s.mouse[button].Set(down);
    if (button == 0) {
        // After a finger has lifted, the pointer still sits where the finger was; a mouse button
        // change brings it back to the mouse.
        if (!s.hasPrimary) s.pointerPosition = s.mousePosition;
        UpdatePointer();
    }
}

void Input::FeedPointer(bool down, Vector2 position) {
    // The position goes first, since FeedMouseButton takes the pointer's position from the last
    // fed mouse position.
    FeedMouseMove(position);
    FeedMouseButton(0, down);
}

// Tracks one finger through landing, moving and lifting. A lifted finger keeps its entry until
// BeginFrame has reported it, and the first finger that is not ignored becomes primary and drives
// the pointer. The pointer button is refreshed once, at the end.
void Input::FeedTouch(std::int64_t fingerId, bool down, Vector2 position) {
    State& s = S();
    Finger* f = FindFinger(fingerId);
    if (down) {
        // True for a new finger, and also for one that lifted and landed again before BeginFrame
        // dropped its entry; that one reuses the entry instead of adding a second with the same
        // id.
        if (!f || !f->down) {
            if (!f) {
                if (s.fingerCount == static_cast<int>(std::size(s.fingers)))
                    return; // more fingers than a hand
                f = &s.fingers[s.fingerCount++];
                *f = Finger{};
                f->id = fingerId;
                f->framePosition = position;
            }
            bool othersDown = false;
            for (int i = 0; i < s.fingerCount; ++i)
                if (&s.fingers[i] != f && s.fingers[i].down && !s.fingers[i].ignored) othersDown = true;
            f->down = true;
            f->began = true;
            // Decided only at landing, so the finger keeps this status until it lifts, even if the
            // setting changes or the other finger goes first.
            f->ignored = !Application::multiTouchEnabled && othersDown;
            if (!f->ignored && !s.hasPrimary) {
                s.primary = fingerId;
                s.hasPrimary = true;
            }
        }
        f->position = position;
        if (s.hasPrimary && s.primary == fingerId) s.pointerPosition = position;
    } else {
        if (!f) return;
        f->down = false;
        // Kept after lifting, because BeginFrame still reports this position with the Ended phase.
        f->position = position;
        if (s.hasPrimary && s.primary == fingerId) {
            s.hasPrimary = false;
            s.pointerPosition = position;
            if (Application::multiTouchEnabled)
                for (int i = 0; i < s.fingerCount; ++i)
                    if (s.fingers[i].down && !s.fingers[i].ignored) {
                        // Entries are in landing order, so the first match is the oldest finger
                        // still down. With fingers 5, 7 and 9 down, lifting 5 hands the pointer to
                        // 7 and moves its position there.
                        s.primary = s.fingers[i].id;
                        s.hasPrimary = true;
                        s.pointerPosition = s.fingers[i].position;
                        break;
                    }
        }
    }
    // Runs after any hand-over: the pointer then sees hasPrimary still true, so passing it from
    // one finger to the next produces neither an up nor a down.
    UpdatePointer();
}

void Input::FeedKey(KeyCode key, bool down) {
    if (int k = KeyIndex(key)) S().keys[k].Set(down);
}

void Input::FeedScreenSize(int width, int height) {
    // An empty size is refused and the previous one stays, as the coordinate conversions below
    // depend on it.
    if (width <= 0 || height <= 0) {
        Log::Errorf("Input:: screen size {}x{} is empty; feed the window's size in pixels", width, height);
        return;
    }
    Screen::width = width;
    Screen::height = height;
}

// [SECTION] SDL

namespace {
KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    default:
        return KeyCode::None;
    }
}

// Flips SDL's downward y using the current height: with a height of 960, a window y of 100 becomes
// 860.
Vector2 FromWindow(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Screen::height - y)};
}
} // namespace

bool Input::FeedSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // Touches also arrive as mouse events; the finger events already carry them.
        if (e.motion.which != SDL_TOUCH_MOUSEID) FeedMouseMove(FromWindow(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                     : e.button.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        // Moves before the button is fed, so a press lands at its own position. Buttons other than
        // the three known ones still move the pointer.
        FeedMouseMove(FromWindow(e.button.x, e.button.y));
        if (button >= 0) FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // SDL gives finger positions as fractions of the window, y down: on a 540 by 960 screen,
        // (0.5, 0.25) becomes (270, 720). Down and motion both feed as down; FeedTouch tells a
        // landing from a move by the entry it has.
        FeedTouch(static_cast<std::int64_t>(e.tfinger.fingerId), e.type != SDL_FINGERUP,
                  {e.tfinger.x * static_cast<float>(Screen::width),
                   (1.0f - e.tfinger.y) * static_cast<float>(Screen::height)});
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, and keys that FromSdl does not map are not fed, though the event
        // still counts as input.
        if (!e.key.repeat)
            if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None) FeedKey(k, e.type == SDL_KEYDOWN);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
        FeedScreenSize(e.window.data1, e.window.data2);
        return true;
    default:
        return false;
    }
}

// [SECTION] Frames

void Input::BeginFrame() {
    State& s = S();
    // The buttons must roll before the claim logic below, which reads this frame's pointer.down
    // and pointer.held.
    for (auto& b : s.mouse) b.Roll();
    for (auto& k : s.keys) k.Roll();
    s.pointer.Roll();
    // The claimed press ended last frame, or a new press has taken the pointer since.
    if (s.claimEnds || s.pointer.down) s.claimed = false;
    // A claimed press released this frame stays claimed until the next call, so code reading the
    // `up` still sees it as taken.
    s.claimEnds = s.claimed && !s.pointer.held;
    s.framePointer = s.pointerPosition;

    s.touchCount = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        Finger& f = s.fingers[i];
        // Ignored fingers take no touch slot, and fingers past MaxTouches are left out of the list
        // but still tracked.
        if (f.ignored || s.touchCount == MaxTouches) continue;
        Touch& t = s.touches[s.touchCount++];
        t.fingerId = f.id;
        t.position = f.position;
        // A finger that just landed has no earlier frame to compare with, so its delta is zero
        // even if it has moved since landing.
        t.deltaPosition = f.began ? Vector2(0) : f.position - f.framePosition;
        // Lifting wins over landing: a finger that came and went within one frame is reported
        // once, as Ended.
        t.phase = !f.down                         ? TouchPhase::Ended
                  : f.began                       ? TouchPhase::Began
                  : f.position != f.framePosition ? TouchPhase::Moved
                                                  : TouchPhase::Stationary;
    }
    // Drops lifted fingers by packing the rest towards the front. `kept` never passes `i`, so no
    // unread entry is overwritten, and landing order survives, which FeedTouch needs to find the
    // oldest finger.
    int kept = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        Finger f = s.fingers[i];
        if (!f.down) continue;
        f.framePosition = f.position;
        f.began = false;
        s.fingers[kept++] = f;
    }
    s.fingerCount = kept;
}

void Input::Reset() {
    // Screen is not part of State, so the fed window size survives a reset.
    S() = State{};
}

} // namespace engine
