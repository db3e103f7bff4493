#pragma once
// A scrolling viewport. Put it on the viewport object (a RectTransform, with a RectMask so the content
// is cut at its edges, and a graphic that takes presses so empty space drags too); `content` is the
// child that moves. A drag moves the content with the finger, past an end with growing resistance; on
// release it coasts (inertia) and springs back inside the ends. ScrollTo glides at a constant speed.
//
// SetContent pins the content at the viewport's top-left, so the offset is how far it has moved: x to
// the left, y up, from 0 to maxOffset(), in the viewport's units (canvas units unless scaled). Motion
// runs on real time (Time::unscaledDeltaTime): menus scroll while the game is paused.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IPointerHandler {
public:
    explicit ScrollRect(GameObject& owner);

    // Set the axes before SetContent.
    bool horizontal = false;
    bool vertical = true;
    // Whether a finger may drag it; code scrolls it either way.
    bool draggable = true;
    bool inertia = true;
    // The share of the velocity left after a second of coasting.
    float decelerationRate = 0.135f;
    // Roughly the seconds a spring back from past an end takes; 0 stops hard at the ends instead.
    float elasticity = 0.1f;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform& content);
    RectTransform& viewport() const;

    Vector2 offset() const;
    // Moves there at once (kept within the ends), stopping any motion.
    void SetOffset(Vector2 offset);
    Vector2 maxOffset() const;
    Vector2 velocity() const { return _velocity; }
    void StopMovement();
    // Glides to `offset` (kept within the ends) over `duration` seconds at a constant speed, then calls
    // `done`. A drag or another move cancels it without the call.
    void ScrollTo(Vector2 offset, float duration, std::function<void()> done = {});
    bool dragging() const { return _dragging; }
    // Dragged, gliding, coasting or springing back.
    bool moving() const;

    // The offset, whenever it changes.
    Subject<Vector2> onValueChanged;

    // One frame of motion; Update runs it on real time.
    void Tick(float deltaTime);

    bool AcceptsPointer() const override { return draggable; }
    bool HandlesDrag() const override { return draggable; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Update() override;

private:
    void Apply(Vector2 offset);
    Vector2 Axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
    bool PointerLocal(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> _content;
    Vector2 _velocity{0}, _previous{0};
    Vector2 _dragStartPointer{0}, _dragStartOffset{0};
    bool _dragging = false;
    bool _gliding = false;
    Vector2 _glideFrom{0}, _glideTo{0};
    float _glideTime = 0, _glideDuration = 0;
    std::function<void()> _glideDone;
};

} // namespace engine
