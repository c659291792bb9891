/*
 * Builds one GL program from two sources: each stage is compiled on its own, and the shader
 * objects are needed only until the link.
 */
#include "engine/gl/GlProgram.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Log.h"

namespace ember {

namespace {

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // Zero-filled, so the message is an empty string if the driver writes nothing; longer logs are
    // cut to 511 characters.
    char message[512] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    logFormat("ember: %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

uint32_t linkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so one call reports errors in both; a stage that
    // did compile is deleted here.
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect at the next link, so they must precede it; afterwards the linker's own
    // locations would stay in force.
    for (const auto& [location, name] : attributes) glBindAttribLocation(program, location, name);
    glLinkProgram(program);
    glDeleteShader(vs);  // flagged; freed with the program
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char message[512] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    logFormat("ember: GL program does not link: %s", message);
    glDeleteProgram(program);
    return 0;
}

}  // namespace ember
