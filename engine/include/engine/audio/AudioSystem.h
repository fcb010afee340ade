#pragma once
// The audio service: the output device, the clip cache, the global volume, and the per-frame work that keeps
// every playing source where its object is.
//
// One system exists for the whole program. Choose its output once at start-up:
//   Device    the default sound device through OpenAL (the game in a window); when none can be opened the
//             system runs as Null and init() says why
//   Null      no output and no OpenAL calls (headless runs, most tests); sources still keep their state:
//             playing or not, and the time into their clip, advanced by endFrame()
//   Loopback  OpenAL renders into memory on request (render()), with no sound card: tests hear the output
// Used before init(), the system starts itself as Null.
//
// Call endFrame() once per frame after the scene's frame (cameras included), with the real frame time: sound
// plays on real time, so a paused game still plays its menu sounds.
//
// 3D sound, per source (AudioSource): the source's position relative to the listener gives its direction;
// its distance d gives the attenuation
//   a(d) = min / clamp(d, min, max)         (inverse distance: full volume inside min, no further fall past max)
// and the spatial blend b crossfades 2D and 3D: gain = volume · global · (1 - b + b · a(d)), with the sound
// widening from its direction to all round as b goes from 1 to 0. Doppler, with level L, speed of sound c and
// the source's and listener's speeds towards each other along the line between them (vs, vl):
//   pitch factor = (c + L · b · vl) / (c - L · b · vs)
// the speeds measured from their positions frame to frame and held within half of c / (L · b).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/core/Result.h"

namespace sl {

class AudioSource;
class AudioListener;
class AudioDevice;
struct VoiceParams;

class AudioSystem {
public:
    enum class Mode { Device, Null, Loopback };

    static constexpr float kSpeedOfSound = 343.3f; // m/s, for Doppler
    static constexpr int kLoopbackRate = 44100;    // frames per second of render()

    // Opens the output (closing any earlier one; playing sources stop). On failure the system runs as Null
    // and the error says why.
    static Result<void> init(Mode mode);
    // Closes the output; playing sources stop. The clip cache is kept.
    static void shutdown();
    // The system, started as Null if init() was not called.
    static AudioSystem& get();

    Mode mode() const { return mode_; }

    // Scales every source's volume: 0 silences everything, 1 leaves each source as it is.
    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    // A clip by resource name ("sounds/engine_idle"), loaded on first use and kept. A missing or bad file is
    // an error naming it (logged once, remembered, and returned on every later ask).
    Result<ClipHandle> clip(std::string_view name);
    // Forgets the cached clips (sources keep the ones they hold).
    void clearClipCache();

    // Per frame, after the scene's frame: listener and source poses, Doppler, finished sounds; in Null mode it
    // also advances every playing sound by `realSeconds` at its pitch.
    void endFrame(float realSeconds);

    // Loopback only: renders `frames` frames of interleaved stereo floats into `out` (2 × frames values) at
    // kLoopbackRate, advancing every playing sound by that much.
    void render(float* out, int frames);

    // Voices in use: one per playing source, one per playing one-shot.
    int voicesInUse() const;
    // The listener the sound is heard from: the most recently enabled live one, or null (then the world origin).
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    // For AudioSource and AudioListener.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    AudioDevice& device() { return *device_; }
    // The parameters of a source's voices from its current state and the last known listener pose.
    void voiceParams(const AudioSource& source, float volumeScale, VoiceParams& out) const;
    // Measures the source's position (and its velocity, given the time since the last measure).
    void placeSource(AudioSource& source, float realSeconds) const;
    // Takes the listener's and the source's positions now, keeping their velocities (a sound about to start).
    void refreshPlacement(AudioSource& source);

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

private:
    AudioSystem();
    ~AudioSystem();
    static AudioSystem& instance();
    void open(Mode mode, std::unique_ptr<AudioDevice> device);
    void dropAllVoices();
    void placeListener(float realSeconds);

    struct CachedClip {
        ClipHandle clip;
        std::string error;
    };

    Mode mode_ = Mode::Null;
    bool started_ = false;
    std::unique_ptr<AudioDevice> device_;
    uint64_t generation_ = 0;
    float globalVolume_ = 1.0f;
    std::unordered_map<std::string, CachedClip> clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    // The listener's last pose and velocity (world).
    glm::vec3 listenerPosition_{0.0f};
    glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 listenerVelocity_{0.0f};
    const AudioListener* lastListener_ = nullptr;
};

} // namespace sl
