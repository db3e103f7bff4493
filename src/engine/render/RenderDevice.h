#pragma once
// The render device: GL state, the built-in shader programs (compiled when it is made), the shadow
// map, and the frame: every enabled Camera of a scene in ascending depth, each drawn by the render
// passes (RenderPass.h): its culling mask's renderers, batches, particles and text, opaque queues
// first, then the transparent queues back to front, then whatever other modules registered.
//
// One device at a time, on the thread that owns its context. Components register themselves while
// enabled, so a frame costs what the cameras see, not the size of the hierarchy.
//
// Hooking into the frame: the platform's Window calls AddToFrameLoop, which renders the scene at
// Stage::Render with order 0; overlays (debug console) register a pass at RenderPassOrder::Overlay, or
// add Stage::Render systems with a higher order. The Window presents after FrameLoop::RunFrame returns.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPass.h"

namespace engine {

class MeshRenderer;
class Scene;
class RenderTarget;

// Counts of the last Render call, over every camera.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;       // every draw call, the shadow pass's included
    int shadowDrawCalls = 0; // those of the shadow pass
    long instances = 0;      // instanced copies drawn (batches and particles)
    long triangles = 0;
    int visibleChunks = 0; // instance chunks drawn by cameras
    int culledChunks = 0;  // instance chunks skipped by cameras
    bool shadowPass = false;
};

class RenderDevice {
public:
    // Needs a current GL 3.3 core context (Window or OffscreenContext). Nullptr with `error` set when a
    // program fails to compile or the driver lacks what the device needs.
    static std::unique_ptr<RenderDevice> Create(std::string& error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    RenderSettings settings;

    // Size of the window's framebuffer in pixels (the platform keeps it current).
    void SetDrawableSize(int width, int height);
    int drawableWidth() const;
    int drawableHeight() const;

    // Renders into the window's framebuffer.
    void Render(Scene& scene);
    // Renders into an offscreen target.
    void Render(Scene& scene, RenderTarget& target);

    const FrameStats& stats() const;

    // The whole picture of the last Render call's target, read back (waits for the GPU).
    bool ReadPixels(Image& out) const;
    // ReadPixels, then a PNG at `path`.
    bool Capture(const std::string& path, std::string& error) const;

    // Draws `renderers` (every sub-mesh with its material; inactive ones skipped) into the bound
    // framebuffer and viewport with this view (the engine's mirrored-z convention, as
    // Camera::worldToCameraMatrix) and projection: lit by `light` (nullptr: the sun of the frame being
    // rendered, none outside a frame), depth-tested and writing depth, without shadows or fog. For a
    // pass that draws meshes of its own between its other draws (3D models in a canvas); the caller
    // clears depth as it needs. The camera's frame state is left as it was for the passes after.
    void DrawRenderers(std::span<MeshRenderer* const> renderers, const Matrix4& view,
                       const Matrix4& projection, const Light* light = nullptr);

    // Waits until the GPU has finished every submitted command (benchmarks time the CPU side alone).
    void Finish() const;

    // Adds `pass` to every camera's frame, whichever device renders it, at `order` (see RenderPassOrder;
    // equal orders run in registration order, after the device's own). `name` is for the log. Returns
    // the id for UnregisterPass, or 0 for an empty `pass` or a call from inside a pass (both are refused).
    static int RegisterPass(int order, std::string name, RenderPass pass);
    // Unknown ids and the device's own passes are left alone; so is everything, inside a pass.
    static void UnregisterPass(int id);

    // Renders `scene` at Stage::Render each frame; returns the FrameLoop system id.
    int AddToFrameLoop(Scene& scene, int order = 0);

    // "GL version | renderer", for logs and bug reports.
    const std::string& driverInfo() const;

private:
    RenderDevice();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
