#pragma once
// Internal to the UI module: a canvas's vertex buffer and vertex array on the GPU.
#include <cstddef>
#include <cstdint>

#include "engine/render/GL.h"

namespace engine::ui {

struct CanvasGpu {
    GLuint vertexBuffer = 0;
    GLuint vertexArray = 0;
    GLuint indexBuffer = 0; // the renderer's shared quad indices, as last bound to the vertex array
    std::uint32_t generation = 0;
    std::size_t capacity = 0;     // vertices the buffer holds
    std::uint32_t uploaded = ~0u; // the mesh version in the buffer
    CanvasGpu() = default;
    CanvasGpu(const CanvasGpu&) = delete;
    CanvasGpu& operator=(const CanvasGpu&) = delete;
    ~CanvasGpu() {
        gl::DeferDeleteBuffer(vertexBuffer, generation);
        gl::DeferDeleteVertexArray(vertexArray, generation);
    }
};

} // namespace engine::ui
