#pragma once
// Draws canvases with GL: each canvas's one mesh in a few draw calls (one, unless font atlases or
// sprite textures change along the hierarchy), over whatever the framebuffer already holds, with no
// depth test. A canvas's 3D models (Canvas.h) draw through the render device where they sit in the
// batch order, with the canvas's own depth (cleared before its first model); without a device they
// are left out. Register it as a pass after the game camera's.
//
// Needs a current GL 3.3 core context when made and when drawing (the device's context). Uploads a
// canvas's vertices only when its mesh was rebuilt; steady frames allocate nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class MeshRenderer;
class RenderDevice;
class RenderTarget;
class Scene;
class Transform;

class CanvasRenderer {
public:
    // Nullptr with `error` set when the program does not build.
    static std::unique_ptr<CanvasRenderer> Create(std::string& error);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Into the bound framebuffer, the canvas filling a screen of this many pixels; `models` draws the
    // canvas's 3D models.
    void Draw(Canvas& canvas, int screenWidth, int screenHeight, RenderDevice* models = nullptr);
    // Every enabled canvas of `scene`, in ascending sortOrder; counts start again.
    void DrawAll(Scene& scene, int screenWidth, int screenHeight, RenderDevice* models = nullptr);
    // The same into an offscreen target (resolved afterwards).
    void DrawAll(Scene& scene, RenderTarget& target, RenderDevice* models = nullptr);

    struct Stats {
        int canvases = 0;
        int drawCalls = 0;
        int quads = 0;
        int uploads = 0; // canvases whose vertices went to the GPU
        int models = 0;  // mesh renderers drawn in canvases (their draw calls count in the device's)
    };
    // Since the last DrawAll began (or ResetStats).
    const Stats& stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

private:
    CanvasRenderer() = default;
    void EnsureIndices(std::size_t quads);
    void DrawModel(Canvas& canvas, int model, RenderDevice& device, bool& depthCleared);
    void SetCanvasState(Canvas& canvas, int screenWidth, int screenHeight);
    // GL names as plain integers: no GL header reaches the module's users.
    unsigned _program = 0;
    int _halfSize = -1;
    unsigned _indexBuffer = 0;
    std::size_t _indexQuads = 0;
    std::uint32_t _generation = 0;
    Stats _stats;
    std::vector<MeshRenderer*> _renderers; // reused
    std::vector<Transform*> _walk;
};

} // namespace engine
