/*
 * Turns a camera's placement and lens settings into matrices, and uses them to carry points from
 * the world to the viewport and to send rays back. The view matrix mirrors Z, and the depth given
 * back for a point undoes that mirror. Enabling puts the camera in the live registry; disabling or
 * destroying takes it out.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

Camera::~Camera() {
    render::Live().cameras.Remove(this);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Position and rotation only, so the transform's scale never reaches the view. The mirror then
    // turns a point 5 units ahead from z = 5 into z = -5.
    Matrix4 placement = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(placement);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::Deg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::ViewportProjection::operator()(const Vector3& world) const {
    Vector4 v = view * Vector4(world, 1);
    Vector4 clip = projection * v;
    // In perspective a point in the camera's own plane has w = 0 and is left undivided. Behind the
    // camera x and y come out flipped, so callers should look at the sign of z first.
    Vector3 ndc = clip.w != 0 ? Vector3(clip) / clip.w : Vector3(clip);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return viewportProjection()(world);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(_pixelWidth), v.y * static_cast<float>(_pixelHeight), v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& vp) const {
    Matrix4 inv = glm::inverse(viewProjectionMatrix(aspect()));
    Vector2 ndc = vp * 2.0f - 1.0f;
    Vector4 n = inv * Vector4(ndc, -1, 1), f = inv * Vector4(ndc, 1, 1);
    Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
    // The ray starts on the near plane, not at the camera, so the same code serves orthographic
    // views.
    return {a, math::Normalized(b - a)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(std::max(1, _pixelWidth)),
                               screen.y / static_cast<float>(std::max(1, _pixelHeight))});
}

void Camera::OnEnable() {
    render::Live().cameras.Add(this);
}
void Camera::OnDisable() {
    render::Live().cameras.Remove(this);
}

} // namespace engine
