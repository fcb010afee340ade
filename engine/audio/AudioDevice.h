#pragma once
// The device layer under the audio system: a fixed set of voices, each playing one clip at a time.
// Sources never talk to OpenAL; they ask the system for a voice and set its parameters, and the device
// either plays them (OpenAL: a sound card or the loopback renderer) or only keeps their state (null).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/core/Result.h"

namespace sl {

// Everything the device needs to play a voice; the audio system works it out from the source, the
// listener and the global volume.
struct VoiceParams {
    float gain = 1.0f;  // 0 ... 1, every factor applied (volume, global volume, distance)
    float pitch = 1.0f; // playback rate ≥ 0, Doppler included; 0 stands still
    // Direction from the listener in the listener's frame (x right, y up, z ahead), unit length, or zero for a
    // sound with no direction (2D).
    glm::vec3 direction{0.0f};
    // How far round the listener the sound spreads: 0 from its direction only ... 1 all round.
    float spread = 1.0f;
};

class AudioDevice {
public:
    static constexpr int kVoices = 64;

    virtual ~AudioDevice() = default;

    // Starts `clip` on the voice from its beginning.
    virtual void start(int voice, const SoundClip& clip, bool loop, const VoiceParams& params) = 0;
    virtual void stop(int voice) = 0;
    virtual void setLoop(int voice, bool loop) = 0;
    virtual void setParams(int voice, const VoiceParams& params) = 0;
    virtual bool playing(int voice) const = 0;
    // Seconds into the clip.
    virtual double offset(int voice) const = 0;
    // Null device: the time that passes between frames.
    virtual void advance(double seconds) {}
    // Loopback: renders interleaved stereo floats.
    virtual void render(float* out, int frames) {}

    // Voice bookkeeping, shared by every device.
    int acquire();
    void release(int voice);
    int inUse() const { return inUse_; }

protected:
    bool used_[kVoices] = {};
    int limit_ = kVoices; // voices the device could make
    int inUse_ = 0;
};

// No output: voices keep their state and advance in advance().
std::unique_ptr<AudioDevice> makeNullDevice();
// OpenAL on the default output device, or the loopback renderer at `loopbackRate` frames per second.
// `generation` tags the clip buffers it makes.
Result<std::unique_ptr<AudioDevice>> openOpenAlDevice(bool loopback, int loopbackRate, uint64_t generation);

} // namespace sl
