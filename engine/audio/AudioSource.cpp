/*
 * Plays a clip on one main voice, plus overlapping one-shots, using voices borrowed from the audio
 * device by index. Setters clamp and store a value, then applyParams() pushes freshly computed
 * parameters to the voices held. Once registered in onEnable(), the source is also visited by the
 * audio system each frame, which retires finished voices and updates the rest. Every borrowed
 * voice has to be released to the device that lent it, so voices go back before the source leaves
 * the system's list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
// A NaN from the caller's maths (0 / 0) keeps the old setting rather than reaching the device.
bool usable(float v) { return !std::isnan(v); }
} // namespace

AudioSource::AudioSource() { oneShots_.reserve(4); }

// onDisable() clears registered_, so this only has work left when the source dies while still
// enabled.
AudioSource::~AudioSource() {
    if (registered_) {
        releaseVoices(true);
        AudioSystem::get().removeSource(*this);
    }
}

void AudioSource::setClip(ClipHandle clip) {
    if (clip == clip_)
        return;
    // The main voice is given back before the clip changes, so the new clip stays silent until the
    // next play(). One-shots ring on.
    stop();
    clip_ = std::move(clip);
}

Result<void> AudioSource::setClipNamed(std::string_view name) {
    auto clip = AudioSystem::get().clip(name);
    if (!clip) {
        // A bad name also clears the clip and stops the main voice, so the previous sound does not
        // linger under a failed change.
        setClip(nullptr);
        return makeError(clip.error());
    }
    setClip(*clip);
    return {};
}

void AudioSource::setLoop(bool loop) {
    // One-shots are left alone; they are started with looping off.
    loop_ = loop;
    if (voice_ >= 0)
        AudioSystem::get().device().setLoop(voice_, loop);
}

void AudioSource::setPitch(float pitch) {
    if (!usable(pitch))
        return;
    // Zero is accepted: the voice then stands still or nearly so, but still counts as playing, so
    // it is not retired as finished.
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    applyParams();
}

void AudioSource::setVolume(float volume) {
    if (!usable(volume))
        return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyParams();
}

void AudioSource::setSpatialBlend(float blend) {
    if (!usable(blend))
        return;
    spatialMix_ = std::clamp(blend, 0.0f, 1.0f);
    applyParams();
}

void AudioSource::setDopplerLevel(float level) {
    if (!usable(level))
        return;
    dopplerScale_ = std::clamp(level, 0.0f, 5.0f);
    applyParams();
}

void AudioSource::setMinDistance(float metres) {
    if (!usable(metres))
        return;
    // This may exceed maxDistance_ for a while; voiceParams() raises the far limit to the near
    // one, so the two setters can be called in either order.
    minDistance_ = std::max(metres, 0.0f);
    applyParams();
}

void AudioSource::setMaxDistance(float metres) {
    if (!usable(metres))
        return;
    maxDistance_ = std::max(metres, 0.0f);
    applyParams();
}

void AudioSource::play() {
    if (!isLive()) {
        SL_LOG_WARN("audio", "AudioSource on '" << object().name() << "': play() while disabled or inactive; ignored");
        return;
    }
    if (!clip_)
        return; // nothing to play; a missing clip was reported when it was set or loaded
    AudioSystem& system = AudioSystem::get();
    AudioDevice& device = system.device();
    // A voice already held is used again, so calling play() during playback restarts the clip from
    // its beginning and takes no second voice.
    if (voice_ < 0)
        voice_ = device.acquire();
    if (voice_ < 0) {
        SL_LOG_WARN("audio", "no free voice for '" << clip_->name() << "' on '" << object().name() << "'");
        return;
    }
    // voiceParams() works from stored positions, which may be a frame old or not yet set, so they
    // are brought up to date first.
    system.refreshPlacement(*this);
    VoiceParams params;
    system.voiceParams(*this, 1.0f, params);
    device.start(voice_, *clip_, loop_, params);
}

void AudioSource::stop() {
    if (voice_ < 0)
        return;
    AudioSystem::get().device().release(voice_);
    voice_ = -1;
}

// The index alone is not enough: a voice that has run out stays held until the next endFrame()
// releases it.
bool AudioSource::isPlaying() const { return voice_ >= 0 && AudioSystem::get().device().playing(voice_); }

double AudioSource::time() const { return voice_ >= 0 ? AudioSystem::get().device().offset(voice_) : 0.0; }

void AudioSource::playOnce(const ClipHandle& clip, float volumeScale) {
    if (!isLive()) {
        SL_LOG_WARN("audio",
                    "AudioSource on '" << object().name() << "': playOnce() while disabled or inactive; ignored");
        return;
    }
    if (!clip)
        return;
    AudioSystem& system = AudioSystem::get();
    AudioDevice& device = system.device();
    // Finished one-shots hold their voices until retired, so this can free one for the acquire()
    // below.
    retireFinishedOneShots();
    const int voice = device.acquire();
    if (voice < 0) {
        SL_LOG_WARN("audio", "no free voice; one-shot '" << clip->name() << "' on '" << object().name()
                                                          << "' dropped");
        return;
    }
    // A scale of 1.7 becomes 1, and a NaN plays at full scale instead of dropping the sound.
    const float scale = usable(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    oneShots_.push_back({voice, scale, clip});
    system.refreshPlacement(*this);
    VoiceParams params;
    system.voiceParams(*this, scale, params);
    device.start(voice, *clip, false, params);
}

void AudioSource::playOnceNamed(std::string clipName) {
    auto clip = AudioSystem::get().clip(clipName);
    if (clip)
        playOnce(*clip);
    // A bad name was logged by the clip cache.
}

int AudioSource::onceSoundsPlaying() const {
    // The device is asked about each voice because finished entries stay in oneShots_ until they
    // are retired.
    const AudioDevice& device = AudioSystem::get().device();
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return device.playing(s.voice); }));
}

void AudioSource::applyParams() {
    if (voice_ < 0 && oneShots_.empty())
        return;
    AudioSystem& system = AudioSystem::get();
    VoiceParams params;
    if (voice_ >= 0) {
        system.voiceParams(*this, 1.0f, params);
        system.device().setParams(voice_, params);
    }
    // Each one-shot keeps its own scale on top of the source volume: volume 0.5 with scale 0.5
    // gives 0.25 before distance and global volume.
    for (const OneShot& shot : oneShots_) {
        system.voiceParams(*this, shot.volumeScale, params);
        system.device().setParams(shot.voice, params);
    }
}

// Also called by the audio system before it replaces the device, since voice indices mean nothing
// to the next one.
void AudioSource::releaseVoices(bool oneShotsToo) {
    AudioDevice& device = AudioSystem::get().device();
    if (voice_ >= 0)
        device.release(voice_);
    voice_ = -1;
    if (oneShotsToo) {
        for (const OneShot& shot : oneShots_)
            device.release(shot.voice);
        oneShots_.clear();
    }
}

void AudioSource::retireFinishedOneShots() {
    AudioDevice& device = AudioSystem::get().device();
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (device.playing(shot.voice))
            return false;
        // std::erase_if calls the predicate once per element, so each finished voice is released
        // exactly once.
        device.release(shot.voice);
        return true;
    });
}

void AudioSource::onEnable() {
    AudioSystem::get().addSource(*this);
    registered_ = true;
    // The next placement then starts at zero velocity, so a move made while disabled is not heard
    // as a Doppler jump.
    placed_ = false;
    if (playOnEnable_ && clip_)
        play();
}

void AudioSource::onDisable() {
    // Disabling and then destroying a source runs this twice, as onDestroy() forwards here; the
    // second call does nothing.
    if (!registered_)
        return;
    releaseVoices(true);
    AudioSystem::get().removeSource(*this);
    registered_ = false;
}

void AudioSource::onDestroy() { onDisable(); }

} // namespace sl
