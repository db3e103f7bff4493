/*
 * Stores a rectangle's layout inputs and reads back what its canvas laid out. The setters compute
 * no layout: a changed value goes through Changed, which flags the rectangle and its canvas. The
 * queries go through LaidOutCanvas, which first brings the layout up to date, so a read straight
 * after a set is current but may cost a layout pass; rect() can skip that for point anchors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Assign.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Create(Scene& scene, std::string name, RectTransform* parent) {
    GameObject& go = scene.CreateGameObject(std::move(name), parent ? &parent->transform() : nullptr);
    if (parent) go.SetLayer(parent->gameObject().layer());
    return go.AddComponent<RectTransform>();
}

void RectTransform::Changed() {
    _dirty = true;
    if (Canvas* c = _canvas.Get()) c->MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (ui::Assign(_anchorMin, v)) Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (ui::Assign(_anchorMax, v)) Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vector2 v) {
    if (ui::Assign(_pivot, v)) Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (ui::Assign(_sizeDelta, v)) Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (ui::Assign(_anchoredPosition, v)) Changed();
}

// The anchors span the parent, so sizeDelta is the difference in size: an inset of 10 gives -20,
// and a parent 300 wide yields 280.
void RectTransform::Stretch(float inset) {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta(Vector2(-2 * inset));
    SetAnchoredPosition({0, 0});
}

// Holds for the parent's present size only. With anchors 0 to 1 in x, a parent 300 wide and a
// wanted width of 250, sizeDelta.x becomes 250 - 1 * 300 = -50; resizing the parent later changes
// the width again.
void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    // The anchors' share of the size is what the parent gives; sizeDelta is the rest.
    const RectTransform* parent =
        transform().parent() ? transform().parent()->gameObject().GetComponent<RectTransform>() : nullptr;
    Vector2 parentSize = parent ? parent->rect().size() : Vector2(0);
    SetSizeDelta(size - (_anchorMax - _anchorMin) * parentSize);
}

Canvas* RectTransform::LaidOutCanvas() const {
    Canvas* known = _canvas.Get();
    if (known) {
        known->UpdateLayout();
        if (known->PeekNode(*this)) return known;
    }
    // New here, or moved to another canvas since the last layout.
    Canvas* found = GetComponentInParent<Canvas>();
    // If found is known, it was laid out just above and had no node for this rectangle, so there
    // is no point in asking it again.
    if (!found || found == known) return nullptr;
    found->UpdateLayout();
    return found->PeekNode(*this) ? found : nullptr;
}

Rect RectTransform::rect() const {
    // Anchored at one point, a rectangle is its own size wherever its parent is: no layout needed.
    // A canvas's own rectangle is the screen's, so it always asks for the layout.
    if (_anchorMin == _anchorMax && _node > 0 && _canvas.Get())
        return {-_pivot.x * _sizeDelta.x, -_pivot.y * _sizeDelta.y, _sizeDelta.x, _sizeDelta.y};
    LaidOutCanvas();
    // In no canvas this is the last laid-out rectangle, or all zeros before any layout.
    return _rect;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    // Laid out first: the placement is the layout's even when the size is not.
    LaidOutCanvas();
    Rect r = rect();
    const Matrix4& m = transform().localToWorldMatrix();
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (int k = 0; k < 4; ++k) out[k] = Vector3(m * Vector4(corners[k], 0, 1));
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Rect r = rect();
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (int k = 0; k < 4; ++k) out[k] = LocalPointToScreen(corners[k]);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Canvas* c = LaidOutCanvas();
    const Canvas::Node* n = c ? c->PeekNode(*this) : nullptr;
    if (!n) return false;
    return Canvas::CanvasToLocal(*n, c->ScreenToCanvas(screen), local);
}

// In no canvas the local point comes back unchanged, where ScreenPointToLocal would return false.
Vector2 RectTransform::LocalPointToScreen(Vector2 local) const {
    Canvas* c = LaidOutCanvas();
    const Canvas::Node* n = c ? c->PeekNode(*this) : nullptr;
    if (!n) return local;
    // Indexed column first: m[3] is the translation, and the z column is left out because local
    // points have z 0.
    const Matrix4& m = n->toCanvas;
    Vector2 p{m[0][0] * local.x + m[1][0] * local.y + m[3][0],
              m[0][1] * local.x + m[1][1] * local.y + m[3][1]};
    return c->CanvasToScreen(p);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::OnEnable() {
    _dirty = true;
    // Looked up through the hierarchy, as _canvas may still be unset or name a former canvas;
    // OnDisable instead tells the canvas recorded in _canvas.
    if (Canvas* c = GetComponentInParent<Canvas>()) c->MarkStructureDirty();
}

void RectTransform::OnDisable() {
    if (Canvas* c = _canvas.Get()) c->MarkStructureDirty();
}

} // namespace engine
