#pragma once
// Internal to the render module: the GL loader and the attribute slots every program shares.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::gl {

// Vertex attribute slots, fixed for every program so one VAO layout serves them all.
enum Attrib : GLuint {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kInstanceRow0 = 4, // rows of the instance's 3x4 affine matrix
    kInstanceRow1 = 5,
    kInstanceRow2 = 6,
    kInstanceColor = 7,
};

struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

// One instance as the GPU reads it: a 3x4 affine matrix by rows and an RGBA8 colour.
struct PackedInstance {
    float rows[3][4];
    std::uint8_t color[4];
};
static_assert(sizeof(PackedInstance) == 52);

// Bumped whenever a device is created or destroyed: GL names made under an older generation belong
// to a dead context and must not be deleted through the current one.
std::uint32_t ContextGeneration();
void BumpContextGeneration();
bool DeviceAlive();
void SetDeviceAlive(bool alive);

// Buffers and vertex arrays are deleted on the render thread at the next frame, never from a
// destructor that may run with no context current.
void DeferDeleteBuffer(GLuint name, std::uint32_t generation);
void DeferDeleteVertexArray(GLuint name, std::uint32_t generation);
void DeferDeleteTexture(GLuint name, std::uint32_t generation);
void FlushDeferredDeletes();

// Points the instance attributes at `buffer` (divisor 1); with buffer 0 they are left disabled and
// read the constant identity/white set by SetConstantInstanceAttribs.
void BindInstanceAttribs(GLuint buffer);
void SetConstantInstanceAttribs();

// Under the leak checker, keeps the loaded GL driver modules mapped until exit. Mesa unloads its
// driver at exit, orphaning the driver's own globals, which the checker would then report as leaks.
void PinDriverForLeakChecks();

} // namespace engine::gl
