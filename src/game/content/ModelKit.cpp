/*
 * Turns simple shape requests into coloured geometry in a MeshBuilder. The current placement is a
 * matrix that Push multiplies and Pop restores, and Apply copies it to the builder, so shapes are
 * given in local coordinates. Prism and Bar load a transform of their own for one shape and must
 * call Apply afterwards, or whatever follows would inherit it. Colour is set anew by each shape,
 * so none carries over from one to the next.
 */
#include "game/content/ModelKit.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace game {
namespace {
using engine::Color;
using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

// Read from right to left: a point is scaled, then turned, then moved, so the scale works along
// the shape's own axes.
Matrix4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    return glm::translate(Matrix4(1), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1), s);
}

// The turn that takes +Y onto `axis`, and the local scale that gives the prism `size` in world axes.
void AxisFrame(ModelKit::Axis axis, const Vector3& size, Quaternion& turn, Vector3& local) {
    // The local scale swaps the components that the turn will swap back. For Axis::X a size of (4,
    // 2, 1) becomes (2, 4, 1): local Y, 4 long, ends up along world X.
    switch (axis) {
    case ModelKit::Axis::X:
        turn = engine::math::AngleAxis(-90, {0, 0, 1});
        local = {size.y, size.x, size.z};
        break;
    case ModelKit::Axis::Y:
        turn = engine::math::Identity;
        local = size;
        break;
    case ModelKit::Axis::Z:
        turn = engine::math::AngleAxis(90, {1, 0, 0});
        local = {size.x, size.z, size.y};
        break;
    }
}
} // namespace

Color ModelKit::Hex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // Too short a string gives white. Characters past the sixth are ignored, so alpha is 1 in
    // either case.
    if (hex.size() < 6) return {1, 1, 1, 1};
    auto channel = [&](std::size_t i) {
        // The pair is copied to a string because strtol needs a terminated one. "FFC928" at index
        // 2 gives C9, 201 / 255 = 0.79; a pair that is not hex reads as 0.
        return static_cast<float>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16)) / 255.0f;
    };
    return {channel(0), channel(2), channel(4), 1};
}

Color ModelKit::Shade(Color c, float k) {
    // Capped at 1 for factors above 1; alpha is left alone.
    return {std::fmin(c.r * k, 1.0f), std::fmin(c.g * k, 1.0f), std::fmin(c.b * k, 1.0f), c.a};
}

Color ModelKit::Mix(Color a, Color b, float t) {
    // t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void ModelKit::Push(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The old matrix is saved whole, so Pop restores it exactly with no inverse needed.
    _stack.push_back(_current);
    _current = _current * Trs(position, rotation, scale);
    Apply();
}

void ModelKit::Pop() {
    // A surplus Pop leaves the placement as it is.
    if (_stack.empty()) return;
    _current = _stack.back();
    _stack.pop_back();
    Apply();
}

void ModelKit::Apply() {
    _b.SetTransform(_current);
}

void ModelKit::Box(const Vector3& center, const Vector3& size, Color color) {
    _b.SetColor(color).Box(center, size);
}

void ModelKit::Prism(const Vector3& center, const Vector3& size, Axis axis, int sides, Color color) {
    sides = std::max(3, sides);
    Quaternion turn;
    Vector3 local;
    AxisFrame(axis, size, turn, local);
    const float step = engine::math::PI / static_cast<float>(sides);
    // Flat faces toward the box's sides: a regular polygon whose apothem is half the box.
    const float r = 0.5f / std::cos(step);
    // step is half a sector, so this turn brings a face, not a corner, to the front. With 4 sides
    // it is 45 degrees and r = 0.5 / cos 45 = 0.707, a full unit square. It is applied before the
    // stretch to size; the other way round the faces would skew.
    const Quaternion align = engine::math::AngleAxis(step * engine::math::Rad2Deg, {0, 1, 0});
    _b.SetTransform(_current * Trs(center, turn, local) * glm::mat4_cast(align));
    _b.SetColor(color).Cylinder({0, -0.5f, 0}, r, r, 1, sides);
    Apply();
}

