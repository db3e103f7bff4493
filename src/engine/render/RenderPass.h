#pragma once
// Render passes: the steps that draw each camera's picture, in ascending order, after the camera's
// viewport, shadow map and clear are done. The device's own passes draw the camera's draw list (the
// mesh renderers, batches, particles and text it sees), split by queue:
//
//   RenderPassOrder::Opaque       "opaque"       queues up to AlphaTest + 50, grouped by material
//   RenderPassOrder::Transparent  "transparent"  the later queues, far to near, whatever their kind
//
// Modules that draw over a camera's picture (a UI canvas, a debug overlay) register a pass of their
// own with RenderDevice::RegisterPass; Canvas and Overlay are the places kept for them.
//
// A pass may leave any GL state behind: the device's passes set again what they rely on (framebuffer,
// viewport, depth test, face culling, programs, textures). A pass counts the draw calls it makes in
// `stats`, so the frame's figures stay whole.
#include <functional>

#include "engine/math/Math.h"
#include "engine/render/Frustum.h"

namespace engine {

class Camera;
class RenderDevice;
class Scene;
struct FrameStats;

namespace RenderPassOrder {
inline constexpr int Opaque = 1000;
inline constexpr int Transparent = 2000;
inline constexpr int Canvas = 3000;
inline constexpr int Overlay = 4000; // once a frame: draw when cameraIndex is cameraCount - 1
} // namespace RenderPassOrder

// What a pass knows of the camera it draws for; valid during the call only.
struct RenderPassContext {
    RenderDevice& device;
    Scene& scene;
    Camera& camera;
    int cameraIndex; // among this frame's cameras, in depth order
    int cameraCount;
    const Matrix4& view;
    const Matrix4& projection;
    const Matrix4& viewProjection;
    const Frustum& frustum;
    int viewportX, viewportY, viewportWidth, viewportHeight; // in the target's pixels
    unsigned framebuffer;                                    // the GL framebuffer drawn into
    FrameStats& stats;
};

using RenderPass = std::function<void(const RenderPassContext&)>;

} // namespace engine
