#pragma once
// A linked GL program from vertex and fragment bodies (the dialect preamble is added here).
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "engine/core/Result.h"

namespace sl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; the error names the program and quotes the driver's log.
    Result<void> build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }
    // -1 when the uniform is absent or optimised away (setting it is then a no-op in GL).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace sl
