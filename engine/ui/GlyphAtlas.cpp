/*
 * Packs glyph bitmaps into one square texture, in horizontal shelves stacked along y. When a glyph
 * finds no room, the atlas doubles its side up to a limit, and at the limit starts again empty.
 * Either way all earlier slots are lost and the generation rises, so holders of slots or uvs must
 * compare generations before using them.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace sl {

namespace {
constexpr int kPadding = 1; // empty texels around each glyph so linear filtering does not bleed
}

GlyphAtlas::GlyphAtlas(int side, int maxSide, std::string name)
    : name_(std::move(name)), side_(side), maxSide_(std::max(side, maxSide)) {
    recreate(side_);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_)
        TextureStore::instance().release(texture_);
}

void GlyphAtlas::recreate(int side) {
    if (texture_)
        TextureStore::instance().release(texture_);
    side_ = side;
    texture_ = TextureStore::instance().create(side_, side_, 1, name_);
    shelves_.clear();
    nextShelfY_ = 0;
    ++generation_;
}

// Keeps the texture and its size and zeroes the pixels; only if the store no longer has the
// texture is a new one created.
void GlyphAtlas::clear() {
    if (TextureData* t = TextureStore::instance().get(texture_)) {
        std::fill(t->pixels.begin(), t->pixels.end(), uint8_t{0});
        ++t->version;
    } else {
        recreate(side_);
        return;
    }
    shelves_.clear();
    nextShelfY_ = 0;
    ++generation_;
}

bool GlyphAtlas::place(int width, int height, AtlasSlot& out) {
    const int w = width + kPadding, h = height + kPadding;
    // The first shelf that is tall enough, but not wastefully so, and has room left.
    for (Shelf& s : shelves_) {
        // A shelf of height 20 takes padded heights from 15 to 20; shorter glyphs look further, so
        // they do not waste a tall shelf.
        if (h <= s.height && h * 4 >= s.height * 3 && s.nextX + w <= side_) {
            out = {s.nextX, s.y, width, height};
            s.nextX += w;
            return true;
        }
    }
    if (nextShelfY_ + h > side_ || w > side_)
        return false;
    shelves_.push_back({nextShelfY_, h, w});
    out = {0, nextShelfY_, width, height};
    nextShelfY_ += h;
    return true;
}

bool GlyphAtlas::add(int width, int height, const uint8_t* topDownRows, int pitch, AtlasSlot& out) {
    // Blank glyphs succeed with an empty slot and use no space.
    if (width <= 0 || height <= 0) {
        out = {};
        return true;
    }
    // Checked before placing, so a glyph that could never fit does not cost the atlas its
    // contents.
    if (width + kPadding > maxSide_ || height + kPadding > maxSide_)
        return false;
    if (!place(width, height, out)) {
        if (side_ < maxSide_) {
            SL_LOG_INFO("ui", "glyph atlas full at " << side_ << " texels; growing to " << side_ * 2);
            recreate(std::min(maxSide_, side_ * 2));
        } else {
            SL_LOG_WARN("ui", "glyph atlas full at " << side_ << " texels; starting it again empty");
            clear();
        }
        if (!place(width, height, out))
            return false;
    }
    // Rows are packed without pitch gaps and turned over: the last source row is written first, at
    // the lowest y.
    scratch_.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(scratch_.data() + static_cast<size_t>(row) * width,
                    topDownRows + static_cast<ptrdiff_t>(height - 1 - row) * pitch,
                    static_cast<size_t>(width));
    TextureStore::instance().write(texture_, out.x, out.y, width, height, scratch_.data());
    return true;
}

} // namespace sl