void ModelKit::Bar(const Vector3& center, float radius, float length, Axis axis, int sides, Color color) {
    Quaternion turn;
    Vector3 local;
    // Only the turn is used here. The radius goes to the corners, unlike Prism, whose flats touch
    // the box.
    AxisFrame(axis, Vector3(1), turn, local);
    _b.SetTransform(_current * Trs(center, turn, Vector3(1)));
    _b.SetColor(color).Cylinder({0, -length * 0.5f, 0}, radius, radius, length, sides);
    Apply();
}

void ModelKit::Cone(const Vector3& base, float radius, float height, int sides, Color color) {
    // `base` is the centre of the bottom, not of the whole shape as in Box.
    _b.SetColor(color).Cylinder(base, radius, 0, height, sides);
}

void ModelKit::Frustum(const Vector3& base, float radiusBottom, float radiusTop, float height, int sides,
                       Color color) {
    _b.SetColor(color).Cylinder(base, radiusBottom, radiusTop, height, sides);
}

void ModelKit::Ball(const Vector3& center, float radius, Color color, int sides, int rings) {
    _b.SetColor(color).Sphere(center, radius, sides, rings);
}

void ModelKit::Wheel(const Vector3& center, float radius, float width, Color tyre, Color hub, float side) {
    Bar(center, radius, width, Axis::X, 10, tyre);
    const float s = side >= 0 ? 1.0f : -1.0f;
    // Centred on the tyre's outer face, so 0.03 stands out. The cap covers 0.01 to 0.07 beyond
    // that face, overlapping the hub so no gap shows.
    Bar(center + Vector3(s * width * 0.5f, 0, 0), radius * 0.55f, 0.06f, Axis::X, 8, hub);
    Bar(center + Vector3(s * (width * 0.5f + 0.04f), 0, 0), radius * 0.2f, 0.06f, Axis::X, 6,
        Shade(hub, 0.7f));
}

void ModelKit::Hull(const Vector3 (&p)[8], Color color) {
    // The mean of the corners serves as the inside point that each face is turned away from, so it
    // has to lie within the solid.
    Vector3 c(0);
    for (const Vector3& v : p) c += v;
    c /= 8.0f;
    _b.SetColor(color);
    // Corners go round the face's edge; the plain order 0, 1, 2, 3 would cross over itself.
    _b.Quad(p[0], p[1], p[3], p[2], c); // -Z
    _b.Quad(p[4], p[5], p[7], p[6], c); // +Z
    _b.Quad(p[0], p[1], p[5], p[4], c); // -Y
    _b.Quad(p[2], p[3], p[7], p[6], c); // +Y
    _b.Quad(p[0], p[2], p[6], p[4], c); // -X
    _b.Quad(p[1], p[3], p[7], p[5], c); // +X
}

void ModelKit::Tapered(const Vector3& center, const Vector3& baseSize, const engine::Vector2& topSize,
                       float topShift, Color color) {
    const Vector3 h = baseSize * 0.5f;
    const engine::Vector2 t = topSize * 0.5f;
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        // The bits follow Hull's numbering. For i = 6 x is low, y and z are high, giving (-t.x,
        // h.y, t.y + topShift); topSize.y is a depth in z.
        const bool px = i & 1, py = i & 2, pz = i & 4;
        const float x = py ? (px ? t.x : -t.x) : (px ? h.x : -h.x);
        const float z = py ? (pz ? t.y : -t.y) + topShift : (pz ? h.z : -h.z);
        p[i] = center + Vector3(x, py ? h.y : -h.y, z);
    }
    Hull(p, color);
}

void ModelKit::Blade(const Vector3& base, const Vector3& tip, float width, Color color) {
    _b.SetColor(color).Blade(base, tip, width);
}

void ModelKit::Panel(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Color color) {
    _b.SetColor(color).DoubleSidedQuad(a, b, c, d);
}

} // namespace game
