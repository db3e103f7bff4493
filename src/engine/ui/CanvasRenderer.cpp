/*
 * Draws a canvas by walking its mesh's batches in order, issuing one indexed draw for each batch
 * of quads and handing model batches to the render device. Before that, Draw brings the canvas's
 * GPU objects up to date: it makes them if the context is new, grows the shared index buffer and
 * uploads vertices when the mesh version has moved on. SetCanvasState sets up blending, depth and
 * the program, and runs again after each model because drawing one changes that state. The context
 * generation tells whether stored GL names still mean anything.
 */
#include "engine/ui/CanvasRenderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGpu.h"
#include "engine/ui/UIShaders.h"

namespace engine {

std::unique_ptr<CanvasRenderer> CanvasRenderer::Create(std::string& error) {
    // epoxy_gl_version gives ten times the major version plus the minor, so 33 is GL 3.3.
    if (epoxy_gl_version() < 33) {
        error = "CanvasRenderer:: GL 3.3 core is needed; the context offers " +
                std::to_string(epoxy_gl_version());
        return nullptr;
    }
    GLuint program =
        gl::LinkProgram(ui::shaders::kCanvasVertex, ui::shaders::kCanvasFragment, "CanvasRenderer", error);
    if (!program) return nullptr;
    std::unique_ptr<CanvasRenderer> r(new CanvasRenderer());
    r->_program = program;
    r->_generation = gl::ContextGeneration();
    r->_halfSize = glGetUniformLocation(program, "u_HalfSize");
    glUseProgram(program);
    // The samplers are tied to texture units once, here: fonts to unit 0 and sprites to unit 1,
    // matching the Bind calls in Draw.
    glUniform1i(glGetUniformLocation(program, "u_Font"), 0);
    glUniform1i(glGetUniformLocation(program, "u_Sprite"), 1);
    glGenBuffers(1, &r->_indexBuffer);
    return r;
}

CanvasRenderer::~CanvasRenderer() {
    // Names of a context that has gone are not ours to delete.
    if (_generation != gl::ContextGeneration()) return;
    if (_program) glDeleteProgram(_program);
    gl::DeferDeleteBuffer(_indexBuffer, _generation);
}

void CanvasRenderer::EnsureIndices(std::size_t quads) {
    // Called with a canvas's vertex array bound, which keeps this buffer as its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // The indices are the same for every canvas, so the buffer only grows. Asking for 2000 quads
    // makes room for 3000, and asking for 100 makes room for 1024. The bind above runs even when
    // nothing grows, since this vertex array may not have the buffer yet.
    if (quads <= _indexQuads) return;
    std::size_t n = std::max<std::size_t>(quads + quads / 2, 1024);
    std::vector<std::uint32_t> indices(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        auto base = static_cast<std::uint32_t>(q * 4);
        // Two triangles that share the diagonal from corner 0 to corner 2; quad 2 gives 8, 9, 10
        // and 8, 10, 11.
        const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _indexQuads = n;
}

namespace {
// Records into the bound vertex array, reading from the bound GL_ARRAY_BUFFER, so both must be
// bound first. The slots must match the attribute locations of the canvas vertex shader, and a
// change to UIVertex has to be carried over here.
void BindVertexLayout() {
    const GLsizei stride = sizeof(UIVertex);
    auto attrib = [stride](GLuint slot, GLint count, GLenum type, GLboolean normalised, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, count, type, normalised, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, u));
    // Normalised, so the shader sees bytes 0 to 255 as 0 to 1.
    attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UIVertex, rgba));
    attrib(3, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, shape));
    attrib(4, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, extra));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, aux));
    attrib(6, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, clip));
}
} // namespace

void CanvasRenderer::SetCanvasState(Canvas& canvas, int screenWidth, int screenHeight) {
    glBindVertexArray(canvas.gpu().vertexArray);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage builds up properly in an offscreen
    // target: alpha 0.5 over an empty pixel leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    Vector2 half = canvas.size() * 0.5f;
    glUniform2f(_halfSize, half.x, half.y);
}

