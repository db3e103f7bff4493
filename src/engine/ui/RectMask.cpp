/*
 * Enabling or disabling a mask marks its canvas's structure, if it has a canvas.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/Canvas.h"

namespace engine {

void RectMask::OnEnable() {
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
}

void RectMask::OnDisable() {
    if (Canvas* c = Canvas::Of(*this)) c->MarkStructureDirty();
}

} // namespace engine
