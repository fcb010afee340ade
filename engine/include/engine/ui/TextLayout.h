#pragma once
// Text layout: shapes a UTF-8 string with the UI font, breaks it into lines that fit a box and places the
// glyphs of each line by the alignment. Lines break at explicit line feeds, and when wrapping, at spaces
// between Latin words and between any two CJK characters (never before closing or after opening
// punctuation); a word wider than the box is cut between characters.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/TextureStore.h"

namespace sl {

// Where the lines sit in the box: vertical first (upper, middle, lower), then horizontal.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutParams {
    int pixelSize = 14;  // font size, pixels (held to 1 ... 256)
    glm::vec2 box{0.0f}; // width and height of the box, pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at the box width; off: only at line feeds
    float lineSpacing = 1.0f; // factor on the font's line height
};

// One glyph to draw, in pixels of the box frame: origin at the box's bottom-left corner, y up.
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 uv{0.0f}; // u0, v0 (at min), u1, v1 (at max) in the atlas
};

struct TextLine {
    uint32_t begin = 0, end = 0; // bytes of the string on the line, trailing spaces left out
    float width = 0.0f;          // pixels, trailing spaces left out
    float baseline = 0.0f;       // y of the baseline in the box frame, pixels
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    TextureId atlas = 0;          // texture the uvs point into
    uint64_t atlasGeneration = 0; // the atlas contents they are valid for
    float lineHeight = 0.0f;      // pixels
    glm::vec2 extent{0.0f};       // widest line, and the height of all lines, pixels

    void clear();
};

// Lays `utf8` out into `out` (cleared first; its storage is reused). False when there is no font: `out` is
// then empty and the text draws nothing.
bool layoutText(std::string_view utf8, const TextLayoutParams& params, TextLayout& out);

// True for the characters between which a line may break without a space: CJK ideographs, kana, hangul,
// full-width forms and CJK punctuation.
bool isCjkCodepoint(uint32_t c);

} // namespace sl
