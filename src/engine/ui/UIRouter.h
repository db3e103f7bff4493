#pragma once
// Pointer routing for the canvases of a scene: hit testing, presses, clicks, drags, and the focused
// input field's typing.
//
// Hit testing walks every enabled canvas from the highest sortOrder down and, in each, the widgets in
// reverse draw order; the first graphic that is a raycast target, under no CanvasGroup that stops
// raycasts, and contains the point takes the press. A taken press is claimed from the game
// (onPressClaimed) before the game reads the pointer, even when the widget is not interactable: it
// still covers what lies beneath. Its events go to the nearest IPointerHandler up the hierarchy
// from the hit graphic (when that accepts them), drags to the nearest one that handles drags.
//
// Feeding: the frame loop gives the primary pointer's state once a frame (FeedPointer, after the
// input module's BeginFrame and before the game's Update), or tests and headless runs call
// PointerDown / PointerMove / PointerUp with screen pixels (origin bottom-left), exactly as a finger.
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"

union SDL_Event;

namespace engine {

class Canvas;
class Component;
class Graphic;
class Scene;

class UIRouter {
public:
    explicit UIRouter(Scene& scene);
    UIRouter(const UIRouter&) = delete;
    UIRouter& operator=(const UIRouter&) = delete;

    // Called for each press a widget takes, before its handlers hear it. The integrator points it at
    // the input module's claim, so the game does not steer with that press.
    std::function<void()> onPressClaimed;
    // Called with true when a field gains focus and false when none has it (SDL_StartTextInput and
    // SDL_StopTextInput on a platform with an on-screen keyboard).
    std::function<void(bool)> onTextInputWanted;
    // Screen pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10;

    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    // One frame's pointer state; changes become the three calls above.
    void FeedPointer(bool down, Vector2 screen);
    // A press and release at one point.
    void Tap(Vector2 screen);

    // To the focused field. Return and Escape end its edit.
    void FeedText(std::string_view utf8);
    void FeedKey(UIKey key);
    // SDL text input and editing keys; true when a focused field took the event.
    bool FeedSdlEvent(const SDL_Event& event);

    struct Hit {
        Canvas* canvas = nullptr;
        int node = -1;
        Graphic* graphic = nullptr;
        explicit operator bool() const { return graphic != nullptr; }
    };
    Hit Raycast(Vector2 screen) const;
    bool IsPointerOverUI(Vector2 screen) const { return static_cast<bool>(Raycast(screen)); }

    bool pointerDown() const { return _down; }
    // Whether the current (or last) press was taken by a widget.
    bool pressClaimed() const { return _claimed; }
    bool dragging() const { return _dragging; }

    InputField* focus() const { return _focus.Get(); }
    void SetFocus(InputField* field);

private:
    IPointerHandler* Handler(const Hit& hit, bool forDrag) const;
    PointerEventData Event(Vector2 screen, Vector2 delta) const;

    Scene& _scene;
    bool _down = false, _claimed = false, _dragging = false, _inside = false;
    Vector2 _pressPosition{0}, _last{0};
    Ref<Component> _press, _drag;
    Ref<InputField> _focus;
};

} // namespace engine
