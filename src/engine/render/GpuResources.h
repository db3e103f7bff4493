#pragma once
// Internal to the render module: GL objects behind the public types.
#include <cstdint>

#include "engine/render/GL.h"

namespace engine {
class Mesh;
}

namespace engine::gl {

struct MeshGpu {
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint vertexArray = 0; // mesh attributes only; instance attributes constant
    std::uint32_t generation = 0;
    std::uint32_t version = 0; // the mesh version uploaded
    GLsizei indexCount = 0;
    ~MeshGpu();
    // Uploads when the mesh changed or the context is new; false for an empty mesh.
    static bool Ensure(const Mesh& mesh);
    // Points the mesh attributes and indices of the bound vertex array at this mesh's buffers.
    void BindMeshAttribs() const;
};

} // namespace engine::gl
