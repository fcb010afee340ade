#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/FontLibrary.h"

namespace sl {

namespace {
bool sameParams(const TextLayoutParams& a, const TextLayoutParams& b) {
    return a.pixelSize == b.pixelSize && a.box == b.box && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing;
}
} // namespace

float Text::rasterScale(float canvasScale) const {
    // Glyphs are rasterised at the size they cover on screen for the canvas, so they stay sharp at any
    // screen size; the element's own scale and turn then only move the quads. Beyond the rasteriser's
    // largest size they are rasterised at that size and the quads scaled up.
    const float screenSize = static_cast<float>(fontSize) * canvasScale;
    const float largest = static_cast<float>(FontLibrary::kMaxPixelSize);
    return screenSize > largest ? canvasScale * largest / screenSize : canvasScale;
}

const TextLayout& Text::layout(float canvasScale) {
    const float r = rasterScale(canvasScale);
    TextLayoutParams p;
    p.pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * r));
    p.box = placement().rect.size() * r;
    p.alignment = alignment;
    p.wrap = wrap;
    p.lineSpacing = lineSpacing;
    const uint64_t generation = FontLibrary::instance().atlas().generation();
    if (!hasLayout_ || generation != laidGeneration_ || !sameParams(p, laidParams_) || text != laidText_) {
        laidOk_ = layoutText(text, p, layout_);
        laidText_ = text;
        laidParams_ = p;
        laidGeneration_ = FontLibrary::instance().atlas().generation();
        hasLayout_ = true;
    }
    return layout_;
}

void Text::appendQuads(std::vector<Quad>& out, float canvasScale) {
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f || text.empty() || canvasScale <= 0.0f)
        return;
    const TextLayout& l = layout(canvasScale);
    if (!laidOk_)
        return;
    const UiRect& r = placement().rect;
    const float toUnits = 1.0f / rasterScale(canvasScale);
    if (shadowColor.a > 0.0f) {
        const glm::vec4 sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
        for (const GlyphQuad& g : l.glyphs) {
            const UiRect local{r.min + g.min * toUnits + shadowOffset, r.min + g.max * toUnits + shadowOffset};
            out.push_back(placeQuad(local, g.uv, sc, l.atlas));
        }
    }
    for (const GlyphQuad& g : l.glyphs) {
        const UiRect local{r.min + g.min * toUnits, r.min + g.max * toUnits};
        out.push_back(placeQuad(local, g.uv, c, l.atlas));
    }
}

} // namespace sl
