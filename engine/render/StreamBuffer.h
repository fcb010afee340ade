#pragma once
// A GL buffer refilled from the CPU every frame. Its storage is specified once and grown geometrically when a
// fill does not fit; every other fill is a plain sub-data write at offset 0. Re-specifying the storage on every
// fill (glBufferData each draw) makes the driver keep each old storage alive until the draws that read it are
// done, and a software rasteriser that runs behind the application piles those storages up frame after frame.
#include <cstddef>

#include <epoxy/gl.h>

namespace sl {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Makes the GL buffer; needs a current context.
    void create();
    GLuint name() const { return name_; }
    // Binds the buffer to target and copies bytes into it from offset 0, growing the storage first if needed.
    // Returns true when the storage was (re)specified.
    bool fill(GLenum target, const void* data, size_t bytes);

    size_t capacity() const { return capacity_; } // bytes
    long long storageCount() const { return storageCount_; } // storages specified since creation
    long long bytesWritten() const { return bytesWritten_; }  // since creation

private:
    static constexpr size_t kMinimumBytes = 4096; // the first storage, so that small fills do not grow it often
    GLuint name_ = 0;
    size_t capacity_ = 0;
    long long storageCount_ = 0;
    long long bytesWritten_ = 0;
};

} // namespace sl
