#pragma once
// A linked GLSL program; compile and link errors become exceptions carrying the driver's log.

#include "GlApi.h"

namespace flitpost::render {

class ShaderProgram {
public:
    // Needs a current OpenGL context. Throws std::runtime_error with the info log on failure.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint Id() const { return program_; }
    // Throws std::runtime_error if the program has no active uniform of that name, which
    // catches a renamed uniform at start-up instead of drawing garbage.
    GLint UniformLocation(const char* name) const;

private:
    GLuint program_ = 0;
};

}  // namespace flitpost::render
