#pragma once
// Internal to the render module: what a pass culls by.
#include <span>

#include "engine/render/Frustum.h"

namespace engine::render {

// What a pass culls by: the boxes its frustum meets. In the shadow pass, only the casters whose
// shadow can fall on a receiver in view, so that leaving the others out changes no pixel: seen
// along the light, the caster's box must overlap the outline of the visible receivers' volume (the
// clipped camera frustum), and swept along the light down to the lowest receiver it must meet that
// volume's box and the camera's frustum; all widened by the texels a shadow lookup reads.
struct CullView {
    const Frustum* frustum = nullptr;
    const Frustum* receivers = nullptr; // shadow pass: the camera's frustum
    const Matrix4* lightView = nullptr; // shadow pass: world to the light's axes
    std::span<const Vector2> outline;   // shadow pass: the receivers' outline seen along the light, convex
    Bounds volume;                      // shadow pass: the box of the receivers' volume
    float lowest = 0;                   // shadow pass: the lowest receiver
    float margin = 0;
    bool Sees(const Bounds& b) const;
};

// The convex outline of `points` (reordered), counter-clockwise, into `out` (room for twice as many);
// returns its corner count.
int ConvexOutline(Vector2* points, int count, Vector2* out);

} // namespace engine::render
