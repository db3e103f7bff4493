#pragma once
// What a widget hears of the pointer. A component that implements IPointerHandler takes the presses
// that land on its object's graphic or on a child's (the nearest handler up the hierarchy from the hit
// graphic gets them; the nearest one that handles drags gets the drags).
#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position{0};      // screen pixels, origin bottom-left
    Vector2 pressPosition{0}; // where the press began
    Vector2 delta{0};         // movement since the previous event, screen pixels
    bool dragging = false;
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    // False turns presses away (they are still taken from the game, as the widget blocks them).
    virtual bool AcceptsPointer() const { return true; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // A release over the pressed handler, with no drag begun in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    // The pointer, while pressed, went onto (true) or off (false) the pressed handler's widgets.
    virtual void OnPressedInside(bool) {}

    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

} // namespace engine
