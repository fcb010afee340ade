#pragma once
// Pictures from PNG files into the TextureStore, and screenshots out to PNG files.
//
// Resource paths name pictures without the extension, relative to the asset directory: "My/Textrues/arrow" is
// read from <assets>/My/Textrues/arrow.png. A path that already ends in ".png" is taken as it is. A loaded picture
// is kept in the store under its resource path, so loading it again costs a lookup.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/TextureStore.h"

namespace sl {

// Decodes PNG bytes (any channel count; stored as RGBA, rows bottom-up) into a new store texture named `name`.
Result<TextureId> decodePng(const uint8_t* bytes, size_t size, const std::string& name);
// Reads and decodes a file; errors say whether the file is missing or not a readable picture.
Result<TextureId> loadPngFile(const std::string& filePath, const std::string& name);
// A picture by resource path, loaded on first use.
Result<TextureId> loadTexture(std::string_view resourcePath);
// Where resource paths start; the platform's asset directory when empty.
void setTextureRoot(std::string dir);

// Writes RGB pixels (top row first) as a PNG file.
Result<void> writePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace sl
