#pragma once
// The platform: the SDL2 window with its OpenGL 3.3 core context (through libepoxy), the event pump
// and the run loop. One public header; the game's main uses it and nothing else does.
//
// [SECTION] index: Display detection, Window
//
// Events, each frame at Stage::PumpEvents (after Input::BeginFrame):
//   mouse, first finger, keys, resize  -> engine::Input (FeedSdlEvent; positions from the bottom-left)
//   focus lost / gained                -> Application::NotifyFocus(false / true)
//   minimised / restored               -> Application::NotifyPause(true / false)
//   close or SIGINT from SDL           -> Application::Quit()
//   F11                                -> fullscreen on / off
// Each notification is sent once per change, not once per SDL event.
//
// Rendering: the Window owns the RenderDevice and registers Render(scene) at Stage::Render, order 0
// (RenderDevice::AddToFrameLoop); it presents after FrameLoop::RunFrame. Overlays add Stage::Render
// systems with a higher order.
//
// Pacing: Application::vSyncCount > 0 waits for that many vertical blanks per swap; with 0 (or when the
// driver cannot sync, as with the offscreen driver) a positive Application::targetFrameRate caps the
// loop by sleeping; -1 runs uncapped. While minimised no frames run: events are pumped and the loop
// sleeps, so game time stands still.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

union SDL_Event;

namespace engine {

class Scene;

// [SECTION] Display detection

struct DisplayStatus {
    bool available = false; // a window can be opened
    bool offscreen = false; // ... but only on SDL's offscreen driver (nothing on screen)
    std::string reason;     // one line, when not available
};

class Platform {
public:
    // Whether this machine can show a window. No display: SDL's video fails to start, or neither
    // DISPLAY nor WAYLAND_DISPLAY is set and SDL_VIDEODRIVER is not "offscreen". Leaves SDL as it was.
    static DisplayStatus DetectDisplay();
};

// [SECTION] Window

struct WindowOptions {
    std::string title = "Cropline";
    int width = 540; // portrait
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    // SDL's offscreen driver (Mesa's software rasteriser via EGL): renders with no display, for
    // screenshots and tests. The window is never shown.
    bool offscreen = false;
    bool hidden = false;
    int msaaSamples = 4; // falls back to none when the driver refuses
};

class Window {
public:
    // Opens the window, makes its context current and creates the RenderDevice. Nullptr with a one-line
    // reason in `error` when any step fails. One Window at a time.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& device() { return *_device; }

    // Window size in screen coordinates (what pointer positions use) and in pixels (what GL draws).
    int width() const { return _width; }
    int height() const { return _height; }
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool on);
    bool minimized() const { return _minimized; }

    // Renders `scene` every frame from now on (replaces a scene attached before).
    void Attach(Scene& scene);
    // Drains SDL's queue. The frame loop runs it at Stage::PumpEvents; Run calls it itself while minimised.
    void PumpEvents();
    // One event, as the pump handles it.
    void HandleEvent(const SDL_Event& event);
    // Hears every event first (a debug overlay); returning true keeps it from Input.
    std::function<bool(const SDL_Event&)> eventListener;
    // The SDL_Window and SDL_GLContext, for libraries that drive them themselves.
    void* nativeWindow() const { return _window; }
    void* glContext() const { return _context; }

    // One frame of `realDelta` seconds (FrameLoop::RunFrame), then the swap unless told not to (a caller
    // that wants to read the frame back first).
    void Step(Scene& scene, float realDelta, bool present = true);
    void Present();
    // Attaches `scene` and runs frames on the real clock until Application::Quit. Returns frames run.
    long Run(Scene& scene);

    // Renders `scene` into a multisampled offscreen picture at the drawable size and writes a PNG.
    bool Screenshot(Scene& scene, const std::string& path, std::string& error);

private:
    Window() = default;
    void ApplySwapInterval();
    void RefreshSize();

    void* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<RenderDevice> _device;
    int _width = 0, _height = 0;
    bool _fullscreen = false;
    bool _minimized = false;
    bool _focused = true;
    int _pumpSystem = 0;
    int _renderSystem = 0;
    int _appliedVSync = -100;
    bool _vsyncWorks = false;
    bool _ownsVideo = false;
};

} // namespace engine
