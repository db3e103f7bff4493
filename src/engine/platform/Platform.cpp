/*
 * Checks whether a window can be shown, and runs the single SDL window with its OpenGL context and
 * render device. Create builds these in turn and registers an event pump with FrameLoop. Run calls
 * Step until a quit is requested; each Step runs one FrameLoop frame and then swaps buffers, while
 * HandleEvent turns SDL events into pause, focus, size and quit changes before Input gets them.
 * Two sizes are kept apart throughout: window units for Input, pixels for the device.
 */
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/GLContextAttributes.h"
#include "engine/render/RenderTarget.h"

namespace engine {

// [SECTION] Display detection

namespace {
// Only the exact value counts: a list such as "offscreen,x11" does not match. An unset variable
// gives null, which strcmp must not be given.
bool OffscreenRequested() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && std::strcmp(d, "offscreen") == 0;
}
// A variable set to an empty string counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
} // namespace

DisplayStatus Platform::DetectDisplay() {
    DisplayStatus s;
    bool offscreen = OffscreenRequested();
    // Settled from the environment alone, before SDL is started.
    if (!offscreen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        s.reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER=offscreen "
                   "renders without one)";
        return s;
    }
    // Video that was already up is left up; otherwise it is started just for this probe and
    // stopped again below.
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.reason = std::string("no display: SDL video did not start: ") + SDL_GetError();
        return s;
    }
    // Asked while video is still up, since SDL names no driver once it has stopped.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool onOffscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With DISPLAY set but SDL_VIDEODRIVER=dummy, for example, SDL starts and still shows nothing,
    // so this reports no display.
    if (onOffscreen && !offscreen) {
        s.reason = std::string("no display: SDL found only its ") + driver + " driver";
        return s;
    }
    s.available = true;
    s.offscreen = onOffscreen;
    return s;
}

// [SECTION] Window

