/*
 * Builds a GLSL program from a vertex and a fragment source and owns it until destruction. The
 * constructor compiles both stages, links them and discards the shader objects, so an instance
 * that exists holds a linked program. Each failure path deletes what was created so far, because
 * the destructor does not run when a constructor throws.
 */
#include "ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace flitpost::render {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length may be 0 when there is no log, so at least one character is allocated.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

GLuint CompileShader(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // glCompileShader reports nothing itself, so the status has to be queried. The log must be
    // fetched before the shader is deleted.
    if (compiled != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                                 " shader failed to compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is a bare handle with no owner, so it is released here before the
        // error carries on.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The program keeps what it linked; the shader objects are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // Read first, since deleting the program discards its log.
        const std::string log = ProgramLog(program_);
        glDeleteProgram(program_);
        throw std::runtime_error("Shader program failed to link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

GLint ShaderProgram::UniformLocation(const char* name) const {
    const GLint location = glGetUniformLocation(program_, name);
    // OpenGL answers -1 both for unknown names and for uniforms the linker removed as unused.
    if (location < 0) throw std::runtime_error(std::string("Shader program has no uniform ") + name);
    return location;
}

}  // namespace flitpost::render
