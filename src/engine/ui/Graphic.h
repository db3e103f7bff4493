#pragma once
// Base of every drawn widget (UIImage, Text): a colour, a tint that buttons set, whether pointer presses
// land on it, and how it puts its quads into its canvas's mesh. One graphic an object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasMesh;
class RectTransform;

class Graphic : public Component {
public:
    explicit Graphic(GameObject& owner) : Component(owner) {}

    Color color() const { return _color; }
    void SetColor(Color c);
    // Multiplies the colour; a Button's state tints its target graphic through it.
    Color tint() const { return _tint; }
    void SetTint(Color c);
    // Whether hit testing sees this graphic: false lets presses fall through to what lies under it.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Whether a point of this graphic's local space takes a press (the rectangle; shapes refine it).
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }
    // Puts this graphic's quads into `mesh`, `rect` being its laid-out rectangle in local space and
    // `color` its colour under the tint (the canvas groups' alpha is the mesh's).
    virtual void Populate(CanvasMesh& mesh, const Rect& rect, Color color) = 0;

    // The canvas rebuilds its mesh before it next draws.
    void SetVerticesDirty();

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1, 1, 1, 1};
    Color _tint{1, 1, 1, 1};
};

} // namespace engine