namespace {
// Not an owner: set at the end of a successful Create and cleared by the destructor, so a failed
// Create does not block the next.
Window* g_window = nullptr;

SDL_Window* Native(void* w) {
    return static_cast<SDL_Window*>(w);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string& error) {
    if (g_window) {
        error = "Window:: one window at a time";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    if (o.offscreen) {
        // The driver hint is read only when video starts, so video running on another driver is
        // released first.
        const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (current && std::strcmp(current, "offscreen") != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("Window:: SDL video did not start: ") + SDL_GetError();
            return nullptr;
        }
        // Video that the caller had already started is not this window's to stop.
        w->_ownsVideo = true;
    }
    // SDL falls back to its offscreen driver by itself; a window nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !o.offscreen && !OffscreenRequested()) {
        error = std::string("Window:: no display: SDL found only its ") + driver + " driver";
        if (w->_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // With high DPI allowed, the drawable can have more pixels than the window has units.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden || o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* native = nullptr;
    SDL_GLContext context = nullptr;
    // Multisampled first; some drivers (and EGL pbuffers) refuse it, then plain.
    for (int samples : {o.msaaSamples, 0}) {
        // SDL picks the pixel format when it creates the window, so the attributes come first and
        // each try needs a new window.
        SetGLContextAttributes(samples);
        native = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
        if (native) context = SDL_GL_CreateContext(native);
        if (context) break;
        if (native) SDL_DestroyWindow(native);
        native = nullptr;
        // With 4 samples asked, a failure goes on to 0; with 1 or 0 asked, the first failure ends
        // the loop.
        if (samples <= 1) break;
    }
    if (!native || !context) {
        error = std::string("Window:: no window with a GL 3.3 core context: ") + SDL_GetError();
        if (w->_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->_window = native;
    w->_context = context;
    w->_fullscreen = o.fullscreen;
    // GL calls and the swap interval both act on the current context, so this precedes the device
    // and ApplySwapInterval.
    SDL_GL_MakeCurrent(native, context);
    w->_device = RenderDevice::Create(error);
    if (!w->_device) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(native);
        // The destructor of w runs on return and must not delete these handles a second time.
        w->_window = w->_context = nullptr;
        if (w->_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->RefreshSize();
    w->ApplySwapInterval();
    // The raw pointer survives the move of the unique_ptr to the caller; the destructor removes
    // the system before the window dies.
    w->_pumpSystem = FrameLoop::AddSystem(Stage::PumpEvents, [raw = w.get()](float) { raw->PumpEvents(); });
    g_window = w.get();
    Log::Infof("Window:: {}x{} ({}), {}", w->_width, w->_height, SDL_GetCurrentVideoDriver(),
               w->_device->driverInfo());
    return w;
}

// Order matters: the systems that call into the window and device go first, then the device while
// its context still exists, then the context, the window and video.
Window::~Window() {
    if (_pumpSystem) FrameLoop::RemoveSystem(_pumpSystem);
    if (_renderSystem) FrameLoop::RemoveSystem(_renderSystem);
    _device.reset();
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(Native(_window));
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_window == this) g_window = nullptr;
}

int Window::drawableWidth() const {
    return _device->drawableWidth();
}
int Window::drawableHeight() const {
    return _device->drawableHeight();
}

// Needs _device. At a display scale of 2, an 800x600 window may have a 1600x1200 drawable: Input
// gets the first size, the device the second.
void Window::RefreshSize() {
    SDL_GetWindowSize(Native(_window), &_width, &_height);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(Native(_window), &dw, &dh);
    _device->SetDrawableSize(dw, dh);
    Input::FeedScreenSize(_width, _height);
}

// If SDL refuses, _fullscreen keeps its old value, so the next F11 asks for the same change again.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(Native(_window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullscreen = on;
    else
        Log::Warningf("Window:: fullscreen {} refused: {}", on ? "on" : "off", SDL_GetError());
    RefreshSize();
}

// Called at every Step but works only when the count has changed. A count of -1 becomes 0; a count
// of 2 falls back to 1 if the driver refuses it.
void Window::ApplySwapInterval() {
    if (Application::vSyncCount == _appliedVSync) return;
    _appliedVSync = Application::vSyncCount;
    int wanted = std::max(0, Application::vSyncCount);
    if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) SDL_GL_SetSwapInterval(1);
    // Read back from SDL rather than assumed from the request, because Run paces frames itself
    // when this is false.
    _vsyncWorks = wanted > 0 && SDL_GL_GetSwapInterval() > 0 &&
                  std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0;
}

void Window::Attach(Scene& scene) {
    if (_renderSystem) FrameLoop::RemoveSystem(_renderSystem);
    _renderSystem = _device->AddToFrameLoop(scene, 0);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

// A listener that returns true consumes the event: neither the switch nor Input sees it, not even
// a quit.
void Window::HandleEvent(const SDL_Event& e) {
    if (eventListener && eventListener(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // The flag is shared with the minimize events below, so going to the background and being
        // minimized together notify one pause.
        if (!_minimized) {
            _minimized = true;
            Application::NotifyPause(true);
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (_minimized) {
            _minimized = false;
            Application::NotifyPause(false);
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would keep flipping the mode.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (focused != _focused) {
                _focused = focused;
                Application::NotifyFocus(focused);
            }
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimized) {
                _minimized = true;
                Application::NotifyPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimized) {
                _minimized = false;
                Application::NotifyPause(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Input hears the new size below; the device needs the pixel size, which may differ.
            SDL_GetWindowSize(Native(_window), &_width, &_height);
            {
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(Native(_window), &dw, &dh);
                _device->SetDrawableSize(dw, dh);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    Input::FeedSdlEvent(e);
}

void Window::Present() {
    SDL_GL_SwapWindow(Native(_window));
}

void Window::Step(Scene& scene, float realDelta, bool present) {
    // Attaches only when nothing is attached yet; changing scenes takes a call to Attach.
    if (!_renderSystem) Attach(scene);
    ApplySwapInterval();
    FrameLoop::RunFrame(scene, realDelta);
    if (present) Present();
}

// Returns the number of frames stepped; passes spent minimized are not counted.
long Window::Run(Scene& scene) {
    using Clock = std::chrono::steady_clock;
    Attach(scene);
    long frames = 0;
    auto last = Clock::now();
    while (!Application::quitRequested) {
        if (_minimized) {
            // No frame runs while minimized, so events are polled here; otherwise the restore
            // event would never arrive and the loop would stay paused.
            PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now(); // the time away is not a frame's delta
            continue;
        }
        auto start = Clock::now();
        // Measured from start to start, so it includes the last frame's swap and sleep; the first
        // delta is close to zero.
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        Step(scene, dt);
        ++frames;
        if (!_vsyncWorks && Application::targetFrameRate > 0) {
            // At a target of 60 a frame lasts about 16.7 ms from its start: after 10 ms of work
            // this sleeps about 6.7 ms, and a frame already over time does not wait.
            auto frame = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / Application::targetFrameRate));
            std::this_thread::sleep_until(start + frame);
        }
    }
    return frames;
}

// Draws the scene afresh at the drawable's pixel size into a temporary target, which lives until
// Capture has returned. The window is not swapped.
bool Window::Screenshot(Scene& scene, const std::string& path, std::string& error) {
    auto target = RenderTarget::Create(_device->drawableWidth(), _device->drawableHeight(), 4, error);
    if (!target) return false;
    _device->Render(scene, *target);
    return _device->Capture(path, error);
}

} // namespace engine
