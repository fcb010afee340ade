#pragma once
// A car's sound, driven from its controller's values; it never changes how the car drives (it only switches
// the controller's contact processing and extended tyre data on).
//
// Three rules drive the looping sources (lerp and inverse lerp clamp their parameter to 0 ... 1):
//   continuous:   pitch = lerp(minPitch, maxPitch, r), volume = lerp(minVolume, maxVolume, r)
//   volume:       volume ← lerp(volume, wanted, rate·dt), rate = up while rising, down while falling
//   speed-based:  below the cut-out speed the source stops; up to minSpeed pitch and volume rise from
//                 (cutoutPitch, 0) to (minPitch, minVolume); from there to maxSpeed on to (maxPitch, maxVolume)
// One-shots (bumps, scratches, impacts) play on a short-lived object at the point, removed when the clip ends.
//
// Engine with a simulated gearbox, from the driven wheels' mean spin ω (rad/s):
//   wheel rpm w moves towards ω·60/2π by at most wheelsRpmChangeRateLimit per second; r = w·wheelsToEngineRatio
//   |w| < 1: gear 0, R = idle + |r|;  r < 0: gear -1, R = |r| + idle;  r < up - idle: gear 1, R = r + idle;
//   else e = r - (up - idle), band b = up - down, gear g = ⌊e / b⌋ + 2, R = (e mod b) + down, and in the top gear
//   R = e - b·(gears - 2) + down (rising on). R is held to 10 ... maxRpm; the rpm follows R at the rate of the
//   last shift (gearUpRpmRate after an upshift, gearDownRpmRate after a downshift) and the throttle adds up
//   to throttleRpmBoost. Pitch and volume follow k = inverse lerp(idleRpm, maxRpm, rpm + throttle rpm).
// Turbo: amount → inverse lerp(turboMinRpm, turboMaxRpm, rpm) × throttle at turboRatioChangeRate.
// Transmission: ratio = |r| / (maxRpm · gears · transmissionMaxRatio).
// Tyres (every frame): on hard ground (or none) each wheel adds inverse lerp(skidMinSlip, skidMaxSlip, combined
// slip) to the skid amount (a sum over the wheels); on soft ground grounded wheels add |v| + |slip.y| to the
// off-road speed, averaged over them.
// Bumps: a wheel whose load rises by more than bumpMinForceDelta in a step thumps (at most every 0.03 s).
// Scrapes follow the controller's smoothed drag speed, hard or soft by the surface; a hard scrape above
// scratchMinSpeed scratches now and then. Impacts play on the controller's impact event. Wind follows speed.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleController;

class VehicleAudio : public sl::Component {
public:
    struct Engine {
        sl::Ref<sl::AudioSource> audioSource;
        float idleRpm = 600, idlePitch = 0.25f, idleVolume = 0.4f;
        float maxRpm = 6000, maxPitch = 1.5f, maxVolume = 0.6f;
        float throttleRpmBoost = 500, throttleVolumeBoost = 0.4f;
        float wheelsToEngineRatio = 16;
        int gears = 5;
        float gearDownRpm = 2500, gearUpRpm = 5000;
        float gearUpRpmRate = 5, gearDownRpmRate = 6;     // 1/s
        float volumeChangeRateUp = 48, volumeChangeRateDown = 16; // 1/s
    };
    struct EngineExtras {
        sl::Ref<sl::AudioSource> turboAudioSource;
        float turboMinRpm = 3500, turboMaxRpm = 5500, turboMinPitch = 0.8f, turboMaxPitch = 1.5f, turboMaxVolume = 1;
        sl::Ref<sl::AudioSource> transmissionAudioSource;
        float transmissionMaxRatio = 0.9f, transmissionMinPitch = 0.2f, transmissionMaxPitch = 1.1f;
        float transmissionMinVolume = 0.1f, transmissionMaxVolume = 0.2f;
    };
    struct Wheels {
        sl::Ref<sl::AudioSource> skidAudioSource;
        float skidMinSlip = 2, skidMaxSlip = 7, skidMinPitch = 0.9f, skidMaxPitch = 0.8f, skidMaxVolume = 0.75f;
        sl::Ref<sl::AudioSource> offroadAudioSource;
        float offroadMinSpeed = 1, offroadMaxSpeed = 20, offroadMinPitch = 0.3f, offroadMaxPitch = 2.5f;
        float offroadMinVolume = 0.3f, offroadMaxVolume = 0.6f;
        sl::ClipHandle bumpAudioClip;
        float bumpMinForceDelta = 2000, bumpMaxForceDelta = 18000, bumpMinVolume = 0.2f, bumpMaxVolume = 0.6f;
    };
    struct Impacts {
        sl::ClipHandle hardImpactAudioClip, softImpactAudioClip;
        float minSpeed = 0.1f, maxSpeed = 10, minPitch = 0.3f, maxPitch = 0.6f, randomPitch = 0.2f;
        float minVolume = 0.7f, maxVolume = 1, randomVolume = 0.2f;
    };
    struct Drags {
        sl::Ref<sl::AudioSource> hardDragAudioSource, softDragAudioSource;
        float minSpeed = 2, maxSpeed = 20, minPitch = 0.6f, maxPitch = 0.8f, minVolume = 0.8f, maxVolume = 1;
        sl::ClipHandle scratchAudioClip;
        float scratchRandomThreshold = 0.02f, scratchMinSpeed = 2, scratchMinInterval = 0.2f;
        float scratchMinPitch = 0.7f, scratchMaxPitch = 1.1f, scratchMinVolume = 0.9f, scratchMaxVolume = 1;
    };
    struct Wind {
        sl::Ref<sl::AudioSource> windAudioSource;
        float minSpeed = 3, maxSpeed = 30, minPitch = 0.5f, maxPitch = 1, maxVolume = 0.5f;
    };
    struct WheelAudioData {
        float lastDownforce = 0;
        float lastWheelBumpTime = 0;
    };

