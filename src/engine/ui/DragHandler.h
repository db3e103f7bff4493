#pragma once
// Drag events for an object: begin, each movement (the pointer's movement since the last event, in
// screen pixels) and end. A drag begins once the pressed pointer has moved UIRouter::dragThreshold
// pixels; a press that becomes a drag clicks nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class DragHandler : public Component, public IPointerHandler {
public:
    explicit DragHandler(GameObject& owner) : Component(owner) {}

    std::function<void(const PointerEventData&)> onBeginDrag;
    std::function<void(const PointerEventData&)> onDrag;
    std::function<void(const PointerEventData&)> onEndDrag;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(const PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }
};

} // namespace engine
