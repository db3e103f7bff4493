#pragma once
// The one mesh of a canvas: quads in hierarchy order, every widget's shapes and glyphs in one vertex
// format that one shader draws (signed distances for shapes, distance-field samples for glyphs). A new
// batch starts only where the font atlas or the sprite texture changes, and around each 3D model.
// Quads carry their clip rectangle (RectMask); those wholly outside it are left out.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;
class Texture;

struct UIVertex {
    float x, y; // canvas units
    float u, v; // shapes and sprites: the point from the shape's centre, local units; glyphs: atlas
    std::uint8_t rgba[4];
    float shape[4]; // shapes: half width, half height, corner radius, ring thickness (0: filled)
                    // glyphs: outline width, softness
    float extra[4]; // kind, fill mode, fill amount, fill origin
    float aux[4];   // glyphs: outline colour; sprites: uv rectangle (x, y, width, height)
    float clip[4];  // canvas units: x min, y min, x max, y max
};

enum class ShapeKind : std::uint8_t { Shape = 0, Glyph = 1, Sprite = 2 };
// Fill modes as the shader reads them.
enum class FillMode : std::uint8_t {
    None = 0,
    Horizontal = 1, // origin 0: from the left, 1: from the right
    Vertical = 2,   // origin 0: from the bottom, 1: from the top
    RadialClockwise = 3,
    RadialCounterClockwise = 4, // radial origins: angle in radians, clockwise from the top
};

struct ShapeParams {
    float cornerRadius = 0; // capped at half the shorter side
    float thickness = 0;    // ring or frame width; 0 fills
    FillMode fill = FillMode::None;
    float fillAmount = 1;
    float fillOrigin = 0;
    const Texture* sprite = nullptr;
    Vector4 uvRect{0, 0, 1, 1};
};

class CanvasMesh {
public:
    struct Batch {
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
        Font* font = nullptr;
        const Texture* sprite = nullptr;
        int model = -1; // a batch of no quads that stands for the canvas's model of this index
    };

    std::vector<UIVertex> vertices; // four a quad
    std::vector<Batch> batches;
    std::uint32_t version = 0; // bumped by every rebuild, so an upload can tell

    void Clear();
    std::uint32_t quadCount() const { return static_cast<std::uint32_t>(vertices.size() / 4); }

    // The placement of the widget being emitted: its local space to canvas units, and the alpha its
    // canvas groups give it. Set by the canvas before each widget's Populate.
    void SetPlacement(const Matrix4& toCanvas, float alpha, float pixelsPerUnit);
    float alpha() const { return _alpha; }
    // The clip of the widget being emitted (canvas units), or none.
    void SetClip(bool clipped, const Rect& clip);
    // The canvas's 3D model of this index draws here, between the quads before and after.
    void AddModel(int model);

    // A shape filling `r` (local units), antialiased over about a pixel outside it.
    void AddShape(const Rect& r, Color color, const ShapeParams& params);
    // One glyph quad; `uv` is (u0, v0, u1, v1) in the font's atlas.
    void AddGlyph(const Rect& quad, const Vector4& uv, Color face, Color outline, float outlineWidth,
                  float softness, Font& font);

private:
    // Whether a quad of local rectangle `r` lies wholly outside the clip.
    bool Culled(const Rect& r) const;
    void Quad(const Rect& r, const Vector4& uv, Color color, const float shape[4], const float extra[4],
              const float aux[4]);
    Batch& BatchFor(Font* font, const Texture* sprite);
    Matrix4 _toCanvas{1};
    float _alpha = 1;
    float _clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    float _margin = 2; // local units of antialiasing room around shapes
};

} // namespace engine
