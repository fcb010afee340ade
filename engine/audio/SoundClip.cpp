/*
 * Builds 16-bit interleaved clips from WAV data or ready-made samples, and stores clip fields in
 * JSON by name. loadWavFile() reads the whole file and passes it to fromWav(), which walks the
 * chunks, checks the format and only then copies the samples out. Bad file data comes back as an
 * error that starts with the file name, while fromSamples() asserts on its arguments. The JSON
 * reader goes through the audio system's clip cache, so fields with the same name share one clip.
 */
#include "engine/audio/SoundClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"

namespace sl {

namespace {

// Assembling the value from bytes works on any host byte order and alignment: 0x44 0xAC reads as
// 0xAC44, which is 44100.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, since a top byte of 0x80 or more would not fit a signed
// int when shifted by 24.
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Used for error messages only; a tag not listed is shown by its number.
std::string formatName(uint16_t tag) {
    switch (tag) {
    case 2: return "ADPCM";
    case kFormatFloat: return "32-bit float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x55: return "MP3";
    default: return "format " + std::to_string(tag);
    }
}

} // namespace

SoundClip::SoundClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

SoundClip::~SoundClip() = default;

std::shared_ptr<SoundClip> SoundClip::fromSamples(std::string name, std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate) {
    SL_ASSERT(channels == 1 || channels == 2, "a clip has 1 (mono) or 2 (stereo) channels");
    SL_ASSERT(sampleRate > 0, "a clip's sample rate is frames per second, above 0");
    SL_ASSERT(interleaved.size() % static_cast<size_t>(channels) == 0, "stereo samples come in pairs (left, right)");
    return std::shared_ptr<SoundClip>(new SoundClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

// RIFF: "RIFF" <size> "WAVE", then chunks of <4-byte id> <32-bit little-endian size> <data, padded to even>.
// The "fmt " chunk gives the format (tag 1 = integer PCM, or 0xFFFE with PCM as its sub-format), channels,
// frame rate, bytes per frame and bits per sample; the "data" chunk holds the interleaved frames. Other chunks
// (lists, cue points) are skipped.
Result<std::shared_ptr<SoundClip>> SoundClip::fromWav(std::span<const uint8_t> bytes, std::string name,
                                                    const std::string& fileName) {
    auto fail = [&](const std::string& why) { return makeError(fileName + ": " + why); };
    // The length test comes first so that both four-byte views lie inside the buffer. The size
    // stored in the RIFF header is not consulted; chunks are checked against the real length.
    if (bytes.size() < 12 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE")
        return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    uint16_t channels = 0, bitsPerSample = 0, blockAlign = 0;
    uint32_t sampleRate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;

    size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter tail at the end of the file is ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const uint32_t size = read32(bytes.data() + at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body is within the buffer, so the subtraction cannot wrap,
        // whereas adding a large announced size to body could on a 32-bit size_t.
        if (size > bytes.size() - body)
            return fail("damaged: the '" + std::string(id) + "' chunk runs past the end of the file (" +
                        std::to_string(size) + " bytes announced, " + std::to_string(bytes.size() - body) +
                        " there)");
        const uint8_t* p = bytes.data() + body;
        if (id == "fmt ") {
            if (size < 16)
                return fail("damaged: the 'fmt ' chunk is " + std::to_string(size) + " bytes, fewer than 16");
            uint16_t tag = read16(p);
            channels = read16(p + 2);
            sampleRate = read32(p + 4);
            blockAlign = read16(p + 12);
            bitsPerSample = read16(p + 14);
            if (tag == kFormatExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (size < 40)
                    return fail("damaged: the extensible 'fmt ' chunk is too short");
                tag = read16(p + 24);
            }
            if (tag != kFormatPcm)
                return fail(formatName(tag) + " samples are not supported; clips must be 16-bit PCM");
            haveFormat = true;
        } else if (id == "data") {
            // Only the position is noted here. Decoding waits until the loop is done, so the
            // "data" chunk may come before "fmt "; if one repeats, the last counts.
            data = p;
            dataBytes = size;
        }
        // Odd sizes skip one padding byte: a 5-byte chunk at offset 12 has its body at 20, and the
        // next chunk starts at 26.
        at = body + size + (size & 1u);
    }
    if (!haveFormat)
        return fail("damaged: no 'fmt ' chunk");
    if (!data)
        return fail("damaged: no 'data' chunk");
    if (bitsPerSample != 16)
        return fail(std::to_string(bitsPerSample) + "-bit samples are not supported; clips must be 16-bit PCM");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels; clips must be mono or stereo");
    if (sampleRate < 1000 || sampleRate > 384000)
        return fail("damaged: a sample rate of " + std::to_string(sampleRate) + " Hz");
    // Mono needs 2 bytes per frame and stereo 4. Passing this after the channel check also means
    // blockAlign is not zero in the remainder below.
    if (blockAlign != channels * 2)
        return fail("damaged: " + std::to_string(blockAlign) + " bytes per frame for " + std::to_string(channels) +
                    " channel(s) of 16-bit samples");
    // For stereo, 10 bytes would be two whole frames and half of a third.
    if (dataBytes % blockAlign != 0)
        return fail("damaged: the samples end in the middle of a frame (" + std::to_string(dataBytes) + " bytes)");
    if (dataBytes == 0)
        return fail("holds no samples");

    std::vector<int16_t> samples(dataBytes / 2);
    // The cast restores the sign: 0xFFFF becomes -1.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(read16(data + 2 * i));
    return std::shared_ptr<SoundClip>(
        new SoundClip(std::move(name), std::move(samples), channels, static_cast<int>(sampleRate)));
}

Result<std::shared_ptr<SoundClip>> SoundClip::loadWavFile(const std::string& path, std::string name) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return makeError(path + ": cannot open the file (missing or unreadable)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return makeError(path + ": read failed");
    return fromWav(bytes, std::move(name), path);
}

Result<void> FieldCodec<ClipHandle>::read(ClipHandle& out, const Json& j, const ReadContext&) {
    // Null and an empty string both mean "no clip" and are not errors.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out.reset();
        return {};
    }
    if (!j.is_string())
        return detail::typeError(j, "a clip name (\"sounds/engine_idle\") or null");
    auto clip = AudioSystem::get().clip(j.get<std::string>());
    if (!clip)
        return makeError(clip.error());
    // Reached only on success, so a failed lookup leaves the field's old clip in place.
    out = *clip;
    return {};
}

Json FieldCodec<ClipHandle>::write(const ClipHandle& v, const WriteContext&) {
    // For a clip from the cache this name is its cache key, so read() finds the same clip again.
    return v ? Json(v->name()) : Json(nullptr);
}

} // namespace sl
