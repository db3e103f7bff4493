/*
 * Turns widgets' shapes and glyphs into quads in canvas units and groups neighbouring quads into
 * batches. The placement and clip set for a widget stay in force until replaced, and each quad
 * added is transformed, faded and stamped with them. AddShape and AddGlyph first drop quads
 * outside the clip, then claim a batch, then append four vertices; the batch must come first,
 * because a new one records the current quad count as its start.
 */
#include "engine/ui/CanvasMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
} // namespace

void CanvasMesh::Clear() {
    vertices.clear();
    batches.clear();
    SetClip(false, {});
}

// At 2 pixels per unit the margin is 0.75 units; the floor under pixelsPerUnit keeps a zero scale
// from dividing by zero.
void CanvasMesh::SetPlacement(const Matrix4& toCanvas, float alpha, float pixelsPerUnit) {
    _toCanvas = toCanvas;
    _alpha = alpha;
    // A little over one screen pixel, so the outer half of an edge's ramp is not cut off.
    _margin = 1.5f / std::max(pixelsPerUnit, 1e-3f);
}

void CanvasMesh::SetClip(bool clipped, const Rect& clip) {
    const float none[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    const float box[4] = {clip.xMin(), clip.yMin(), clip.xMax(), clip.yMax()};
    std::copy(clipped ? box : none, (clipped ? box : none) + 4, _clip);
}

void CanvasMesh::AddModel(int model) {
    batches.push_back({quadCount(), 0, nullptr, nullptr, model});
}

// All four corners are transformed because a rotation can make any of them the extreme one. The
// test uses their bounding box, so a turned quad may be kept although it misses the clip; one that
// only touches the edge is kept too.
bool CanvasMesh::Culled(const Rect& r) const {
    const Matrix4& m = _toCanvas;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (Vector2 c : {r.min(), r.max(), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMin())}) {
        const float p[2] = {m[0][0] * c.x + m[1][0] * c.y + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[3][1]};
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    return hi[0] < _clip[0] || hi[1] < _clip[1] || lo[0] > _clip[2] || lo[1] > _clip[3];
}

CanvasMesh::Batch& CanvasMesh::BatchFor(Font* font, const Texture* sprite) {
    // A null font or sprite fits, and an empty slot is filled later: a shape, a glyph of font A
    // and a sprite share one batch, and a glyph of font B then opens the next. A model batch is
    // never joined, so quads added after it also draw after it.
    if (!batches.empty() && batches.back().model < 0) {
        Batch& b = batches.back();
        bool fontFits = !font || !b.font || b.font == font;
        bool spriteFits = !sprite || !b.sprite || b.sprite == sprite;
        if (fontFits && spriteFits) {
            if (font) b.font = font;
            if (sprite) b.sprite = sprite;
            return b;
        }
    }
    batches.push_back({quadCount(), 0, font, sprite, -1});
    return batches.back();
}

void CanvasMesh::Quad(const Rect& r, const Vector4& uv, Color color, const float shape[4],
                      const float extra[4], const float aux[4]) {
    const Matrix4& m = _toCanvas;
    // Corners run (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax, yMin); the renderer's index
    // pattern relies on this order.
    const float xs[4] = {r.xMin(), r.xMin(), r.xMax(), r.xMax()};
    const float ys[4] = {r.yMin(), r.yMax(), r.yMax(), r.yMin()};
    const float us[4] = {uv.x, uv.x, uv.z, uv.z};
    const float vs[4] = {uv.y, uv.w, uv.w, uv.y};
    UIVertex v{};
    v.rgba[0] = Byte(color.r);
    v.rgba[1] = Byte(color.g);
    v.rgba[2] = Byte(color.b);
    v.rgba[3] = Byte(color.a * _alpha);
    std::copy(shape, shape + 4, v.shape);
    std::copy(extra, extra + 4, v.extra);
    std::copy(aux, aux + 4, v.aux);
    std::copy(_clip, _clip + 4, v.clip);
    for (int k = 0; k < 4; ++k) {
        v.x = m[0][0] * xs[k] + m[1][0] * ys[k] + m[3][0];
        v.y = m[0][1] * xs[k] + m[1][1] * ys[k] + m[3][1];
        v.u = us[k];
        v.v = vs[k];
        vertices.push_back(v);
    }
}

void CanvasMesh::AddShape(const Rect& r, Color color, const ShapeParams& p) {
    if (r.width <= 0 || r.height <= 0 || color.a * _alpha <= 0) return;
    FillMode fill = p.fill;
    float amount = math::Clamp01(p.fillAmount);
    if (fill != FillMode::None && amount <= 0) return;
    if (amount >= 1) fill = FillMode::None;
    Vector2 half = r.size() * 0.5f;
    Vector2 c = r.center();
    Rect q{r.x - _margin, r.y - _margin, r.width + 2 * _margin, r.height + 2 * _margin};
    if (Culled(q)) return;
    // The grown quad carries offsets from the shape's centre: for a 100 by 40 shape with margin
    // 0.75, x runs from -50.75 to 50.75 while shape[0] stays 50.
    Vector4 local{q.xMin() - c.x, q.yMin() - c.y, q.xMax() - c.x, q.yMax() - c.y};
    float radius = std::clamp(p.cornerRadius, 0.0f, std::min(half.x, half.y));
    const float shape[4] = {half.x, half.y, radius, std::max(0.0f, p.thickness)};
    const float extra[4] = {p.sprite ? 2.0f : 0.0f, static_cast<float>(fill), amount, p.fillOrigin};
    const float aux[4] = {p.uvRect.x, p.uvRect.y, p.uvRect.z, p.uvRect.w};
    BatchFor(nullptr, p.sprite).quadCount++;
    Quad(q, local, color, shape, extra, aux);
}

void CanvasMesh::AddGlyph(const Rect& quad, const Vector4& uv, Color face, Color outline, float outlineWidth,
                          float softness, Font& font) {
    if (Culled(quad)) return;
    const float shape[4] = {std::clamp(outlineWidth, 0.0f, 0.45f), std::max(0.0f, softness), 0, 0};
    const float extra[4] = {1, 0, 0, 0};
    // Quad fades only the face colour, so the outline's alpha takes the group alpha here.
    const float aux[4] = {outline.r, outline.g, outline.b, outline.a * _alpha};
    BatchFor(&font, nullptr).quadCount++;
    Quad(quad, uv, face, shape, extra, aux);
}

} // namespace engine
