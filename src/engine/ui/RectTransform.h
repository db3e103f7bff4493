#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle (Transform stays the object's
// placement; the layout writes the local x and y of the Transform, so 3D models and tweens that scale
// or turn the Transform follow the rectangles).
//
// - Anchors (0..1 of the parent's rectangle) pin the corners: anchorMin == anchorMax pins a point and
//   sizeDelta is the size; anchorMin (0, 0) with anchorMax (1, 1) stretches and sizeDelta is how much
//   larger than the parent it is (negative: inset).
// - The pivot (0..1 of this rectangle) is the point anchoredPosition places, measured from the point
//   of the anchors that the pivot names, and the point the Transform's scale and rotation turn about.
// - Units are the canvas's reference pixels (see Canvas.h). Set the position through anchoredPosition:
//   the layout step overwrites the Transform's local x and y whenever this rectangle is laid out again.
// - Changes are laid out by the canvas's layout step (after LateUpdate, or when the canvas is asked),
//   which recomputes only the changed subtrees.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Scene;

class RectTransform : public Component {
public:
    explicit RectTransform(GameObject& owner) : Component(owner) {}

    // A new object with a RectTransform (centred, 100 x 100) under `parent` (nullptr: at the top).
    static RectTransform& Create(Scene& scene, std::string name, RectTransform* parent = nullptr);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Stretches over the parent, inset by `inset` on every side.
    void Stretch(float inset = 0);
    // The size the layout gives (for a stretched rectangle it depends on the parent): sets sizeDelta so
    // the laid-out width or height becomes `size`.
    void SetSizeWithCurrentAnchors(Vector2 size);

    // Laid out, in this object's local space (the pivot at the origin). Lays the canvas out first when it
    // is stale.
    Rect rect() const;
    // The four corners in world space, from the lower left, clockwise.
    void GetWorldCorners(Vector3 out[4]) const;
    // The four corners in screen pixels (origin bottom-left, as Input's positions), same order.
    void GetScreenCorners(Vector2 out[4]) const;
    // Screen pixels to this rectangle's local space; false when the object is in no canvas or its
    // placement cannot be inverted (scale 0).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    Vector2 LocalPointToScreen(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The canvas that lays this rectangle out, when it is in one.
    Canvas* canvas() const { return _canvas.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    void Changed();
    // The canvas this rectangle is laid out in, after its layout step; nullptr when in none.
    Canvas* LaidOutCanvas() const;
    Vector2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    Vector2 _sizeDelta{100, 100}, _anchoredPosition{0};
    Rect _rect{};
    bool _dirty = true;
    Ref<Canvas> _canvas;
    int _node = -1; // index in the canvas's node list
};

} // namespace engine
