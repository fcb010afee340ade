#pragma once
// A string drawn in the object's rectangle with the UI font: size, colour, alignment (nine anchors), word
// wrap at the rectangle's width and explicit line feeds. The layout is kept until something it depends on
// changes (the string, the size, the rectangle, the canvas scale, the glyph atlas).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace sl {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; } // labels let the pointer through to the button under them

    std::string text;  // UTF-8; "\n" breaks the line
    int fontSize = 14; // rect units (pixels at canvas scale 1)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at the rectangle's width
    float lineSpacing = 1.0f; // factor on the font's line height
    // A drop shadow drawn under the glyphs (titles and labels on bright buttons); alpha 0 draws none.
    glm::vec4 shadowColor{0.0f};    // RGBA 0 ... 1
    glm::vec2 shadowOffset{2.0f, -2.0f}; // rect units, +y up

    // The layout for a canvas scale (pixels per rect unit), in raster pixels of the rectangle's frame
    // (origin at its bottom-left corner; rasterScale() raster pixels per rect unit). Rebuilt only when an
    // input changed.
    const TextLayout& layout(float canvasScale);
    // Raster pixels per rect unit: the canvas scale, less for texts too large to rasterise at screen size.
    float rasterScale(float canvasScale) const;

    void appendQuads(std::vector<Quad>& out, float canvasScale) override;

private:
    TextLayout layout_;
    std::string laidText_;
    TextLayoutParams laidParams_;
    uint64_t laidGeneration_ = 0;
    bool laidOk_ = false;
    bool hasLayout_ = false;
};

} // namespace sl
