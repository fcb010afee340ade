/*
 * Mirrors pictures from the TextureStore in GL textures, one entry per id. get compares versions
 * and returns the existing texture, or uploads first when they differ. init has to run before get,
 * since the white texture it makes is the answer for id 0 and for pictures without pixels.
 */
#include "TextureCache.h"

namespace sl {

TextureCache::~TextureCache() {
    for (auto& e : entries_)
        if (e.name)
            glDeleteTextures(1, &e.name);
    if (white_)
        glDeleteTextures(1, &white_);
}

void TextureCache::init() {
    if (white_)
        return;
    glGenTextures(1, &white_);
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

TextureCache::Bound TextureCache::get(TextureId id) {
    if (id == 0)
        return {white_, true};
    const TextureData* data = TextureStore::instance().get(id);
    if (!data || data->pixels.empty())
        return {white_, true};
    // Growing may move the entries, so the reference below is taken only afterwards.
    if (entries_.size() <= id)
        entries_.resize(id + 1);
    Entry& e = entries_[id];
    // The filter flag comes from the last upload, so changing it in the store shows only once the
    // version changes too.
    if (e.name && e.version == data->version)
        return {e.name, e.linear};

    // A sub-image write cannot change size or format, so a difference in either needs new storage.
    const bool fresh = !e.name || e.width != data->width || e.height != data->height || e.channels != data->channels;
    if (!e.name)
        glGenTextures(1, &e.name);
    // Uploads use a unit of their own so that they never disturb what a pass has bound for drawing.
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool single = data->channels == 1;
    const GLenum format = single ? GL_RED : GL_RGBA;
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, data->width, data->height, 0, format,
                     GL_UNSIGNED_BYTE, data->pixels.data());
        if (single) {
            // Red, green and blue read as one and alpha takes the stored byte, so a coverage of
            // 128 samples as white with alpha of about 0.5.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, data->width, data->height, format, GL_UNSIGNED_BYTE,
                        data->pixels.data());
    }
    // Without mipmaps the top level is the last one, so a mipmapping sampler still finds the texture complete.
    const bool mips = !single;
    if (mips)
        glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
    e.version = data->version;
    ++uploads_;
    e.width = data->width;
    e.height = data->height;
    e.channels = data->channels;
    e.linear = data->linearFilter;
    return {e.name, e.linear};
}

} // namespace sl
