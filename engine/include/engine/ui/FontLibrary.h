#pragma once
// The UI's font: one font file (a CJK-capable one, so Chinese and Latin come from the same face), shaped with
// HarfBuzz and rasterised with FreeType into the glyph atlas on demand. Loaded on first use. When the file is
// missing or unreadable this is said once in the log and every text draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/GlyphAtlas.h"

namespace sl {

struct ShapedGlyph {
    uint32_t glyph = 0;     // glyph index in the font
    uint32_t cluster = 0;   // byte offset of the first character the glyph stands for
    float advance = 0.0f;   // pixels
    glm::vec2 offset{0.0f}; // pixels, from the pen position
};

struct FontMetrics {
    float ascender = 0.0f;   // pixels above the baseline
    float descender = 0.0f;  // pixels below the baseline (negative)
    float lineHeight = 0.0f; // pixels from one baseline to the next
};

struct AtlasGlyph {
    AtlasSlot slot;          // empty (0 x 0) for blank glyphs such as a space
    glm::vec2 bearing{0.0f}; // pixels from the pen position on the baseline to the bitmap's top-left corner
};

class FontLibrary {
public:
    static FontLibrary& instance();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file to use from now on (drops the loaded font and the atlas contents). Index picks a face within
    // a font collection.
    void setFontFile(std::string path, int faceIndex = 0);
    const std::string& fontFile() const { return path_; }

    // Loads the font on first use; false when it cannot be had (logged once per file).
    bool ready();

    // Shapes bytes [begin, end) of `utf8` at `pixelSize` (left to right); clusters are offsets into `utf8`.
    // Appends to `out`. Nothing when the font is not ready.
    void shape(std::string_view utf8, size_t begin, size_t end, int pixelSize, std::vector<ShapedGlyph>& out);
    FontMetrics metrics(int pixelSize);
    // The glyph in the atlas, rasterised on first use; null when it cannot be rasterised or placed.
    const AtlasGlyph* glyph(int pixelSize, uint32_t glyphIndex);

    GlyphAtlas& atlas() { return atlas_; }

    // Sizes outside this range are held to it, pixels.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

private:
    struct Impl;
    bool load();
    void unload();

    std::string path_;
    int faceIndex_ = 0;
    bool tried_ = false;
    std::unique_ptr<Impl> impl_;
    GlyphAtlas atlas_;
};

} // namespace sl
