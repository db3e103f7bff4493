/*
 * Turns colliders into world-space shapes and answers overlap and ray queries on them.
 * ComputeShapePose applies the object's scale, MakeWorldShape turns that pose into a WorldShape,
 * and ShapeAabb, ShapesOverlap, SphereOverlap and RayShape work on the result. Queries are sorted
 * by whether a shape is a box or round, a sphere being a capsule whose segment is zero. Distances
 * are compared squared to avoid square roots, and shapes that just touch count as overlapping.
 * Nothing is kept between calls.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Squared distance between segments p1q1 and p2q2 (closest points by clamped parameters).
float SegmentSegmentDist2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    constexpr float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Segments of no length are points; handling them here and below keeps a and e from being
    // divided by when they are near zero.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = math::Clamp01(f / e);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = math::Clamp01(-c / a);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom vanish; any s will do as a start then, since t is
            // derived from it and corrected below.
            s = denom > eps ? math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end and s is solved again for the end
            // point. For (0,0,0)-(1,0,0) and (3,1,0)-(3,4,0), t comes out as -1/3, becomes 0, s
            // stays 1 and the result is 5.
            if (t < 0) {
                t = 0;
                s = math::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// Squared distance from segment ab (in the box's frame) to the box [-h, h]. The distance is a convex,
// piecewise quadratic function of the segment parameter; its pieces break where a coordinate crosses a
// face, so the minimum is at an end, a break or a piece's vertex.
float SegmentBoxDist2(const Vector3& a, const Vector3& b, const Vector3& h) {
    Vector3 d = b - a;
    auto at = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + d[i] * t;
            float excess = std::fabs(x) - h[i];
            if (excess > 0) sum += excess * excess;
        }
        return sum;
    };
    // Two ends plus at most two face crossings on each of three axes make eight.
    float breaks[8];
    int n = 0;
    breaks[n++] = 0;
    breaks[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        // A coordinate that hardly changes crosses no face, and dividing by it would blow up.
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float face : {h[i], -h[i]}) {
            float t = (face - a[i]) / d[i];
            if (t > 0 && t < 1) breaks[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) // at most eight values
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
    float best = std::min(at(0), at(1));
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = breaks[k], t1 = breaks[k + 1];
        if (t1 <= t0) continue;
        // No coordinate crosses a face inside a piece, so the midpoint tells which faces are
        // exceeded throughout it.
        float tm = 0.5f * (t0 + t1);
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + d[i] * tm;
            if (x > h[i] || x < -h[i]) {
                // Each exceeded axis adds (c + d*t) squared; only the t terms are summed, as the
                // constant does not move the vertex.
                float c = a[i] - (x > 0 ? h[i] : -h[i]);
                qa += d[i] * d[i];
                qb += 2 * d[i] * c;
            }
        }
        // With half extents 1, a = (1,3,0) and b = (3,1,0), qa is 8 and qb is -8, so t is 0.5 and
        // the squared distance 2. If qa is 0 the distance is constant over the piece and the
        // midpoint serves.
        float t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : tm;
        best = std::min(best, at(t));
        best = std::min(best, at(t0));
    }
    return best;
}

// Projects onto the box's axes, which must be unit length and perpendicular for distances to
// survive.
Vector3 ToLocal(const WorldShape& box, const Vector3& p) {
    Vector3 r = p - box.center;
    return {glm::dot(r, box.axis[0]), glm::dot(r, box.axis[1]), glm::dot(r, box.axis[2])};
}

bool SphereBoxOverlap(const Vector3& center, float r2, const WorldShape& box) {
    Vector3 p = ToLocal(box, center);
    // The box is symmetric about its centre, so absolute values suffice. A centre at (4,5,0)
    // against half extents of 1 exceeds by (3,4,0), squared 25, and a radius of 5 just touches.
    Vector3 excess = glm::max(Abs(p) - box.half, Vector3(0));
    return glm::dot(excess, excess) <= r2;
}

bool RoundBoxOverlap(const WorldShape& round, const WorldShape& box) {
    const float r2 = round.radius * round.radius;
    if (round.seg == Vector3(0)) return SphereBoxOverlap(round.center, r2, box); // the common case

    Vector3 a = ToLocal(box, round.center - round.seg), b = ToLocal(box, round.center + round.seg);
    return SegmentBoxDist2(a, b, box.half) <= r2;
}

// Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products.
bool BoxBoxOverlap(const WorldShape& A, const WorldShape& B) {
    // Most pairs the broadphase hands over are only near: boxes whose bounding spheres are apart
    // need no axes.
    const Vector3 d = B.center - A.center;
    const float reach = glm::length(A.half) + glm::length(B.half);
    if (glm::dot(d, d) > reach * reach) return false;
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry (i, j) is the cosine between A's axis i and B's axis j, so every later test
            // can work in A's frame.
            R[i][j] = glm::dot(A.axis[i], B.axis[j]);
            // Nearly parallel edges have a cross product close to zero; the added eps keeps
            // rounding from reporting a false gap on such an axis.
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    float t[3] = {glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2])};
    const Vector3& a = A.half;
    const Vector3& b = B.half;
    for (int i = 0; i < 3; ++i) {
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            // The cross product is not normalized, but both sides of the comparison carry the same
            // scale.
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Ray against a sphere the origin is known to be outside of.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    // From outside, a ray heading away from the centre cannot hit.
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The smaller root is the entry point, given a unit d. A sphere of radius 1 centred 5 ahead
    // gives b = -5, cc = 24, disc = 1 and t = 4.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RayRound(const WorldShape& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) {
    Vector3 p = s.center - s.seg, q = s.center + s.seg;
    float r = s.radius;
    // Passing the origin as both ends makes this a point-to-segment distance; an origin inside or
    // on the surface is a miss, which also meets RaySphere's precondition.
    if (SegmentSegmentDist2(o, o, p, q) <= r * r) return false;
    // Starting from maxT discards hits out of range, and each later test must beat the nearest so
    // far.
    float best = maxT;
    bool hit = false;
    float tt;
    for (const Vector3& c : {p, q})
        if (RaySphere(c, r, o, d, tt) && tt <= best) {
            best = tt;
            hit = true;
        }
    // The side of the cylinder between the caps.
    Vector3 axis = q - p, m = o - p;
    float dd = glm::dot(axis, axis);
    if (dd > 1e-12f) {
        float md = glm::dot(m, axis), nd = glm::dot(d, axis);
        float qa = dd - nd * nd;
        float qb = dd * glm::dot(m, d) - nd * md;
        float qc = dd * (glm::dot(m, m) - r * r) - md * md;
        float disc = qb * qb - qa * qc;
        // qa vanishes when the ray runs parallel to the axis; only the caps can be entered then.
        if (qa > 1e-12f && disc >= 0) {
            tt = (-qb - std::sqrt(disc)) / qa;
            float along = md + tt * nd;
            // Here along is the position on the axis times its length, so 0 to dd spans the
            // straight part. For p = (0,-1,0), q = (0,1,0), radius 0.5 and a ray from (-3,0,0)
            // along x, tt is 2.5 and along is 2 out of 4.
            if (tt >= 0 && tt <= best && along >= 0 && along <= dd) {
                best = tt;
                hit = true;
            }
        }
    }
    if (!hit) return false;
    t = best;
    Vector3 point = o + d * t;
    // The normal points from the nearest point on the axis to the hit; a sphere has u = 0, so it
    // points from the centre.
    float u = dd > 1e-12f ? math::Clamp01(glm::dot(point - p, axis) / dd) : 0.0f;
    n = math::Normalized(point - (p + axis * u));
    return true;
}

bool RayBox(const WorldShape& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) {
    Vector3 lo = ToLocal(s, o);
    Vector3 ld{glm::dot(d, s.axis[0]), glm::dot(d, s.axis[1]), glm::dot(d, s.axis[2])};
    if (std::fabs(lo.x) <= s.half.x && std::fabs(lo.y) <= s.half.y && std::fabs(lo.z) <= s.half.z)
        return false;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int face = -1;
    float faceSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces either misses outright or is not limited by them;
        // dividing would be meaningless.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (std::fabs(lo[i]) > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i], t2 = (s.half[i] - lo[i]) / ld[i];
        float sign = -1; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The box is entered at the latest entry and left at the earliest exit. From (-3,0,0)
        // along x with half extents 1, t1 is 2 and t2 is 4, so the hit is at 2 through the -x
        // face.
        if (t1 > tmin) {
            tmin = t1;
            face = i;
            faceSign = sign;
        }
        tmax = std::min(tmax, t2);
    }
    // The origin is outside, so a box ahead is entered at tmin >= 0.
    if (face < 0 || tmin > tmax || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    n = s.axis[face] * faceSign;
    return true;
}

} // namespace

ShapePose ComputeShapePose(const Collider& c) {
    const Transform& tr = c.transform();
    // Mirrored objects have negative scale, but extents and radii have to stay non-negative.
    Vector3 scale = Abs(tr.lossyScale());
    ShapePose p;
    p.rotation = tr.rotation();
    switch (c.shape()) {
    case ColliderShape::Box: {
        auto& b = static_cast<const BoxCollider&>(c);
        p.position = tr.TransformPoint(b.center());
        p.halfExtents = Abs(b.size()) * scale * 0.5f;
        break;
    }
    case ColliderShape::Sphere: {
        auto& s = static_cast<const SphereCollider&>(c);
        p.position = tr.TransformPoint(s.center());
        // A sphere cannot be stretched unevenly, so the largest scale wins: radius 0.5 under scale
        // (1,3,2) becomes 1.5.
        p.radius = std::fabs(s.radius()) * std::max({scale.x, scale.y, scale.z});
        break;
    }
    case ColliderShape::Capsule: {
        auto& k = static_cast<const CapsuleCollider&>(c);
        int axis = std::clamp(k.direction(), 0, 2);
        p.position = tr.TransformPoint(k.center());
        p.axis = axis;
        p.radius = std::fabs(k.radius()) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // The height includes both caps. Height 2 with radius 0.5 leaves a halfSegment of 0.5; a
        // height below the diameter is raised to it, leaving a sphere rather than a negative
        // segment.
        float halfHeight = std::max(std::fabs(k.height()) * scale[axis] * 0.5f, p.radius);
        p.halfSegment = halfHeight - p.radius;
        break;
    }
    }
    return p;
}

WorldShape MakeWorldShape(const Collider& c, const ShapePose& pose) {
    WorldShape s;
    s.type = c.shape();
    s.center = pose.position;
    // The rotation's matrix holds all three turned axes at once.
    const glm::mat3 m = glm::mat3_cast(pose.rotation);
    for (int i = 0; i < 3; ++i) s.axis[i] = m[i];
    s.half = pose.halfExtents;
    s.radius = pose.radius;
    // Other shapes keep a zero seg, which RoundBoxOverlap relies on to take its sphere shortcut.
    if (s.type == ColliderShape::Capsule) s.seg = s.axis[pose.axis] * pose.halfSegment;
    return s;
}

// Each turned box axis adds its share to every world extent: unit half extents turned 45 degrees
// about z reach about 1.41 along x.
Aabb ShapeAabb(const WorldShape& s) {
    Vector3 e;
    if (s.type == ColliderShape::Box)
        e = Abs(s.axis[0]) * s.half.x + Abs(s.axis[1]) * s.half.y + Abs(s.axis[2]) * s.half.z;
    else
        e = Abs(s.seg) + Vector3(s.radius);
    return {s.center - e, s.center + e};
}

namespace {
// A round shape against the round shape `center` +- `seg` swept by `radius`.
bool RoundsOverlap(const WorldShape& a, const Vector3& center, const Vector3& seg, float radius) {
    // Two swept segments meet when their centre lines are no further apart than both radii
    // together, so spheres of radius 1 and 2 touch at distance 3.
    float r = a.radius + radius;
    return SegmentSegmentDist2(a.center - a.seg, a.center + a.seg, center - seg, center + seg) <= r * r;
}
} // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    bool boxA = a.type == ColliderShape::Box, boxB = b.type == ColliderShape::Box;
    if (boxA && boxB) return BoxBoxOverlap(a, b);
    // RoundBoxOverlap expects the round shape first, hence the swapped arguments.
    if (boxA) return RoundBoxOverlap(b, a);
    if (boxB) return RoundBoxOverlap(a, b);
    return RoundsOverlap(a, b.center, b.seg, b.radius);
}

bool SphereOverlap(const WorldShape& a, const Vector3& center, float radius) {
    if (a.type == ColliderShape::Box) return SphereBoxOverlap(center, radius * radius, a);
    return RoundsOverlap(a, center, Vector3(0), radius);
}

// On a miss t and normal keep the caller's values, so read them only after true.
bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t,
              Vector3& normal) {
    bool hit = s.type == ColliderShape::Box ? RayBox(s, origin, dir, maxT, t, normal)
                                            : RayRound(s, origin, dir, maxT, t, normal);
    return hit && t <= maxT;
}

} // namespace engine
