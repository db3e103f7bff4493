/*
 * Stores a group's alpha and two flags and, when a setter alters one or the group is switched on
 * or off, marks the canvas it belongs to, if there is one.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/Assign.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Only alpha is baked into vertex colours, so the two flags leave the mesh alone.
void CanvasGroup::Changed(bool visual) {
    if (Canvas* c = Canvas::Of(*this)) {
        c->MarkGroupsDirty();
        if (visual) c->MarkMeshDirty();
    }
}

void CanvasGroup::SetAlpha(float a) {
    if (ui::Assign(_alpha, math::Clamp01(a))) Changed(true);
}
void CanvasGroup::SetInteractable(bool on) {
    if (ui::Assign(_interactable, on)) Changed(false);
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (ui::Assign(_blocksRaycasts, on)) Changed(false);
}

void CanvasGroup::OnEnable() {
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
}
void CanvasGroup::OnDisable() {
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
}

} // namespace engine
