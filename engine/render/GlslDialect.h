#pragma once
// The one place that knows which GLSL dialect the shaders are compiled for. Shader bodies are written in the
// common subset of GLSL 3.30 core and GLSL ES 3.00; only the first lines differ:
//   desktop: "#version 330 core"
//   ES:      "#version 300 es" plus default precisions (ES has none for float in fragment shaders and none for
//            shadow samplers at all).
// Everything else the ES 3.0 subset asks of the GL calls (no glPolygonMode, no GL_QUADS, no glMapBuffer, no base
// instance, sampler arrays indexed by constants only) is kept by the renderer itself.
#include <string>
#include <string_view>

namespace sl::glsl {

enum class Dialect { Desktop330, Es300 };

// Chosen once the context exists (the window tells from GL_VERSION); desktop by default.
void setDialect(Dialect dialect);
Dialect dialect();

// The preamble for a shader stage: version line, precisions, and SL_ES defined as 0 or 1.
std::string preamble(bool fragmentStage);

// preamble() followed by the body.
std::string compose(std::string_view body, bool fragmentStage);

} // namespace sl::glsl
