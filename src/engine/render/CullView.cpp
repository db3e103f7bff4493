/*
 * Decides which boxes a pass draws and builds the outline its shadow test relies on. Sees tries
 * the pass's frustum first and stops there when no receivers are set. A shadow pass goes on to
 * test the box's rectangle, seen along the light, against the outline, and last the box swept down
 * the light. The outline's corners must run the way ConvexOutline returns them.
 */
#include "engine/render/CullView.h"

#include <algorithm>

namespace engine::render {

bool CullView::Sees(const Bounds& b) const {
    if (!frustum->Intersects(b)) return false;
    if (!receivers) return true;
    // Along the light: the box's outline as a rectangle on the light's axes, against each edge of
    // the receivers' outline.
    const Bounds seen = TransformBounds(*lightView, b);
    const Vector2 lo = Vector2(seen.min()) - Vector2(margin), hi = Vector2(seen.max()) + Vector2(margin);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
        const Vector2 out(e.y, -e.x); // the outline runs counter-clockwise
        // The corner least far out past this edge: if even that one lies outside, the whole
        // rectangle does.
        const Vector2 nearest(out.x > 0 ? lo.x : hi.x, out.y > 0 ? lo.y : hi.y);
        if (glm::dot(nearest - a, out) > 0) return false;
    }
    const Vector3 light = -Vector3((*lightView)[0][2], (*lightView)[1][2], (*lightView)[2][2]);
    // Length along the light down to the lowest receiver: a top 10 above it with light.y = -0.5
    // gives 20. The floor keeps a level light from dividing by zero.
    const float drop = std::max(0.0f, b.max().y - lowest) / std::max(1e-3f, -light.y);
    const Vector3 shift = light * drop;
    Bounds swept;
    swept.SetMinMax(glm::min(b.min(), b.min() + shift) - Vector3(margin),
                    glm::max(b.max(), b.max() + shift) + Vector3(margin));
    return swept.Intersects(volume) && receivers->Intersects(swept);
}

int ConvexOutline(Vector2* points, int count, Vector2* out) {
    std::sort(points, points + count,
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    int n = 0;
    // The lower side, left to right: a corner that makes no left turn is popped, collinear ones
    // included.
    for (int i = 0; i < count; ++i) {
        while (n >= 2 && cross(out[n - 2], out[n - 1], points[i]) <= 0) --n;
        out[n++] = points[i];
    }
    // The upper side, right to left; `lower` stops it from popping the finished lower side.
    for (int i = count - 2, lower = n + 1; i >= 0; --i) {
        while (n >= lower && cross(out[n - 2], out[n - 1], points[i]) <= 0) --n;
        out[n++] = points[i];
    }
    // The walk back ends on the starting point again, so that last entry is not counted.
    return std::max(0, n - 1);
}

} // namespace engine::render
