#pragma once
// A single-channel texture in the TextureStore that holds rasterised glyphs, packed in shelves (rows of
// glyphs of similar height) and filled on demand. When it is full it doubles its side up to a limit, and past
// that it starts again empty; either way its generation changes, so cached text layouts know their
// texture coordinates are stale and lay out again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TextureStore.h"

namespace sl {

struct AtlasSlot {
    int x = 0, y = 0;          // texels, bottom-left of the glyph's box
    int width = 0, height = 0; // texels
};

class GlyphAtlas {
public:
    // `side` and `maxSide` in texels; the texture is square.
    explicit GlyphAtlas(int side = 1024, int maxSide = 4096, std::string name = "ui/glyph-atlas");
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Places a width x height coverage bitmap whose rows run top-down (as rasterisers write them).
    // False when it cannot fit even in an empty atlas. When it returns true the generation may have changed
    // (the atlas grew or was emptied to make room).
    bool add(int width, int height, const uint8_t* topDownRows, int pitch, AtlasSlot& out);

    TextureId texture() const { return texture_; }
    int side() const { return side_; }
    // Changes whenever earlier slots became invalid.
    uint64_t generation() const { return generation_; }
    // Drops every glyph (keeps the texture).
    void clear();

private:
    struct Shelf {
        int y, height, nextX;
    };
    bool place(int width, int height, AtlasSlot& out);
    void recreate(int side);

    std::string name_;
    int side_;
    int maxSide_;
    TextureId texture_ = 0;
    uint64_t generation_ = 1;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::vector<uint8_t> scratch_; // bottom-up copy of a glyph
};

} // namespace sl
