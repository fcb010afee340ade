/*
 * Plays a bicycle's skid sound. onStart adds one source holding the skid clip and finds the
 * chassis; on each frame skidInputs reads that chassis and updateSkidSound starts or stops the
 * source. The rules and the helper that adds the source are shared with the motorbike's sound.
 */
#include "game/rider/bike_sound.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/rider/bike_soundBike.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/controlHub.h"

namespace game {

void bike_sound::onStart() {
    ctrlHub = runtime().scenes().find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->findComponent<controlHub>() : nullptr;
    // Looked up before addSourceLike adds the skid source, so `like` can only be a source the
    // object already had.
    const sl::AudioSource* like = object().findComponent<sl::AudioSource>();
    sl::AudioSource& s = addSourceLike(object(), like, skid, false, 1.0f, 1.0f);
    if (!like) { // a bicycle carries no sound of its own: the skid still comes from the wheels' place
        s.setSpatialBlend(0.8f);
        s.setMinDistance(6.0f);
        s.setMaxDistance(120.0f);
    }
    skidSound = &s;
    linkToBike = object().findComponent<bicycle_code>();
}

SkidInputs bike_sound::skidInputs() const { return skidInputsOf(linkToBike.get()); }

// The two flags go in by reference and carry the skid state from one frame to the next.
void bike_sound::onFrame() { updateSkidSound(skidInputs(), skidSound.get(), isSkidingRear, isSkidingFront); }

void registerBicycleSound(sl::TypeRegistry& r) {
    r.component<bike_sound>("bike_sound")
        .field("linkToBike", &bike_sound::linkToBike)
        .field("lastGear", &bike_sound::lastGear)
        .field("skidSound", &bike_sound::skidSound)
        .field("skid", &bike_sound::skid, "clip name")
        .field("isSkidingFront", &bike_sound::isSkidingFront)
        .field("isSkidingRear", &bike_sound::isSkidingRear)
        .field("ctrlHub", &bike_sound::ctrlHub)
        .field("outsideControls", &bike_sound::outsideControls);
}

} // namespace game
