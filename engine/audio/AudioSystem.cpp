/*
 * Owns the single output device, the lists of registered sources and listeners, and the cache of
 * clips by name. init() and shutdown() take back all voices before swapping the device, and a null
 * device stands in when there is no real output, so sources need no special case. endFrame()
 * drives the regular work: it places the listener, then places each source, retires its finished
 * voices and sends new parameters, and finally advances the device. Distance, Doppler and global
 * volume are all worked out in voiceParams(), so a device receives only the resulting gain, pitch,
 * direction and spread.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Transform.h"

namespace sl {

namespace {
const char* modeName(AudioSystem::Mode mode) {
    switch (mode) {
    case AudioSystem::Mode::Device: return "device";
    case AudioSystem::Mode::Null: return "null";
    case AudioSystem::Mode::Loopback: return "loopback";
    }
    return "?";
}
} // namespace

AudioSystem::AudioSystem() : device_(makeNullDevice()) {}
AudioSystem::~AudioSystem() = default;

// Never destroyed: sources may outlive any static order at exit, and they unregister on the way out.
AudioSystem& AudioSystem::instance() {
    static AudioSystem* system = new AudioSystem();
    return *system;
}

// Use before init() logs the notice once and carries on with the null device made in the
// constructor. shutdown() clears the flag, so a later use logs it again.
AudioSystem& AudioSystem::get() {
    AudioSystem& s = instance();
    if (!s.started_) {
        s.started_ = true;
        SL_LOG_INFO("audio", "no output chosen; running silent (null device)");
    }
    return s;
}

Result<void> AudioSystem::init(Mode mode) {
    AudioSystem& s = instance();
    // Set before the voices are dropped: releaseVoices() goes through get(), which would otherwise
    // report that no output was chosen.
    s.started_ = true;
    // Voices must go back while the device that lent them still exists.
    s.dropAllVoices();
    s.device_.reset(); // the old device closes before a new one opens
    // Clips remember their device buffer together with this number. A buffer made under generation
    // 1 no longer matches under generation 2, so the clip is uploaded again instead of using an id
    // from the closed device.
    ++s.generation_;
    if (mode == Mode::Null) {
        s.open(Mode::Null, makeNullDevice());
        return {};
    }
    auto device = openOpenAlDevice(mode == Mode::Loopback, kLoopbackRate, s.generation_);
    if (!device) {
        SL_LOG_WARN("audio", "no " << modeName(mode) << " output: " << device.error() << "; running silent");
        // The caller still gets the error, but the system stays usable and silent.
        s.open(Mode::Null, makeNullDevice());
        return makeError(device.error());
    }
    s.open(mode, std::move(*device));
    return {};
}

void AudioSystem::shutdown() {
    AudioSystem& s = instance();
    s.dropAllVoices();
    s.device_.reset();
    ++s.generation_;
    // Ending on a null device rather than none lets sources that are still enabled go on calling
    // device().
    s.open(Mode::Null, makeNullDevice());
    s.started_ = false;
}

void AudioSystem::open(Mode mode, std::unique_ptr<AudioDevice> device) {
    mode_ = mode;
    device_ = std::move(device);
    SL_LOG_INFO("audio", "output: " << modeName(mode));
}

void AudioSystem::dropAllVoices() {
    for (AudioSource* source : sources_)
        source->releaseVoices(true);
}

void AudioSystem::setGlobalVolume(float volume) {
    // std::clamp would pass a NaN straight through to every gain.
    if (std::isnan(volume))
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == globalVolume_)
        return;
    globalVolume_ = volume;
    for (AudioSource* source : sources_)
        source->applyParams();
}

// Failures are cached as well as clips: a missing file is read and logged once, and later requests
// for that name return the stored error until clearClipCache().
Result<ClipHandle> AudioSystem::clip(std::string_view name) {
    if (name.empty())
        return makeError("a sound clip needs a name (\"sounds/engine_idle\")");
    std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) {
        if (it->second.clip)
            return it->second.clip;
        return makeError(it->second.error);
    }
    // "sounds/horn" is looked up as sounds/horn.wav, while "sounds/horn.wav" is used as it stands.
    const bool hasExtension = key.size() > 4 && key.compare(key.size() - 4, 4, ".wav") == 0;
    const std::string path = assetDirectory() + "/" + key + (hasExtension ? "" : ".wav");
    auto loaded = SoundClip::loadWavFile(path, key);
    CachedClip& entry = clips_[key];
    if (!loaded) {
        entry.error = "sound clip '" + key + "': " + loaded.error();
        SL_LOG_ERROR("audio", entry.error);
        return makeError(entry.error);
    }
    entry.clip = std::move(*loaded);
    return entry.clip;
}

// Clips still held by a source live on through their shared handles; the next lookup by name reads
// the file again.
void AudioSystem::clearClipCache() { clips_.clear(); }

void AudioSystem::endFrame(float realSeconds) {
    // The listener goes first because the parameters of every source depend on its position and
    // velocity.
    placeListener(realSeconds);
    for (AudioSource* source : sources_) {
        placeSource(*source, realSeconds);
        if (source->voice_ >= 0 && !device_->playing(source->voice_)) {
            device_->release(source->voice_);
            source->voice_ = -1;
        }
        source->retireFinishedOneShots();
        source->applyParams();
    }
    // Advancing comes last, so the frame's time is played at the pitch just set.
    device_->advance(realSeconds);
}

void AudioSystem::render(float* out, int frames) {
    SL_ASSERT(mode_ == Mode::Loopback, "render() needs the loopback output: AudioSystem::init(Mode::Loopback)");
    device_->render(out, frames);
}

int AudioSystem::voicesInUse() const { return device_->inUse(); }

void AudioSystem::addSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::addListener(AudioListener& listener) {
    // Adding a listener again moves it to the end, which keeps the list ordered from earliest to
    // most recently enabled.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::placeListener(float realSeconds) {
    const AudioListener* current = listener();
    // Without a listener, sounds are heard from the origin with no rotation.
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (current) {
        position = current->transform().position();
        rotation = current->transform().rotation();
    }
    if (current != lastListener_)
        listenerVelocity_ = glm::vec3(0.0f); // a new listener has no history
    else if (realSeconds > 0.0f)
        listenerVelocity_ = (position - listenerPosition_) / realSeconds;
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    lastListener_ = current;
}

void AudioSystem::placeSource(AudioSource& source, float realSeconds) const {
    const glm::vec3 position = source.transform().position();
    // A source placed for the first time has no earlier position to measure from, so it counts as
    // standing still.
    if (!source.placed_)
        source.velocity_ = glm::vec3(0.0f);
    else if (realSeconds > 0.0f)
        source.velocity_ = (position - source.lastPosition_) / realSeconds;
    source.lastPosition_ = position;
    source.placed_ = true;
}

// Passing zero time updates the positions but leaves known velocities alone, so a sound started
// between frames begins in the right place.
void AudioSystem::refreshPlacement(AudioSource& source) {
    placeListener(0.0f);
    placeSource(source, 0.0f);
}

// The formulas are in the header.
void AudioSystem::voiceParams(const AudioSource& source, float volumeScale, VoiceParams& out) const {
    const float blend = std::clamp(source.spatialMix_, 0.0f, 1.0f);
    float gain = std::clamp(source.volume_, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f) * globalVolume_;
    float pitch = std::clamp(source.pitch_, 0.0f, AudioSource::kMaxPitch);
    // These values describe a plain 2D sound: no direction and a spread over the full turn. They
    // stand when the blend is 0.
    out.direction = glm::vec3(0.0f);
    out.spread = 1.0f;
    if (blend > 0.0f) {
        const glm::vec3 offset = source.lastPosition_ - listenerPosition_;
        const float distance = glm::length(offset);
        // The 1 mm floor prevents 0 / 0 when the listener is exactly at the source, and the next
        // line keeps the clamp range in order.
        const float minDistance = std::max(source.minDistance_, 1e-3f);
        const float maxDistance = std::max(source.maxDistance_, minDistance);
        // With distances 2 and 50, a source at 1 m gets 1, at 10 m gets 0.2, and from 50 m on
        // stays at 0.04 rather than fading to silence.
        const float attenuation = minDistance / std::clamp(distance, minDistance, maxDistance);
        // A blend of 0.5 with attenuation 0.2 gives 0.5 + 0.1 = 0.6.
        gain *= 1.0f - blend + blend * attenuation;
        out.spread = 1.0f - blend;
        // Closer than this there is no meaningful direction, so it stays zero and Doppler is
        // skipped.
        if (distance > 1e-4f) {
            // The inverse rotation turns the world direction into the listener's own frame, as a
            // unit vector.
            out.direction = glm::inverse(listenerRotation_) * (offset / distance);
            const float level = std::clamp(source.dopplerScale_, 0.0f, 5.0f) * blend;
            if (level > 0.0f) {
                const glm::vec3 towardsListener = -offset / distance;
                // Caps each scaled speed at half the speed of sound, so the divisor below cannot
                // reach zero and the pitch factor stays between 1/3 and 3.
                const float limit = 0.5f * kSpeedOfSound / level;
                const float vs = std::clamp(glm::dot(source.velocity_, towardsListener), -limit, limit);
                const float vl = std::clamp(glm::dot(listenerVelocity_, -towardsListener), -limit, limit);
                // Both speeds are positive when closing in, which raises the pitch: at level 1, a
                // source approaching a still listener at a tenth of the speed of sound gives 1 /
                // 0.9, about 1.11.
                pitch *= (kSpeedOfSound + level * vl) / (kSpeedOfSound - level * vs);
            }
        }
    }
    out.gain = gain;
    out.pitch = pitch;
}

} // namespace sl
