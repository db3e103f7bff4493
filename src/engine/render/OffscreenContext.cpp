/*
 * Brings up SDL video, a hidden window and a GL context in that order, and returns an object
 * owning the last two. Each failing step fills `error`, undoes the window and context made so far
 * and returns null, so a caller never gets a half-built object. The destructor takes the pair down
 * in reverse; the video subsystem stays up.
 */
#include "engine/render/OffscreenContext.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/render/GL.h"
#include "engine/render/GLContextAttributes.h"

namespace engine {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Tests must never open a window on someone's desktop.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("OffscreenContext:: no video driver: ") + SDL_GetError();
            return nullptr;
        }
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SetGLContextAttributes(0);
    SDL_Window* w = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        error = std::string("OffscreenContext:: no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        error = std::string("OffscreenContext:: no GL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    // The new context is already current, which this query needs; it gives major times ten plus
    // minor, so 3.3 reads 33.
    if (epoxy_gl_version() < 33) {
        error =
            "OffscreenContext:: the driver offers GL " + std::to_string(epoxy_gl_version()) + ", 33 needed";
        SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> o(new OffscreenContext());
    o->_window = w;
    o->_context = c;
    o->_width = width;
    o->_height = height;
    return o;
}

OffscreenContext::~OffscreenContext() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
}

void OffscreenContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
}

} // namespace engine