void CanvasRenderer::DrawModel(Canvas& canvas, int model, RenderDevice& device, bool& depthCleared) {
    const Canvas::Model& m = canvas.models()[static_cast<std::size_t>(model)];
    _renderers.clear();
    _walk.clear();
    _walk.push_back(m.root);
    while (!_walk.empty()) {
        Transform* t = _walk.back();
        _walk.pop_back();
        GameObject& go = t->gameObject();
        // Skipping an inactive object also skips everything below it, as its children are never
        // pushed.
        if (!go.activeSelf()) continue;
        if (auto* r = go.GetComponent<MeshRenderer>(); r && r->enabled()) _renderers.push_back(r);
        for (Transform* child : t->children()) _walk.push_back(child);
    }
    // Returning before the clear leaves depth untouched for a model with nothing to draw.
    if (_renderers.empty()) return;
    if (!depthCleared) {
        // The canvas's own depth: the world's picture below is not in front of its models.
        glDepthMask(GL_TRUE);
        // glClear obeys both the depth mask and the scissor, so the mask goes on first and this
        // model's scissor is set only afterwards; the clear then covers the whole framebuffer for
        // later models too.
        glClear(GL_DEPTH_BUFFER_BIT);
        depthCleared = true;
    }
    const Canvas::Node& parent = canvas.nodes()[static_cast<std::size_t>(m.parent)];
    if (parent.clipped) {
        Vector2 lo = canvas.CanvasToScreen(parent.clip.min()), hi = canvas.CanvasToScreen(parent.clip.max());
        glEnable(GL_SCISSOR_TEST);
        // Rounded outwards so that partly covered pixels stay in: a clip from x 10.4 to 20.2
        // starts at 10 and is 11 wide. The clamp keeps an inverted clip from giving a negative
        // size, which GL rejects.
        glScissor(static_cast<GLint>(std::floor(lo.x)), static_cast<GLint>(std::floor(lo.y)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(hi.x) - std::floor(lo.x))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(hi.y) - std::floor(lo.y))));
    }
    glDisable(GL_BLEND);
    device.DrawRenderers(_renderers, canvas.modelView(), canvas.modelProjection());
    _stats.models += static_cast<int>(_renderers.size());
}

void CanvasRenderer::Draw(Canvas& canvas, int screenWidth, int screenHeight, RenderDevice* models) {
    canvas.SetScreenSize(screenWidth, screenHeight);
    const CanvasMesh& mesh = canvas.mesh();
    ++_stats.canvases;
    if (mesh.batches.empty()) return;

    ui::CanvasGpu& gpu = canvas.gpu();
    if (gpu.generation != gl::ContextGeneration()) {
        // The old names belonged to another context, so they are forgotten, not deleted; zero
        // capacity and the reset version force a fresh allocation and upload.
        gpu.vertexBuffer = gpu.vertexArray = gpu.indexBuffer = 0;
        gpu.capacity = 0;
        gpu.uploaded = ~0u;
        gpu.generation = gl::ContextGeneration();
    }
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        BindVertexLayout();
    }
    glBindVertexArray(gpu.vertexArray);
    // The vertex array must be bound by now, because the index buffer binding is part of its
    // state.
    EnsureIndices(mesh.quadCount());
    if (gpu.uploaded != mesh.version && !mesh.vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        std::size_t n = mesh.vertices.size();
        if (n > gpu.capacity) {
            // Half as much again is reserved, so a slowly growing mesh does not reallocate at each
            // rebuild: 1000 vertices reserve 1500.
            gpu.capacity = std::max<std::size_t>(n + n / 2, 1024);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.capacity * sizeof(UIVertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(UIVertex)),
                        mesh.vertices.data());
        gpu.uploaded = mesh.version;
        ++_stats.uploads;
    }

    SetCanvasState(canvas, screenWidth, screenHeight);
    bool depthCleared = false;
    for (const CanvasMesh::Batch& b : mesh.batches) {
        if (b.model >= 0) {
            if (!models) continue;
            DrawModel(canvas, b.model, *models, depthCleared);
            // Also turns off the scissor a clipped model leaves on, which would otherwise cut the
            // quads that follow.
            SetCanvasState(canvas, screenWidth, screenHeight);
            continue;
        }
        if (b.quadCount == 0) continue;
        if (b.font) b.font->atlas()->Bind(0);
        if (b.sprite) b.sprite->Bind(1);
        // The last argument is a byte offset into the index buffer: a batch starting at quad 10
        // skips 60 indices, or 240 bytes.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
        _stats.quads += static_cast<int>(b.quadCount);
    }
    // Unbound so that later index buffer binds elsewhere cannot alter this canvas's vertex array.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void CanvasRenderer::DrawAll(Scene& scene, int screenWidth, int screenHeight, RenderDevice* models) {
    ResetStats();
    for (Canvas* c : Canvas::CanvasesOf(scene)) Draw(*c, screenWidth, screenHeight, models);
}

void CanvasRenderer::DrawAll(Scene& scene, RenderTarget& target, RenderDevice* models) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.drawFramebuffer());
    DrawAll(scene, target.width(), target.height(), models);
    // Comes after the last canvas, so the resolved picture holds them all.
    target.Resolve();
}

} // namespace engine
