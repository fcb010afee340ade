#pragma once
// AudioSource: plays a clip from its object, in 2D or placed in 3D.
//
// play() starts the clip from its beginning (restarting it when it plays already); stop() stops it. One-shots
// (playOnce) are extra sounds on the same source that overlap each other and the clip: they take the
// source's pitch, volume and position for as long as they play, are not stopped by stop(), and end by
// themselves. Disabling or destroying the source silences everything it plays. A source that is not live
// (its component disabled or its object inactive) does not start sounds.
//
// How position, spatial blend, distance and Doppler shape the sound is written in AudioSystem.h.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/scene/Component.h"

namespace sl {

class TypeRegistry;

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 4.0f; // playback rate limit

    AudioSource();
    ~AudioSource() override;

    // Changing the clip stops the one playing.
    void setClip(ClipHandle clip);
    const ClipHandle& clip() const { return clip_; }
    // By resource name; a bad name leaves the source without a clip and returns the error.
    Result<void> setClipNamed(std::string_view name);

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Playback rate: 1 as recorded, 2 an octave up and twice as fast; held within 0 ... kMaxPitch (at 0 the
    // sound stands still).
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // 0 ... 1, held there (a negative volume is silence).
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }
    // 0 = 2D (no direction, no distance fall-off, no Doppler) ... 1 = fully 3D.
    float spatialMix() const { return spatialMix_; }
    void setSpatialBlend(float blend);
    // 0 = no Doppler shift ... 1 = natural ... up to 5 exaggerated.
    float dopplerScale() const { return dopplerScale_; }
    void setDopplerLevel(float level);
    // Distances in metres: full volume within minDistance, quieter as min / d beyond, no further fall past max.
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void setMinDistance(float metres);
    void setMaxDistance(float metres);

    void play();
    void stop();
    // The clip is playing (one-shots do not count).
    bool isPlaying() const;
    // Seconds into the clip, 0 when it is not playing.
    double time() const;
    // Plays `clip` once over whatever plays already, at volume × volumeScale (0 ... 1).
    void playOnce(const ClipHandle& clip, float volumeScale = 1.0f);
    // The same by resource name (for buttons and delayed calls); a bad name is logged.
    void playOnceNamed(std::string clipName);
    // One-shots still sounding.
    int onceSoundsPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    friend void registerAudioTypes(TypeRegistry& registry);

    struct OneShot {
        int voice = -1;
        float volumeScale = 1.0f;
        ClipHandle clip; // held while it plays
    };

    void applyParams();
    void releaseVoices(bool oneShotsToo);
    void retireFinishedOneShots();

    // Settings (scene fields).
    ClipHandle clip_;
    bool loop_ = false;
    float pitch_ = 1.0f;        // playback rate, 0 ... kMaxPitch
    float volume_ = 1.0f;       // 0 ... 1
    bool playOnEnable_ = true;
    float spatialMix_ = 0.0f; // 0 = 2D ... 1 = 3D
    float dopplerScale_ = 1.0f; // 0 ... 5
    float minDistance_ = 1.0f;  // m
    float maxDistance_ = 500.0f; // m

    // Playback.
    int voice_ = -1; // the clip's voice on the device, -1 when none
    std::vector<OneShot> oneShots_;
    bool registered_ = false;

    // Placement, measured by the audio system.
    glm::vec3 lastPosition_{0.0f};    // world, m
    glm::vec3 velocity_{0.0f};        // world, m/s
    bool placed_ = false;
};

} // namespace sl
