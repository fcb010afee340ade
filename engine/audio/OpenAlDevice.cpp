// OpenAL Soft behind the device layer: one OpenAL source per voice, one buffer per clip (made when the clip
// first plays). Distance, Doppler and the global volume are worked out by the audio system, so OpenAL's own
// distance model and Doppler are off and every source sits relative to a listener at the origin.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioDevice.h"
#include "engine/core/Log.h"

namespace sl {

class OpenAlDevice final : public AudioDevice {
public:
    static Result<std::unique_ptr<AudioDevice>> open(bool loopback, int loopbackRate, uint64_t generation);
    ~OpenAlDevice() override;

    void start(int voice, const SoundClip& clip, bool loop, const VoiceParams& params) override;
    void stop(int voice) override { alSourceStop(sources_[voice]); }
    void setLoop(int voice, bool loop) override { alSourcei(sources_[voice], AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
    void setParams(int voice, const VoiceParams& params) override;
    bool playing(int voice) const override {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    double offset(int voice) const override {
        if (!playing(voice))
            return 0.0;
        ALfloat seconds = 0.0f;
        alGetSourcef(sources_[voice], AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    void render(float* out, int frames) override {
        SL_ASSERT(renderSamples_, "render() needs the loopback device: AudioSystem::init(Mode::Loopback)");
        renderSamples_(device_, out, frames);
    }

private:
    OpenAlDevice() = default;
    ALuint bufferFor(const SoundClip& clip);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint sources_[kVoices] = {};
    std::vector<ALuint> buffers_; // every buffer made; deleted when the device closes
    uint64_t generation_ = 0;
    bool hasRadius_ = false;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
};

namespace {
// OpenAL wants a pitch above 0; below this a voice is held silent at this rate instead (it stands still).
constexpr float kStillPitch = 1e-3f;
} // namespace

Result<std::unique_ptr<AudioDevice>> OpenAlDevice::open(bool loopback, int loopbackRate, uint64_t generation) {
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->generation_ = generation;
    std::vector<ALCint> attributes;
    if (loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return makeError("the OpenAL library has no loopback renderer (ALC_SOFT_loopback)");
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d->renderSamples_ =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !d->renderSamples_)
            return makeError("the OpenAL library's loopback functions are missing");
        d->device_ = openLoopback(nullptr);
        if (!d->device_)
            return makeError("the OpenAL loopback device could not be opened");
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                      ALC_FREQUENCY, loopbackRate};
    } else {
        d->device_ = alcOpenDevice(nullptr);
        if (!d->device_)
            return makeError("no audio output device could be opened");
    }
    // Plain panning, nothing between the mix and the output that would change levels: what tests measure is
    // what the sources asked for.
    if (alcIsExtensionPresent(d->device_, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    if (alcIsExtensionPresent(d->device_, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    attributes.insert(attributes.end(), {ALC_MONO_SOURCES, kVoices, ALC_STEREO_SOURCES, kVoices / 4, 0});

    d->context_ = alcCreateContext(d->device_, attributes.data());
    if (!d->context_)
        return makeError("the OpenAL context could not be created (error " +
                         std::to_string(alcGetError(d->device_)) + ")");
    alcMakeContextCurrent(d->context_);
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    d->hasRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");

    // The best resampler on offer (they are listed from cheapest to best): engine loops are pitched over a
    // wide range and a poor resampler makes them rough.
    ALint resampler = -1;
    if (alIsExtensionPresent("AL_SOFT_source_resampler"))
        resampler = alGetInteger(AL_NUM_RESAMPLERS_SOFT) - 1;

    alGetError();
    int made = 0;
    for (; made < kVoices; ++made) {
        alGenSources(1, &d->sources_[made]);
        if (alGetError() != AL_NO_ERROR)
            break;
        const ALuint s = d->sources_[made];
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        if (resampler >= 0)
            alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler);
    }
    alGetError();
    d->limit_ = made;
    if (made == 0)
        return makeError("OpenAL made no sources");
    if (made < kVoices)
        SL_LOG_WARN("audio", "OpenAL gave " << made << " of " << kVoices << " voices");
    if (loopback) {
        SL_LOG_INFO("audio", "loopback renderer open at " << loopbackRate << " Hz with " << made << " voices");
    } else {
        const ALCchar* name = alcGetString(d->device_, ALC_DEVICE_SPECIFIER);
        SL_LOG_INFO("audio", "output device '" << (name ? name : "?") << "' open with " << made << " voices");
    }
    return std::unique_ptr<AudioDevice>(std::move(d));
}

OpenAlDevice::~OpenAlDevice() {
    if (context_) {
        alcMakeContextCurrent(context_);
        for (int i = 0; i < limit_; ++i)
            alSourceStop(sources_[i]);
        alDeleteSources(limit_, sources_);
        if (!buffers_.empty())
            alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

ALuint OpenAlDevice::bufferFor(const SoundClip& clip) {
    if (clip.deviceGeneration_ == generation_ && clip.deviceBuffer_ != 0)
        return clip.deviceBuffer_;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        SL_LOG_ERROR("audio", "no OpenAL buffer for clip '" << clip.name() << "'");
        return 0;
    }
    const auto& samples = clip.samples();
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.sampleRate());
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        SL_LOG_ERROR("audio", "OpenAL refused the samples of clip '" << clip.name() << "' (error " << e << ")");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(buffer);
    clip.deviceBuffer_ = buffer;
    clip.deviceGeneration_ = generation_;
    return buffer;
}

void OpenAlDevice::start(int voice, const SoundClip& clip, bool loop, const VoiceParams& params) {
    const ALuint s = sources_[voice];
    alSourceStop(s);
    const ALuint buffer = bufferFor(clip);
    if (buffer == 0)
        return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    setParams(voice, params);
    alSourcePlay(s);
}

// The spread goes to OpenAL as a source radius around a source placed one metre away: OpenAL spreads a
// source whose radius R is seen under the angle 2 asin(R) from that distance (R ≤ 1), and 2π − π / R when the
// listener is inside it (R > 1). For a spread of s (a fraction of the full turn):
//   s ≤ 1/2:  R = sin(π s)          s > 1/2:  R = 1 / (2 (1 − s))
void OpenAlDevice::setParams(int voice, const VoiceParams& params) {
    const ALuint s = sources_[voice];
    float gain = std::clamp(params.gain, 0.0f, 1.0f);
    float pitch = params.pitch;
    if (!(pitch >= kStillPitch)) {
        pitch = kStillPitch;
        gain = 0.0f;
    }
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);

    const glm::vec3& d = params.direction;
    const bool directional = glm::dot(d, d) > 0.5f && params.spread < 1.0f;
    // Our frame has z ahead; OpenAL's listener looks along -z.
    const glm::vec3 position = directional ? glm::vec3(d.x, d.y, -d.z) : glm::vec3(0.0f);
    float radius = 0.0f;
    if (directional && hasRadius_) {
        const float spread = std::clamp(params.spread, 0.0f, 1.0f);
        radius = spread <= 0.5f ? std::sin(3.14159265f * spread) : 1.0f / (2.0f * (1.0f - spread));
    }
    if (!hasRadius_ && params.spread >= 0.5f) // no way to widen: centred it is
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    else
        alSource3f(s, AL_POSITION, position.x, position.y, position.z);
    if (hasRadius_)
        alSourcef(s, AL_SOURCE_RADIUS, radius);
}

Result<std::unique_ptr<AudioDevice>> openOpenAlDevice(bool loopback, int loopbackRate, uint64_t generation) {
    return OpenAlDevice::open(loopback, loopbackRate, generation);
}

} // namespace sl
