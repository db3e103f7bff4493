#pragma once
// The small vocabulary the game's models are built from: a MeshBuilder with a placement stack and
// colours in hand, and shapes the primitives lack (chamfered boxes, prisms along any axis, wheels,
// hulls with slanted faces). Everything stays flat-shaded; colours are vertex colours.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace game {

class ModelKit {
public:
    enum class Axis { X, Y, Z };

    explicit ModelKit(engine::MeshBuilder& builder) : _b(builder) {}

    // "#RRGGBB".
    static engine::Color Hex(std::string_view hex);
    static engine::Color Shade(engine::Color c, float k);
    static engine::Color Mix(engine::Color a, engine::Color b, float t);

    // Placement of what follows, relative to the placement above it.
    void Push(const engine::Vector3& position, const engine::Quaternion& rotation = engine::math::Identity,
              const engine::Vector3& scale = engine::Vector3(1));
    void Pop();

    void Box(const engine::Vector3& center, const engine::Vector3& size, engine::Color color);
    // A box with its edges along `axis` cut off: an octagonal prism for sides 8, a plain box for 4.
    void Prism(const engine::Vector3& center, const engine::Vector3& size, Axis axis, int sides,
               engine::Color color);
    // A round bar of `sides` along `axis`, centred on `center`.
    void Bar(const engine::Vector3& center, float radius, float length, Axis axis, int sides,
             engine::Color color);
    void Cone(const engine::Vector3& base, float radius, float height, int sides, engine::Color color);
    void Frustum(const engine::Vector3& base, float radiusBottom, float radiusTop, float height, int sides,
                 engine::Color color);
    void Ball(const engine::Vector3& center, float radius, engine::Color color, int sides = 8, int rings = 5);
    // A tyre turning about X with a hub and a rim in front of it on the outer side (+X when `side` > 0).
    void Wheel(const engine::Vector3& center, float radius, float width, engine::Color tyre,
               engine::Color hub, float side = 1);
    // A six-faced solid from its corners, indexed as a box's: bit 0 +x, bit 1 +y, bit 2 +z.
    void Hull(const engine::Vector3 (&corners)[8], engine::Color color);
    // A box whose top is `topSize` (x, z) centred over a `baseSize` bottom, offset by `topShift` in z.
    void Tapered(const engine::Vector3& center, const engine::Vector3& baseSize,
                 const engine::Vector2& topSize, float topShift, engine::Color color);
    void Blade(const engine::Vector3& base, const engine::Vector3& tip, float width, engine::Color color);
    void Panel(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
               const engine::Vector3& d, engine::Color color);

    engine::MeshBuilder& builder() { return _b; }

private:
    void Apply();
    engine::MeshBuilder& _b;
    std::vector<engine::Matrix4> _stack;
    engine::Matrix4 _current{1};
};

} // namespace game
