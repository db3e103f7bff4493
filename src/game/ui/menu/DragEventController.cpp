/*
 * Forwards pointer drag callbacks to the function slots its owner fills, skipping a slot left
 * empty.
 */
#include "game/ui/menu/DragEventController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DragEventController::OnBeginDrag(const engine::PointerEventData&) {
    if (OnDragStart) OnDragStart();
}

void DragEventController::OnDrag(const engine::PointerEventData& e) {
    if (!OnDragAction) return;
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // Without a rect or canvas the scale counts as 1, and a scale of zero or less passes the delta
    // undivided; at scale 2 a delta of 10 becomes 5.
    const float scale = canvas ? canvas->scaleFactor() : 1;
    OnDragAction(scale > 0 ? e.delta / scale : e.delta);
}

void DragEventController::OnEndDrag(const engine::PointerEventData&) {
    if (OnDragEnd) OnDragEnd();
}

} // namespace game
