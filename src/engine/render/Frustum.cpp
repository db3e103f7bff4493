/*
 * Extracts the view planes that the culling tests compare bounds against, and carries local boxes
 * into the space of those planes.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromViewProjection(const Matrix4& m) {
    // Rows of the matrix combine into the clip planes (Gribb and Hartmann).
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vector4& p : f.planes) {
        // Dividing by the normal's length makes plane results true distances, which the Intersects
        // tests compare with radii and extents.
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p /= len;
    }
    return f;
}

Bounds TransformBounds(const Matrix4& m, const Bounds& local) {
    Vector3 c = Vector3(m * Vector4(local.center, 1));
    Vector3 e(0);
    // Absolute values stop opposite signs cancelling: a half-size of 1 on each axis, turned 45
    // degrees about one, becomes about 1.41 on the other two.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * local.extents[j];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

} // namespace engine
