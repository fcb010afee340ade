#pragma once
// GL copies of the TextureStore's pictures, uploaded when a texture's version changes. Id 0 is plain white.
// Four-channel pictures get mipmaps; one-channel ones (coverage, the glyph atlas) read as white with that
// coverage as alpha and change too often for mipmaps. Wrapping and filtering come from sampler objects chosen by
// the pass (3D repeats, screen drawing clamps), so one picture serves both.
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/TextureStore.h"

namespace sl {

class TextureCache {
public:
    static constexpr GLenum kUploadUnit = 15; // the last unit every GL 3.3 / ES 3.0 fragment stage has

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void init();
    struct Bound {
        GLuint name;
        bool linear; // the picture asks for smooth filtering
    };
    // The GL texture for an id, uploaded first if it changed; white for 0 and for ids the store does not have.
    Bound get(TextureId id);
    long long uploadCount() const { return uploads_; } // pictures uploaded since creation

private:
    struct Entry {
        GLuint name = 0;
        uint64_t version = 0;
        int width = 0, height = 0, channels = 0;
        bool linear = true;
    };
    GLuint white_ = 0;
    long long uploads_ = 0;
    std::vector<Entry> entries_; // index = id
};

} // namespace sl
