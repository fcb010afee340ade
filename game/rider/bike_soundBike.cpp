/*
 * Drives the motorbike's engine, gear and skid sounds from the chassis's state. onStart finds the
 * engine source, adds the high-RPM and skid sources, plays the start sound and starts
 * playEngineWorkSound, which brings in the two loops after a wait. From then on onFrame sets the
 * engine mix, then handles a restart, a gear change and the skids, in that order. addSourceLike
 * and updateSkidSound are free functions, so the bicycle's sound can use them too.
 */
#include "game/rider/bike_soundBike.h"

#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

// The source is told not to play on enable, so it waits for a caller to start it. With `like` null
// it keeps its own default mix and distances, which the caller may then set.
sl::AudioSource& addSourceLike(sl::SceneObject& owner, const sl::AudioSource* like, sl::ClipHandle clip, bool loop,
                               float pitch, float volume) {
    auto& s = owner.addComponent<sl::AudioSource>();
    s.setPlayOnEnable(false);
    if (like) {
        s.setSpatialBlend(like->spatialMix());
        s.setDopplerLevel(like->dopplerScale());
        s.setMinDistance(like->minDistance());
        s.setMaxDistance(like->maxDistance());
    }
    s.setLoop(loop);
    s.setClip(std::move(clip));
    s.setPitch(pitch);
    s.setVolume(volume);
    return s;
}

// Each rule works on changes: its flag going up plays the source, its flag coming down stops it.
// The rear rule runs first, so when both act in one frame the front rule has the last word on the
// source.
void updateSkidSound(const SkidInputs& in, sl::AudioSource* source, bool& isSkidingRear, bool& isSkidingFront) {
    if (!in.valid())
        return;
    // Rear slide.
    const float s = in.rearStiffness();
    // At stiffness 0.4 and 20 km/h the first frame plays the clip and raises the flag; later
    // frames at 0.4 match neither branch, so the clip isn't restarted.
    if (s < 0.5f && !isSkidingRear && in.speed > 1.0f) {
        if (source)
            source->play();
        isSkidingRear = true;
    } else if ((s >= 0.5f && isSkidingRear) || in.speed <= 1.0f) {
        // At 1 km/h or less this runs on every frame, whether or not a slide was on.
        if (source)
            source->stop();
        isSkidingRear = false;
    }
    // Front brake near full. The stop test is against the full brake, not the start threshold, so a torque
    // held between the two starts and stops the sound on alternate frames.
    const float t = in.frontBrakeTorque();
    const float p = in.frontBrakePower;
    // With frontBrakePower 100 a torque of 90 is enough to start, but only 100 or more keeps the
    // flag up: at a steady 95 it goes up, down and up again.
    if (t >= p - 10.0f && !isSkidingFront && in.speed > 1.0f) {
        if (source)
            source->play();
        isSkidingFront = true;
    } else if ((t < p && isSkidingFront) || in.speed <= 1.0f) {
        if (source)
            source->stop();
        isSkidingFront = false;
    }
}

// While engine_ is empty, as it is before onStart, the object is searched on each call.
sl::AudioSource* bike_soundBike::engineSource() const {
    return engine_ ? engine_.get() : object().findComponent<sl::AudioSource>();
}

void bike_soundBike::onStart() {
    ctrlHub = runtime().scenes().find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->findComponent<MotorBikeControl>() : nullptr;
    engine_ = object().findComponent<sl::AudioSource>(); // before the two added below
    const sl::AudioSource* like = engine_.get();
    // Pitch and volume start at 0, so the high loop is silent until engineSoundUpdate first gives
    // it a value.
    highRPMAudio = &addSourceLike(object(), like, highRPM, true, 0.0f, 0.0f);
    skidSound = &addSourceLike(object(), like, skid, false, 1.0f, 1.0f);
    if (!engine_) // no source of its own: the first one added serves as the engine source
        engine_ = object().findComponent<sl::AudioSource>();
    linkToBike = object().findComponent<pro_bike5Bike>();
    if (sl::AudioSource* e = engineSource(); e && engineStartSound)
        e->playOnce(engineStartSound);
    startRoutine(playEngineWorkSound());
    // Takes the present gear as already sounded; otherwise a bike starting in another gear than
    // lastGear would click on its first frame.
    if (pro_bike5Bike* bike = linkToBike.get())
        lastGear = bike->CurrentGear;
}

