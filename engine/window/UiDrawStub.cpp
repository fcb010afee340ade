// Stands in for the UI module's canvas drawing in builds without it: no canvases, no quads.
#include "engine/ui/UiDraw.h"

namespace sl {
void collectUiQuads(Runtime&, int, int, std::vector<Quad>&) {}
} // namespace sl
