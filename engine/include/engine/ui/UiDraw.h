#pragma once
// What the renderer needs of the UI: the quads of every visible canvas, back to front, for a screen size.
#include <vector>

#include "engine/render/ImmediateLayer.h"

namespace sl {

class Runtime;

// Lays out the canvases of the running scenes for a screen of width x height pixels and appends their quads
// (images, text glyphs from the glyph atlas in the TextureStore) in drawing order.
void collectUiQuads(Runtime& runtime, int screenWidth, int screenHeight, std::vector<Quad>& out);

} // namespace sl
