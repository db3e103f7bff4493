/*
 * Angle and rotation helpers that take and return degrees, converting at each call into glm or the
 * standard trigonometry, which use radians. Vectors too short to have a direction give a neutral
 * answer, an angle of 0 or the identity rotation, rather than NaN. Euler and EulerAngles belong
 * together: the second reads its angles from matrix entries that hold only for the first's
 * multiplication order.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_access.hpp>

namespace engine::math {

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    float dot = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // From +Z to +X about Up, the cross product is +Y, so the result is +90. Exactly opposite
    // vectors have a zero cross product and stay at +180.
    return glm::dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    float a = Angle(from, to);
    return (from.x * to.y - from.y * to.x) < 0.0f ? -a : a;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == Vector3(0)) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor turns a vector first.
    return AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward);
}

Vector3 EulerAngles(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for Ry*Rx*Rz: row 1 = (cx sz, cx cz, -sx), column 2 = (sy cx, -sx, cy cx).
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees the cosine of x vanishes, and both atan2 calls would be fed
    // little but rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only yaw and roll combined can be recovered here: Euler(90, 30, 10) reads back as (90,
        // 20, 0), the same rotation.
        z = 0.0f;
    }
    return {NormalizeAngle(x * Rad2Deg), NormalizeAngle(y * Rad2Deg), NormalizeAngle(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0)) return Identity;
    Vector3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Forward parallel to up: any perpendicular will do.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Up : Forward, f);
    }
    r = Normalized(r);
    // The order of both cross products makes r, u and f a right-handed set, which quat_cast needs
    // to yield a rotation and not a mirror image.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero. For 90 degrees apart and a limit of 30,
    // slerp gets a third.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

} // namespace engine::math
