/*
 * Assembles the truck mesh from boxes, bars and wheels in fixed metres. Both public methods run
 * the same Trailer code; BodyFor first pushes a transform that cancels the placement of the
 * renderer that will show it. Each call builds a new mesh, so callers that want to share one must
 * keep it.
 */
#include "game/content/TruckModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "game/content/ModelKit.h"

namespace game {
namespace {
using engine::Color;
using engine::Vector3;
using Axis = ModelKit::Axis;

const Color kPaint{1, 1, 1, 1};
const Color kPaintSoft{0.86f, 0.86f, 0.86f, 1};
const Color kPaintDark{0.62f, 0.62f, 0.62f, 1};
const Color kTrim{0.18f, 0.18f, 0.18f, 1};
const Color kBed{0.5f, 0.5f, 0.5f, 1};

void Trailer(ModelKit& k) {
    k.Box({0, 0.62f, 0}, {1.1f, 0.22f, 2.5f}, kTrim);
    k.Box({0, 1.0f, 0}, {1.72f, 0.5f, 2.45f}, kPaint);
    k.Box({0, 1.27f, 0}, {1.6f, 0.04f, 2.3f}, kBed);
    // The sign does two jobs: on x it mirrors the side boards, on z it picks the front or back
    // board.
    for (float s : {-1.0f, 1.0f}) {
        k.Box({s * 0.83f, 1.47f, 0}, {0.08f, 0.42f, 2.45f}, kPaintSoft);
        k.Box({s * 0.86f, 1.66f, 0}, {0.1f, 0.06f, 2.5f}, kPaintDark);
        k.Box({0, 1.47f, s * 1.2f}, {1.72f, 0.42f, 0.08f}, kPaintSoft);
        k.Box({0, 1.66f, s * 1.23f}, {1.78f, 0.06f, 0.1f}, kPaintDark);
        // Corner stakes.
        for (float z : {-1.2f, 0.0f, 1.2f}) k.Box({s * 0.87f, 1.4f, z}, {0.09f, 0.6f, 0.09f}, kPaintDark);
    }
    for (float z : {-0.72f, 0.72f}) {
        for (float s : {-1.0f, 1.0f}) {
            // The wheel's centre is as high as its radius, 0.45, so the tyre just touches the
            // ground at y 0.
            k.Wheel({s * 0.78f, 0.45f, z}, 0.45f, 0.32f, kTrim, kPaintSoft, s);
            k.Tapered({s * 0.78f, 0.98f, z}, {0.38f, 0.08f, 1.0f}, {0.38f, 0.7f}, 0, kPaintDark);
        }
    }
    k.Bar({0, 0.6f, 1.55f}, 0.06f, 0.9f, Axis::Z, 6, kTrim);
    k.Bar({0, 0.6f, 2.0f}, 0.1f, 0.05f, Axis::Y, 8, kTrim);
    for (float s : {-1.0f, 1.0f}) k.Box({s * 0.7f, 0.9f, -1.24f}, {0.16f, 0.1f, 0.04f}, kTrim);
}
} // namespace

std::shared_ptr<engine::Mesh> TruckModels::Body() {
    engine::MeshBuilder b;
    ModelKit k(b);
    Trailer(k);
    return b.Build("truck");
}

std::shared_ptr<engine::Mesh> TruckModels::BodyFor(const Vector3& center, const Vector3& size) {
    engine::MeshBuilder b;
    ModelKit k(b);
    // A zero size on an axis falls back to 1, which avoids dividing by zero.
    const Vector3 inv(size.x != 0 ? 1 / size.x : 1, size.y != 0 ? 1 / size.y : 1,
                      size.z != 0 ? 1 / size.z : 1);
    // The renderer later computes v * size + center, so each vertex is stored as (v - center) /
    // size. With center.y 0.7 and size.y 1.4, the bed at 1.27 is stored near 0.407 and shows at
    // 0.407 * 1.4 + 0.7 = 1.27 again.
    k.Push(-center * inv, engine::math::Identity, inv);
    Trailer(k);
    k.Pop();
    return b.Build("truck");
}

} // namespace game
