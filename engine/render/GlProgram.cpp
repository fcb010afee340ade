/*
 * Compiles two shader bodies, with the dialect's preamble added, and links them into one GL
 * program owned by the object. Failures come back as errors carrying the driver's log. Building,
 * using and destroying all need the GL context to be current.
 */
#include "GlProgram.h"

#include <vector>

#include "GlslDialect.h"

namespace sl {

namespace {

// On success the caller owns the shader and must delete it; on failure it is already deleted here.
Result<GLuint> compile(GLenum stage, std::string_view name, std::string_view body) {
    const std::string source = glsl::compose(body, stage == GL_FRAGMENT_SHADER);
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the buffer non-empty and zero-terminated even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return makeError("shader '" + std::string(name) + "' (" +
                         (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_)
        glDeleteProgram(program_);
}

Result<void> GlProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    auto vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    if (!vs)
        return makeError(vs.error());
    auto fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    if (!fs) {
        glDeleteShader(*vs);
        return makeError(fs.error());
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader objects; GL frees them once nothing has them
    // attached.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        return makeError("shader '" + std::string(name) + "' does not link: " + log.data());
    }
    // The old program is replaced only after a successful link, so a failed rebuild leaves the
    // previous one usable.
    if (program_)
        glDeleteProgram(program_);
    program_ = program;
    return {};
}

} // namespace sl
