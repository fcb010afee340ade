#pragma once
// The bicycle's tyre sound: the skid part of the motorbike's sound (see bike_soundBike.h) on the bicycle's
// wheels, front brake and speed. A bicycle has no engine, gears or start sound.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/rider/SkidRules.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class bicycle_code;
class controlHub;

class bike_sound : public sl::Component {
public:
    // Fields, in declaration order.
    sl::Ref<bicycle_code> linkToBike;   // the chassis on the same object
    int lastGear = 0;                   // kept for the scene format; a bicycle has no gears
    sl::Ref<sl::AudioSource> skidSound; // added at start
    sl::ClipHandle skid;                // the skid clip (not looping)
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    sl::Ref<sl::SceneObject> ctrlHub;   // "gameScenario"
    sl::Ref<controlHub> outsideControls;

    void onStart() override;
    void onFrame() override;

    SkidInputs skidInputs() const;
};

void registerBicycleSound(sl::TypeRegistry& registry);

} // namespace game
