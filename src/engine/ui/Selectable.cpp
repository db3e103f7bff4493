/*
 * Keeps the press and interactable flags and turns them into one tint. State changes end in
 * Refresh, which works the colour out afresh, disabled before pressed before normal, so no earlier
 * tint needs undoing.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    // Otherwise a widget switched off under a finger would come back looking pressed.
    if (!on) _pressed = false;
    Refresh();
}

bool Selectable::IsInteractable() const {
    if (!_interactable || !isActiveAndEnabled()) return false;
    RectTransform* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    const Canvas::Node* node = canvas ? canvas->PeekNode(*rt) : nullptr;
    // Without a canvas or a node in it, the widget's own state decides.
    return !node || node->interactable;
}

void Selectable::Refresh() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->SetTint(!IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = _inside = true;
    Refresh();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    Refresh();
}

void Selectable::OnPressedInside(bool inside) {
    // `_pressed` stays set, so sliding back inside shows the press again.
    _inside = inside;
    Refresh();
}

void Selectable::OnEnable() {
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
    Refresh();
}

void Selectable::OnDisable() {
    _pressed = false;
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
    Refresh();
}

} // namespace engine
