/*
 * Compiles a vertex and a fragment shader and links them into a program the caller then owns,
 * passing the driver's log back through the error text on failure.
 */
#include "engine/render/ShaderProgram.h"

namespace engine::gl {

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner,
                   std::string& error) {
    auto fail = [&](const char* what, const char* log) {
        error = std::string(owner) + ":: " + what + ": " + log;
        return GLuint{0};
    };
    GLuint stages[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char* sources[2] = {vertexSource, fragmentSource};
    char log[2048] = {};
    GLuint program = 0;
    bool compiled = true;
    // Stops at the first stage that fails, so the log keeps that stage's message: a broken vertex
    // shader means the fragment source is never compiled.
    for (int k = 0; k < 2 && compiled; ++k) {
        glShaderSource(stages[k], 1, &sources[k], nullptr);
        glCompileShader(stages[k]);
        GLint ok = 0;
        glGetShaderiv(stages[k], GL_COMPILE_STATUS, &ok);
        if (!ok) {
            glGetShaderInfoLog(stages[k], sizeof log, nullptr, log);
            compiled = false;
        }
    }
    if (compiled) {
        program = glCreateProgram();
        for (GLuint s : stages) glAttachShader(program, s);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on success and failure alike. Shaders attached to a linked program are only marked for
    // deletion and go when the program does.
    for (GLuint s : stages) glDeleteShader(s);
    if (!compiled) return fail("shader compile failed", log);
    if (!program) return fail("program link failed", log);
    return program;
}

} // namespace engine::gl