    sl::Ref<sl::AudioSource> audioClipTemplate;
    Engine engine;
    EngineExtras engineExtras;
    Wheels wheels;
    Impacts impacts;
    Drags drags;
    Wind wind;
    float skidRatioChangeRate = 40;     // 1/s
    float offroadSpeedChangeRate = 20;  // 1/s
    float offroadCutoutSpeed = 0.02f;   // m/s
    float dragCutoutSpeed = 0.01f;      // m/s
    float turboRatioChangeRate = 8;     // 1/s
    float wheelsRpmChangeRateLimit = 400; // rpm per second

    int simulatedGear() const { return m_gear; }
    float simulatedEngineRpm() const { return m_engineRpm; }
    float skidRatio() const { return m_skidRatio; }
    float offroadSpeed() const { return m_offroadSpeed; }
    // One-shots started so far (tests and diagnostics).
    int oneShotsPlayed() const { return oneShots_; }

    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;
    void onFrame() override;

    void DoEngineAudio();
    void DoEngineExtraAudio();
    void DoTireAudio();
    void DoImpactAudio();
    void DoBodyDragAudio();
    void DoWheelBumpAudio();
    void DoWindAudio();
    void PlayOneTime(const sl::ClipHandle& clip, const glm::vec3& position, float volume, float pitch = 1.0f);

private:
    friend void registerVehicleAudio(sl::TypeRegistry& registry);
    void ProcessContinuousAudio(sl::AudioSource* audio, float ratio, float minPitch, float maxPitch, float minVolume,
                                float maxVolume);
    void ProcessContinuousAudioPitch(sl::AudioSource* audio, float ratio, float minPitch, float maxPitch);
    void ProcessVolume(sl::AudioSource* audio, float volume, float changeRateUp, float changeRateDown);
    void ProcessSpeedBasedAudio(sl::AudioSource* audio, float speed, float cutoutSpeed, float minSpeed, float maxSpeed,
                                float cutoutPitch, float minPitch, float maxPitch, float minVolume, float maxVolume);
    void ProcessWheelBumpAudio(float suspensionForceDelta, const glm::vec3& position);
    static void StopAudio(sl::AudioSource* audio);
    void VerifyAudioSources();
    void VerifyAudioSource(sl::Ref<sl::AudioSource>& audioSource);
    float random(float lo, float hi);
    float dt() const;

    sl::Ref<VehicleController> m_vehicle;
    float m_engineRpm = 0;
    float m_engineThrottleRpm = 0;
    float m_engineRpmDamp = 0;
    float m_wheelsRpm = 0;
    int m_gear = 0;
    int m_lastGear = 0;
    float m_skidRatio = 0;
    float m_offroadSpeed = 0;
    float m_lastScratchTime = 0;
    float m_turboRatio = 0;
    std::vector<WheelAudioData> m_audioData;
    uint64_t randomState_ = 0x2545F4914F6CDD1Dull;
    int oneShots_ = 0;
};

void registerVehicleAudio(sl::TypeRegistry& registry);

} // namespace game
