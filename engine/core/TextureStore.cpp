/*
 * Holds textures in main memory behind number ids, in one process-wide store. An id is the slot
 * index plus 1, so 0 means no texture; create() appends and release() empties the slot without
 * removing it, which keeps the other ids valid and means an id is not handed out again. A width of
 * 0 marks a released slot, and get() and findByName() skip it. write() raises version when it
 * copies pixels.
 */
#include "engine/core/TextureStore.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Assert.h"

namespace sl {

TextureStore& TextureStore::instance() {
    static TextureStore store;
    return store;
}

TextureId TextureStore::create(int width, int height, int channels, std::string name) {
    SL_ASSERT(width > 0 && height > 0, "a texture needs a positive size");
    SL_ASSERT(channels == 1 || channels == 4, "textures have 1 or 4 channels");
    TextureData t;
    t.width = width;
    t.height = height;
    t.channels = channels;
    t.pixels.assign(static_cast<size_t>(width) * height * channels, 0);
    t.version = 1;
    t.name = std::move(name);
    textures_.push_back(std::move(t));
    return static_cast<TextureId>(textures_.size());
}

void TextureStore::write(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) {
    TextureData* t = get(id);
    SL_ASSERT(t, "write() needs a texture made with create()");
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(t->width, x + width), y1 = std::min(t->height, y + height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * t->channels;
    for (int row = y0; row < y1; ++row) {
        // Source rows keep the full width even when clipped. Writing 5 columns at x -2 to a
        // texture 10 wide gives x0 0 and x1 3, so the copy starts at source column 2.
        const uint8_t* src = pixels + (static_cast<size_t>(row - y) * width + (x0 - x)) * t->channels;
        uint8_t* dst = t->pixels.data() + (static_cast<size_t>(row) * t->width + x0) * t->channels;
        std::memcpy(dst, src, rowBytes);
    }
    ++t->version;
}

TextureData* TextureStore::get(TextureId id) {
    if (id == 0 || id > textures_.size() || textures_[id - 1].width == 0)
        return nullptr;
    return &textures_[id - 1];
}

const TextureData* TextureStore::get(TextureId id) const {
    return const_cast<TextureStore*>(this)->get(id);
}

TextureId TextureStore::findByName(const std::string& name) const {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].width != 0 && textures_[i].name == name)
            return static_cast<TextureId>(i + 1);
    return 0;
}

void TextureStore::release(TextureId id) {
    if (TextureData* t = get(id)) {
        // From here get() returns null for the id, so a second release does nothing.
        t->width = t->height = 0;
        t->pixels.clear();
        t->pixels.shrink_to_fit();
    }
}

} // namespace sl
