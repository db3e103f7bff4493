#pragma once
// Internal to the engine's GL users: one GLSL program from a vertex and a fragment source.
#include <string>
#include <string_view>

#include "engine/render/GL.h"

namespace engine::gl {

// Needs a current context. 0 with `error` set ("<owner>:: ..." and the driver's log) when a stage does
// not compile or the program does not link.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner,
                   std::string& error);

} // namespace engine::gl
