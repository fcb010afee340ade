/*
 * Assembles the whole WAV image, header and samples, in one memory string and then writes it to
 * disk in a single call. The byte helpers shift values out low byte first, so the result doesn't
 * depend on the host's byte order.
 */
#include "WavWriter.h"

#include <fstream>

namespace sl::synth {

namespace {
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
} // namespace

Result<void> writeWav16Mono(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 gives 36. Three
    // samples make 6 data bytes, so 42 is stored.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, static_cast<uint32_t>(sampleRate));
    put32(bytes, static_cast<uint32_t>(sampleRate) * 2); // bytes per second
    put16(bytes, 2);                                      // bytes per frame
    put16(bytes, 16);                                     // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (int16_t s : samples)
        put16(bytes, static_cast<uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return makeError(path + ": cannot open for writing");
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the check below also catches errors that surface only
    // then.
    file.close();
    if (!file)
        return makeError(path + ": write failed");
    return {};
}

} // namespace sl::synth
