#pragma once
// Hands a widget's drags to three actions: begin, each movement and end. The movement is the
// pointer's since the last drag event, in the canvas's reference pixels (screen pixels divided by the
// canvas's scale), so a drag moves what it holds the same distance on every window size.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class DragEventController : public engine::Component, public engine::IPointerHandler {
public:
    explicit DragEventController(engine::GameObject& owner) : engine::Component(owner) {}

    std::function<void()> OnDragStart;
    std::function<void(engine::Vector2)> OnDragAction;
    std::function<void()> OnDragEnd;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
};

} // namespace game
