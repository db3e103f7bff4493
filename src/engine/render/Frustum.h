#pragma once
// Bounding spheres and view frustums, for culling renderers, instance chunks and CullingGroups.
#include "engine/math/Math.h"

namespace engine {

struct BoundingSphere {
    Vector3 position{0};
    float radius = 0;
};

// The six planes of a view-projection matrix, each as (normal, distance) with the normal pointing in.
struct Frustum {
    Vector4 planes[6];

    static Frustum FromViewProjection(const Matrix4& viewProjection);
    bool Intersects(const BoundingSphere& s) const {
        for (const Vector4& p : planes)
            if (p.x * s.position.x + p.y * s.position.y + p.z * s.position.z + p.w < -s.radius) return false;
        return true;
    }
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // The box's corner furthest along the plane normal decides.
            float r =
                b.extents.x * std::fabs(p.x) + b.extents.y * std::fabs(p.y) + b.extents.z * std::fabs(p.z);
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -r) return false;
        }
        return true;
    }
};

// The world box of a local box under an affine matrix.
Bounds TransformBounds(const Matrix4& m, const Bounds& local);

} // namespace engine
