/*
 * Stores a shape, a sprite and a partial fill, and asks for new vertices when they change;
 * Populate later turns that state into one ShapeParams and adds one shape to the canvas mesh.
 * ShapeRect supplies the square that circles and rings occupy, and both Populate and HitTest go
 * through it, so the drawn outer edge and the clickable one agree.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/ui/Assign.h"

namespace engine {

void UIImage::SetShape(ImageShape s) {
    if (ui::Assign(_shape, s)) SetVerticesDirty();
}
void UIImage::SetCornerRadius(float r) {
    if (ui::Assign(_radius, std::max(0.0f, r))) SetVerticesDirty();
}
void UIImage::SetThickness(float t) {
    if (ui::Assign(_thickness, std::max(0.0f, t))) SetVerticesDirty();
}
void UIImage::SetSprite(std::shared_ptr<Texture> sprite, Vector4 uvRect) {
    _sprite = std::move(sprite);
    _uvRect = uvRect;
    SetVerticesDirty();
}
void UIImage::SetFillMethod(FillMethod m) {
    if (ui::Assign(_fill, m)) SetVerticesDirty();
}
void UIImage::SetFillAmount(float amount) {
    if (ui::Assign(_amount, math::Clamp01(amount))) SetVerticesDirty();
}
void UIImage::SetFillOrigin(FillOrigin origin) {
    if (ui::Assign(_origin, origin)) SetVerticesDirty();
}
void UIImage::SetFillClockwise(bool cw) {
    if (ui::Assign(_clockwise, cw)) SetVerticesDirty();
}

Rect UIImage::ShapeRect(const Rect& rect) const {
    if (_shape != ImageShape::Circle && _shape != ImageShape::Ring) return rect;
    // A 200 by 100 rectangle yields a centred 100 by 100 square.
    float side = std::min(rect.width, rect.height);
    Vector2 c = rect.center();
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

bool UIImage::HitTest(Vector2 local, const Rect& rect) const {
    if (_shape != ImageShape::Circle && _shape != ImageShape::Ring) return rect.Contains(local);
    Rect r = ShapeRect(rect);
    Vector2 d = local - r.center();
    // Squared distance against the squared radius, without a root: a width of 100 allows up to
    // 2500. A ring is tested as its full disc, hole included.
    return glm::dot(d, d) <= r.width * r.width * 0.25f;
}

void UIImage::Populate(CanvasMesh& mesh, const Rect& rect, Color color) {
    Rect r = ShapeRect(rect);
    ShapeParams p;
    switch (_shape) {
    case ImageShape::Rectangle:
        break;
    case ImageShape::RoundedRectangle:
        p.cornerRadius = _radius;
        p.thickness = _thickness;
        break;
    case ImageShape::Circle:
        // A corner radius of half the side rounds the square into a circle.
        p.cornerRadius = r.width * 0.5f;
        break;
    case ImageShape::Ring:
        p.cornerRadius = r.width * 0.5f;
        p.thickness = _thickness > 0 ? _thickness : r.width * 0.1f;
        break;
    }
    switch (_fill) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
    case FillMethod::Vertical:
        p.fill = _fill == FillMethod::Horizontal ? FillMode::Horizontal : FillMode::Vertical;
        p.fillOrigin = _origin == 1 ? 1.0f : 0.0f;
        break;
    case FillMethod::Radial:
        p.fill = _clockwise ? FillMode::RadialClockwise : FillMode::RadialCounterClockwise;
        // The double remainder brings negative origins into 0..3 as well: -1 becomes 3, a start
        // angle of three quarter turns.
        p.fillOrigin = static_cast<float>(((_origin % 4) + 4) % 4) * math::PI * 0.5f;
        break;
    }
    if (_fill != FillMethod::None) p.fillAmount = _amount;
    p.sprite = _sprite.get();
    p.uvRect = _uvRect;
    mesh.AddShape(r, color, p);
}

} // namespace engine
