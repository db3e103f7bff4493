#pragma once
// Colliders placed in the world, and the exact overlap and ray tests the static grid runs on them.
// Bullet sees the same shapes built from the same numbers, so both backends agree.
#include "engine/physics/Physics.h"

namespace engine {

struct Aabb {
    Vector3 min{0};
    Vector3 max{0};
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// A collider's shape in world space: boxes as oriented boxes, spheres and capsules as a segment
// (centre +- seg) swept by a radius.
struct WorldShape {
    ColliderShape type = ColliderShape::Sphere;
    Vector3 center{0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0};
    float radius = 0;
    Vector3 seg{0};
};

// The rigid part of a collider's placement and the numbers its shape is built from.
struct ShapePose {
    Vector3 position{0};             // the shape's centre in world space
    Quaternion rotation{1, 0, 0, 0}; // the object's world rotation
    Vector3 halfExtents{0};          // box
    float radius = 0;                // sphere, capsule
    float halfSegment = 0;           // capsule: centre to cap centre
    int axis = 1;                    // capsule
};

ShapePose ComputeShapePose(const Collider& c);
WorldShape MakeWorldShape(const Collider& c, const ShapePose& pose);
Aabb ShapeAabb(const WorldShape& s);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// ShapesOverlap(a, the sphere), without building the sphere's shape.
bool SphereOverlap(const WorldShape& a, const Vector3& center, float radius);
// `dir` is unit length. A ray starting inside the shape misses it.
bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t,
              Vector3& normal);

} // namespace engine
