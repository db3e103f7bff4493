/*
 * Allocates the GL objects behind an offscreen picture, resolves multisampled colour into its
 * texture, and frees them. Creation builds a single-sampled framebuffer around the texture and,
 * when samples are asked for, a second one of renderbuffers that takes the drawing instead.
 * Resolve must then run after drawing and before the texture is read, or the texture lacks the new
 * picture.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/GL.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, int samples, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "RenderTarget:: size must be positive";
        return nullptr;
    }
    // Owned from here on, so a failed return below runs the destructor, which frees whatever was
    // generated.
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->_width = width;
    t->_height = height;
    t->_generation = gl::ContextGeneration();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A count of 1 or less means no multisampling and is stored as 0; larger ones are capped by
    // the driver: 8 with a limit of 4 gives 4.
    t->_samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;

    glGenTextures(1, &t->_colorTex);
    glBindTexture(GL_TEXTURE_2D, t->_colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level only, and GL's default minifying filter expects mipmaps, without
    // which it would count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t->_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t->_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t->_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->_colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->_depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && t->_samples > 0) {
        glGenRenderbuffers(1, &t->_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t->_msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->_samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &t->_msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->_msaaDepth);
        // Sample counts of colour and depth must match, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->_samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &t->_msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->_msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t->_msaaDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        error = "RenderTarget:: framebuffer incomplete";
        return nullptr;
    }
    t->_texture = Texture::Wrap(t->_colorTex, width, height);
    return t;
}

RenderTarget::~RenderTarget() {
    // GL names mean something only in the context that made them; after a change of generation the
    // same numbers could belong to other objects, so nothing is deleted.
    if (_generation != gl::ContextGeneration() || !gl::DeviceAlive()) return;
    glDeleteFramebuffers(1, &_fbo);
    glDeleteTextures(1, &_colorTex);
    glDeleteRenderbuffers(1, &_depth);
    if (_msaaFbo) {
        glDeleteFramebuffers(1, &_msaaFbo);
        glDeleteRenderbuffers(1, &_msaaColor);
        glDeleteRenderbuffers(1, &_msaaDepth);
    }
}

void RenderTarget::Resolve() const {
    if (!_msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // A multisample resolve needs equal source and destination sizes. Only colour is copied, so
    // the depth in _fbo doesn't receive the drawn depth.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the window's framebuffer bound, not the one bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
