#pragma once
// An offscreen picture to render into: a colour texture and a depth buffer, optionally multisampled
// (resolved into the texture after each render). Screenshots, icon atlases and tests render here.
#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {

class RenderTarget {
public:
    // Needs a current context. Nullptr with `error` set when the driver refuses the buffers.
    static std::unique_ptr<RenderTarget> Create(int width, int height, int samples, std::string& error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }
    // The resolved colour, for drawing this target's picture with an Unlit material.
    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // Internal: the framebuffer to draw into and the one holding the resolved picture.
    unsigned drawFramebuffer() const { return _msaaFbo ? _msaaFbo : _fbo; }
    unsigned resolvedFramebuffer() const { return _fbo; }
    void Resolve() const;

private:
    RenderTarget() = default;
    int _width = 0, _height = 0, _samples = 0;
    unsigned _fbo = 0, _colorTex = 0, _depth = 0;
    unsigned _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    std::uint32_t _generation = 0;
    std::shared_ptr<Texture> _texture;
};

} // namespace engine