sl::Routine bike_soundBike::playEngineWorkSound() {
    // The rest runs engineCatchTime seconds later, so both sources are looked up after the wait
    // rather than held across it.
    co_await sl::wait_for(engineCatchTime);
    if (sl::AudioSource* e = engineSource(); e && IdleRPM) {
        if (e->clip() != IdleRPM)
            e->setClip(IdleRPM);
        e->setLoop(true);
        if (!e->isPlaying())
            e->play();
    }
    // After a restart this loop is normally still running, since onFrame stops only the engine
    // source; the test keeps it from being started again.
    if (sl::AudioSource* h = highRPMAudio.get(); h && !h->isPlaying())
        h->play();
}

void bike_soundBike::engineSoundUpdate() {
    pro_bike5Bike* bike = linkToBike.get();
    sl::AudioSource* e = engineSource();
    if (!bike || !e)
        return;
    // EngineRPM is a static member, one value for the whole class, while the maximum belongs to
    // this bike. At 3000 of 6000 rpm r is 0.5: the engine source gets pitch 1.5 and volume 0.5,
    // the high source 0.5 for both. A maximum of 0 gives r = 0 instead of a division by zero.
    const float r = bike->MaxEngineRPM != 0.0f ? std::fabs(pro_bike5Bike::EngineRPM / bike->MaxEngineRPM) : 0.0f;
    e->setPitch(r + 1.0f);
    e->setVolume(1.0f - r); // below 0 above the maximum: the source holds it at silence
    if (sl::AudioSource* h = highRPMAudio.get()) {
        h->setPitch(r);
        h->setVolume(r);
    }
}

SkidInputs bike_soundBike::skidInputs() const { return skidInputsOf(linkToBike.get()); }

void bike_soundBike::onFrame() {
    engineSoundUpdate();
    MotorBikeControl* hub = outsideControls.get();
    // Placed after engineSoundUpdate so that the pitch of 1 set here stands for the rest of the
    // frame and the start sound begins at normal pitch.
    if (hub && hub->restartBike) {
        if (sl::AudioSource* e = engineSource()) {
            e->stop();
            e->setPitch(1.0f);
            if (engineStartSound)
                e->playOnce(engineStartSound);
        }
        // The stop above ended the idle loop; this routine brings it back once the wait is over.
        startRoutine(playEngineWorkSound());
    }
    if (pro_bike5Bike* bike = linkToBike.get(); bike && bike->CurrentGear != lastGear) {
        if (sl::AudioSource* e = engineSource(); e && gearingSound)
            e->playOnce(gearingSound);
        // Updated even when there is no clip or source, so one change is handled once and never
        // sounds late.
        lastGear = bike->CurrentGear;
    }
    updateSkidSound(skidInputs(), skidSound.get(), isSkidingRear, isSkidingFront);
}

void registerBikeSound(sl::TypeRegistry& r) {
    // engine_ is left out because onStart finds it again from the object.
    r.component<bike_soundBike>("bike_soundBike")
        .field("linkToBike", &bike_soundBike::linkToBike)
        .field("lastGear", &bike_soundBike::lastGear)
        .field("highRPMAudio", &bike_soundBike::highRPMAudio)
        .field("skidSound", &bike_soundBike::skidSound)
        .field("engineStartSound", &bike_soundBike::engineStartSound, "clip name")
        .field("gearingSound", &bike_soundBike::gearingSound, "clip name")
        .field("IdleRPM", &bike_soundBike::IdleRPM, "clip name")
        .field("highRPM", &bike_soundBike::highRPM, "clip name")
        .field("skid", &bike_soundBike::skid, "clip name")
        .field("isSkidingFront", &bike_soundBike::isSkidingFront)
        .field("isSkidingRear", &bike_soundBike::isSkidingRear)
        .field("ctrlHub", &bike_soundBike::ctrlHub)
        .field("outsideControls", &bike_soundBike::outsideControls)
        .field("engineCatchTime", &bike_soundBike::engineCatchTime, "s");
}

} // namespace game
