#pragma once
// Pictures in memory, by id, for everything that makes pixels without a GPU (the glyph atlas, loaded images,
// generated patterns). The renderer uploads a texture when its version changes; headless runs never upload.
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

using TextureId = uint32_t; // 0 means plain white

struct TextureData {
    int width = 0, height = 0;
    int channels = 4;               // 1 (alpha/coverage) or 4 (RGBA), 8 bits each
    std::vector<uint8_t> pixels;    // rows bottom-up, tightly packed
    uint64_t version = 0;           // bumped on every change
    bool linearFilter = true;
    bool repeat = false;
    std::string name;               // for logs and the resource lookup
};

class TextureStore {
public:
    static TextureStore& instance();

    TextureId create(int width, int height, int channels, std::string name = {});
    // Writes a rectangle of pixels (same channel count as the texture); out-of-range rectangles are clipped.
    void write(TextureId id, int x, int y, int width, int height, const uint8_t* pixels);
    TextureData* get(TextureId id);
    const TextureData* get(TextureId id) const;
    TextureId findByName(const std::string& name) const; // 0 when absent
    void release(TextureId id);
    size_t size() const { return textures_.size(); }

private:
    std::vector<TextureData> textures_; // index = id - 1; a released slot has width 0
};

} // namespace sl
