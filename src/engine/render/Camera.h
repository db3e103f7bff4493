#pragma once
// A camera renders the layers of its culling mask from its transform: it looks along its +Z
// (Transform::LookAt aims it) with its +X to the right of the picture and +Y up.
//
// The world is Y-up; seen from above with +Z (north) up the screen, +X (east) is on the right. A GL
// view is right-handed, so the view matrix mirrors Z and the device culls with clockwise front
// faces; nothing outside the render module needs to care.
//
// Cameras render in ascending depth; a UI camera with a higher depth and ClearFlags::Depth draws
// over the game camera's picture with its own depth buffer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"

namespace engine {

enum class ClearFlags : std::uint8_t {
    Sky,        // vertical gradient from RenderSettings::skyHorizon to skyTop, then depth
    SolidColor, // backgroundColor, then depth
    Depth,      // keep the colour of cameras before; clear depth only
    Nothing,
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    explicit Camera(GameObject& owner) : Component(owner) {}
    ~Camera() override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::uint32_t cullingMask = Layers::All;
    // Whether this camera's frame renders the directional light's shadow map (a UI camera says no).
    bool renderShadows = true;
    // Normalised viewport of the render target: x, y (from the bottom-left), width, height.
    Vector4 rect{0, 0, 1, 1};

    // View space: +X right, +Y up, looking down -Z (GL's), mirrored from the transform's +Z forward.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    Matrix4 viewProjectionMatrix(float aspect) const {
        return projectionMatrix(aspect) * worldToCameraMatrix();
    }
    Frustum CalculateFrustum(float aspect) const {
        return Frustum::FromViewProjection(viewProjectionMatrix(aspect));
    }

    // Pixel size of this camera's viewport in the target it last rendered to (or the one set).
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    float aspect() const {
        return _pixelHeight > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight) : 1.0f;
    }
    // The device sets it each frame; tests and tools may set it before the first frame.
    void SetPixelSize(int width, int height) {
        _pixelWidth = width;
        _pixelHeight = height;
    }

    // Screen points are in pixels of the viewport from its bottom-left; z is the distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // WorldToViewportPoint for many points of one frame: the camera's matrices made once.
    struct ViewportProjection {
        Matrix4 view, projection;
        Vector3 operator()(const Vector3& world) const;
    };
    ViewportProjection viewportProjection() const {
        return {worldToCameraMatrix(), projectionMatrix(aspect())};
    }
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal

private:
    int _pixelWidth = 540;
    int _pixelHeight = 960;
};

} // namespace engine
