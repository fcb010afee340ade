#pragma once
// The motorbike's engine and tyre sound. The engine is two looping sources whose pitch and volume follow the
// engine's revolutions: with r = |EngineRPM / MaxEngineRPM|,
//     engine source:    pitch r + 1, volume 1 − r   (the idle clip rises an octave and fades out)
//     high-RPM source:  pitch r,     volume r       (the high clip fades in)
// A gear change clicks once on the engine source; the restart input plays the start sound again (every frame
// it is held, each copy over the last). The skid source plays the skid clip from its start when the rear tyre
// begins to slide sideways or the front brake nears full, and stops when that ends or the bike is below 1 km/h;
// the two skid rules share the one source.
//
// The engine source is the first audio source on the motorbike object, which the scene gives it; the two this
// component adds come after it. The engine-work routine waits for the start sound to turn over, then sets the
// engine source looping the idle clip and starts the high-RPM loop.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/rider/SkidRules.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class pro_bike5Bike;
class MotorBikeControl;

class bike_soundBike : public sl::Component {
public:
    // Fields, in declaration order.
    sl::Ref<pro_bike5Bike> linkToBike;      // the chassis on the same object
    int lastGear = 0;                       // the gear whose change was last sounded
    sl::Ref<sl::AudioSource> highRPMAudio;  // added at start
    sl::Ref<sl::AudioSource> skidSound;     // added at start
    sl::ClipHandle engineStartSound;        // played at start and at each restart
    sl::ClipHandle gearingSound;            // one click per gear change
    sl::ClipHandle IdleRPM;                 // the engine source's loop once the engine runs
    sl::ClipHandle highRPM;                 // the high-RPM source's loop
    sl::ClipHandle skid;                    // the skid source's clip (not looping)
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    sl::Ref<sl::SceneObject> ctrlHub;       // "gameScenario"
    sl::Ref<MotorBikeControl> outsideControls;

    // Seconds of the start sound before the idle loop takes over (the starter's whirr and the catch).
    float engineCatchTime = 0.7f;

    void onStart() override;
    void onFrame() override;

    // The engine-work routine: started after the start sound at set-up and at each restart.
    sl::Routine playEngineWorkSound();

    // The source the engine plays on (the object's first audio source), or null.
    sl::AudioSource* engineSource() const;

private:
    friend void registerBikeSound(sl::TypeRegistry& registry);
    sl::Ref<sl::AudioSource> engine_; // the object's first audio source, found at start
    void engineSoundUpdate();
    SkidInputs skidInputs() const;
};

// Adds an audio source to `owner` that sounds from the same place as `like` (its 3D mix and distances).
sl::AudioSource& addSourceLike(sl::SceneObject& owner, const sl::AudioSource* like, sl::ClipHandle clip, bool loop,
                               float pitch, float volume);

// The shared skid rules of the motorbike and bicycle sound; `source` is the one skid source.
void updateSkidSound(const SkidInputs& in, sl::AudioSource* source, bool& isSkidingRear, bool& isSkidingFront);

void registerBikeSound(sl::TypeRegistry& registry);

} // namespace game
