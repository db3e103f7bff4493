#pragma once
// A GL 3.3 core context on a hidden window, for tests, tools and benchmarks that render without the
// platform's Window. Uses SDL's offscreen video driver (Mesa's software rasteriser through EGL) unless
// SDL_VIDEODRIVER names another, so it works on a machine with no display.
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
public:
    // Nullptr with a one-line reason in `error` when no context can be made here.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    int width() const { return _width; }
    int height() const { return _height; }

private:
    OffscreenContext() = default;
    void* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
};

} // namespace engine
