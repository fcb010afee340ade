/*
 * Puts the version lines of the current GLSL dialect in front of shader bodies. The dialect is one
 * global setting, so it must be set before the first shader is composed.
 */
#include "GlslDialect.h"

namespace sl::glsl {

namespace {
Dialect currentDialect = Dialect::Desktop330;
}

void setDialect(Dialect d) { currentDialect = d; }
Dialect dialect() { return currentDialect; }

std::string preamble(bool fragmentStage) {
    if (currentDialect == Dialect::Es300) {
        std::string s = "#version 300 es\n#define SL_ES 1\n";
        s += "precision highp float;\nprecision highp int;\n";
        if (fragmentStage)
            s += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
        return s;
    }
    return "#version 330 core\n#define SL_ES 0\n";
}

std::string compose(std::string_view body, bool fragmentStage) {
    std::string s = preamble(fragmentStage);
    // Restarts the numbering, so line numbers in driver errors refer to the body, not to the
    // preamble.
    s += "#line 1\n";
    s += body;
    return s;
}

} // namespace sl::glsl
