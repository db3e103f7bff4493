#pragma once
// A filled shape: a plain or rounded rectangle, a circle or a ring (all drawn as signed distances, so
// edges are smooth at any size), optionally textured by a sprite, optionally filled only in part
// (horizontal, vertical or radial fill amount, for bars and timers).
#include <cstdint>
#include <memory>

#include "engine/ui/CanvasMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class ImageShape : std::uint8_t {
    Rectangle,
    RoundedRectangle, // corners of cornerRadius; with a thickness, only a frame of that width
    Circle,           // the largest circle centred in the rectangle
    Ring,             // that circle's outer band of thickness
};
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial };
// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial 0 top, 1 right,
// 2 bottom, 3 left.
using FillOrigin = int;

class UIImage : public Graphic {
public:
    explicit UIImage(GameObject& owner) : Graphic(owner) {}

    ImageShape shape() const { return _shape; }
    void SetShape(ImageShape s);
    float cornerRadius() const { return _radius; }
    void SetCornerRadius(float r);
    float thickness() const { return _thickness; }
    void SetThickness(float t);

    // Drawn through the sprite's pixels (`uvRect` of it: x, y, width, height), multiplied by the colour.
    void SetSprite(std::shared_ptr<Texture> sprite, Vector4 uvRect = {0, 0, 1, 1});
    const std::shared_ptr<Texture>& sprite() const { return _sprite; }

    FillMethod fillMethod() const { return _fill; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return _amount; }
    void SetFillAmount(float amount); // 0..1
    FillOrigin fillOrigin() const { return _origin; }
    void SetFillOrigin(FillOrigin origin);
    bool fillClockwise() const { return _clockwise; }
    void SetFillClockwise(bool cw);

    bool HitTest(Vector2 local, const Rect& rect) const override;
    void Populate(CanvasMesh& mesh, const Rect& rect, Color color) override;

private:
    Rect ShapeRect(const Rect& rect) const;
    ImageShape _shape = ImageShape::Rectangle;
    float _radius = 0, _thickness = 0;
    std::shared_ptr<Texture> _sprite;
    Vector4 _uvRect{0, 0, 1, 1};
    FillMethod _fill = FillMethod::None;
    float _amount = 1;
    FillOrigin _origin = 0;
    bool _clockwise = true;
};

} // namespace engine
