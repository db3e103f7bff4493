/*
 * Passes a widget's changes on to the canvas it sits under. A new colour or tint asks for the mesh
 * alone, while enabling or disabling marks the structure; with no canvas found, nothing is marked.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Assign.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (ui::Assign(_color, c)) SetVerticesDirty();
}

void Graphic::SetTint(Color c) {
    if (ui::Assign(_tint, c)) SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(*this);
}

void Graphic::SetVerticesDirty() {
    if (Canvas* c = canvas()) c->MarkMeshDirty();
}

void Graphic::OnEnable() {
    if (Canvas* c = canvas()) c->MarkStructureDirty();
}

void Graphic::OnDisable() {
    if (Canvas* c = canvas()) c->MarkStructureDirty();
}

} // namespace engine
