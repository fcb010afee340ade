/*
 * Reads image files into the TextureStore and writes screenshots as PNG. loadTexture asks the
 * store for the name first, and otherwise builds a path and passes it through loadPngFile to
 * decodePng. Failures come back as error results that name the picture.
 */
#include "engine/render/TextureFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "RenderAssets.h"

namespace sl {

namespace {
std::string textureRoot;
}

// Affects later file loads only; names already in the store are still found there. An empty root
// falls back to renderAssetRoot.
void setTextureRoot(std::string dir) { textureRoot = std::move(dir); }

Result<TextureId> decodePng(const uint8_t* bytes, size_t size, const std::string& name) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT32_MAX))
        return makeError("picture '" + name + "' is too large to read");
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file holds, which the row size below
    // relies on.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels)
        return makeError("picture '" + name + "' is not a readable image (" + stbi_failure_reason() + ")");
    TextureStore& store = TextureStore::instance();
    const TextureId id = store.create(w, h, 4, name);
    TextureData* t = store.get(id);
    // Files store the top row first; the store keeps rows bottom-up as GL reads them.
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file rows 0, 1, 2 land in store rows 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(t->pixels.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    t->repeat = true;
    // The new version is what makes TextureCache upload the pixels.
    ++t->version;
    return id;
}

Result<TextureId> loadPngFile(const std::string& filePath, const std::string& name) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
        return makeError("picture '" + name + "': no file at " + filePath);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = decodePng(bytes.data(), bytes.size(), name);
    if (!r)
        return makeError(r.error() + " in " + filePath);
    return r;
}

Result<TextureId> loadTexture(std::string_view resourcePath) {
    const std::string name(resourcePath);
    // The name is matched as given, so "a" and "a.png" are two store entries although both read
    // a.png.
    if (const TextureId id = TextureStore::instance().findByName(name))
        return id;
    if (name.empty())
        return makeError("a picture was asked for with an empty resource path");
    const bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string root = textureRoot.empty() ? renderAssetRoot() : textureRoot;
    return loadPngFile(root + "/" + name + (hasExtension ? "" : ".png"), name);
}

Result<void> writePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgb) {
    // Widening the first factor makes the whole product size_t; 640 × 480 needs 921600 bytes.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3)
        return makeError("screenshot " + filePath + ": no pixels to write");
    if (!stbi_write_png(filePath.c_str(), width, height, 3, rgb.data(), width * 3))
        return makeError("screenshot " + filePath + ": the file cannot be written");
    return {};
}

} // namespace sl
