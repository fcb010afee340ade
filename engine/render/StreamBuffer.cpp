/*
 * Implements the reusable GL buffer: create makes the name, fill grows the storage when needed and
 * writes the data, and the destructor deletes the name.
 */
#include "StreamBuffer.h"

#include <algorithm>

namespace sl {

StreamBuffer::~StreamBuffer() {
    if (name_)
        glDeleteBuffers(1, &name_);
}

void StreamBuffer::create() {
    if (!name_)
        glGenBuffers(1, &name_);
}

bool StreamBuffer::fill(GLenum target, const void* data, size_t bytes) {
    glBindBuffer(target, name_);
    bool grown = false;
    if (bytes > capacity_) {
        // Doubling keeps the number of storages logarithmic in the largest fill.
        size_t next = std::max(capacity_, kMinimumBytes);
        // From a capacity of 4096, a fill of 10000 bytes goes through 8192 to 16384.
        while (next < bytes)
            next *= 2;
        glBufferData(target, static_cast<GLsizeiptr>(next), nullptr, GL_DYNAMIC_DRAW);
        capacity_ = next;
        ++storageCount_;
        grown = true;
    }
    // An empty fill still binds the buffer but writes and counts nothing.
    if (bytes > 0 && data) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        bytesWritten_ += static_cast<long long>(bytes);
    }
    return grown;
}

} // namespace sl
