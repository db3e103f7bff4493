#pragma once
// Input: the primary pointer (mouse or first finger), touches, a few keys and the screen size.
//
// [SECTION] index: Types, Screen, Input
//
// - Positions are screen pixels with the origin at the bottom-left, y up (FeedSdlEvent flips SDL's
//   top-left coordinates).
// - Feeders (the platform's event pump, a SessionScript, a test between frames) report changes whenever
//   they happen; Input::BeginFrame, which runs last in the frame loop's pump stage, turns everything
//   reported since the previous frame into this frame's state. A press and release inside one frame show
//   as both down and up in that frame, so no tap is lost.
// - The primary pointer is button 0 of the mouse or the first finger down. With
//   Application::multiTouchEnabled off only that finger counts: fingers that land while it is down are
//   ignored for as long as they stay down. With it on every finger is a touch, and when the first finger
//   lifts while others are down the oldest of them carries the pointer on.
// - Capture: a press that a widget takes is claimed (ClaimPointer) in the frame it begins, so code that
//   steers by the pointer (PointerClaimed) leaves it alone; the button queries stay as they are.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"

union SDL_Event;

namespace engine {

// [SECTION] Types

enum class KeyCode {
    None,
    Escape,
    F11,
    Space,
    Return,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    BackQuote, // the key left of 1
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// [SECTION] Screen

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
};

// [SECTION] Input

class Input {
public:
    static constexpr int MaxTouches = 10;

    // Buttons 0 (left, or the primary finger), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // This frame's touches, in the order the fingers landed; a finger that lifted this frame is still
    // listed, with phase Ended.
    static int touchCount();
    static Touch GetTouch(int index);

    // Feeding. FeedPointer is the primary mouse button with the pointer's position.
    static void FeedPointer(bool down, Vector2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseMove(Vector2 position);
    // down = false lifts the finger; a finger reported down again moves.
    static void FeedTouch(std::int64_t fingerId, bool down, Vector2 position);
    static void FeedKey(KeyCode key, bool down);
    static void FeedScreenSize(int width, int height);
    // Mouse, finger, key and window-size events of SDL; returns whether the event was input.
    static bool FeedSdlEvent(const SDL_Event& event);

    // Claims the press of the pointer that began this frame for the caller, until it is released.
    // Claim after BeginFrame and before game code reads the pointer: a pump-stage system ordered after
    // BeginFrameOrder. Returns false, claiming nothing, when no press began this frame; a press that
    // steering has already seen stays with steering.
    static bool ClaimPointer();
    // Whether this frame's press of the pointer is claimed (also in the frame it is released).
    static bool PointerClaimed();

    // Rolls what was fed since the previous call into this frame's state. Every program that links this
    // module runs it in the frame loop's pump stage at BeginFrameOrder, after the feeders there.
    static void BeginFrame();
    static constexpr int BeginFrameOrder = 1000000;
    // Clears every state, for tests.
    static void Reset();
};

} // namespace engine
