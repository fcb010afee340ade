#pragma once
// A sound clip: 16-bit PCM samples, mono or stereo, loaded from a WAV file.
//
// Clips are resources named by their path under the asset directory without the extension:
// "sounds/engine_idle" is assets/sounds/engine_idle.wav. AudioSystem::clip() loads each once and keeps it;
// a clip field of a component names one the same way in scene files ("engineStartSound": "sounds/engine_start").
// Mono clips can be placed in 3D; stereo clips (music) are never given a direction, only a level.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/data/TypeRegistry.h"

namespace sl {

class SoundClip {
public:
    // Parses the bytes of a WAV file (RIFF, PCM 16-bit, 1 or 2 channels). Anything else, or a damaged file,
    // is an error naming `fileName` and what is wrong.
    static Result<std::shared_ptr<SoundClip>> fromWav(std::span<const uint8_t> bytes, std::string name,
                                                     const std::string& fileName);
    static Result<std::shared_ptr<SoundClip>> loadWavFile(const std::string& path, std::string name);
    // A clip made in code (tests, tools): interleaved samples, `channels` 1 or 2.
    static std::shared_ptr<SoundClip> fromSamples(std::string name, std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate);

    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;
    ~SoundClip();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; } // frames per second
    int64_t frameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; } // seconds
    const std::vector<int16_t>& samples() const { return samples_; }                  // interleaved

private:
    SoundClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
    friend class OpenAlDevice;

    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
    // The device's copy of the samples, made when the clip first plays; valid while `deviceGeneration_`
    // matches the open device.
    mutable uint32_t deviceBuffer_ = 0;
    mutable uint64_t deviceGeneration_ = 0;
};

// What components hold: a shared, immutable clip, or nothing.
using ClipHandle = std::shared_ptr<const SoundClip>;

// A clip field in scene files: the clip's resource name, or null / "" for none. Loading it loads the clip, so
// a missing or bad sound file is a load error of the scene that names it.
template <> struct FieldCodec<ClipHandle> {
    static Result<void> read(ClipHandle& out, const Json& j, const ReadContext& ctx);
    static Json write(const ClipHandle& v, const WriteContext& ctx);
    static void copy(const ClipHandle& from, ClipHandle& to, const CopyContext&) { to = from; }
};

} // namespace sl
