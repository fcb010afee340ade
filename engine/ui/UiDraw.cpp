#include "engine/ui/UiDraw.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFrame.h"

namespace sl {

void collectUiQuads(Runtime& runtime, int screenWidth, int screenHeight, std::vector<Quad>& out) {
    static UiFrame frame; // storage kept from frame to frame
    const size_t start = out.size();
    // Texts may fill the glyph atlas until it grows or empties; the uvs of texts placed before that are then
    // stale, so the pass runs once more (everything fits in the fresh atlas, or the atlas has hit its limit).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = FontLibrary::instance().atlas().generation();
        out.resize(start);
        frame.build(runtime, screenWidth, screenHeight);
        for (const UiFrameItem& item : frame.items())
            item.graphic->appendQuads(out, item.canvas->currentScale());
        if (FontLibrary::instance().atlas().generation() == generation)
            break;
    }
}

} // namespace sl
