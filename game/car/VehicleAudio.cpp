/*
 * Makes a car's sounds from the state of the VehicleController on the same object. Enabling finds
 * that controller and subscribes to its impacts, and the updates do nothing until it is found.
 * Each physics step then sets the engine, turbo, transmission, bump, scrape and wind sounds, while
 * the tyre sounds follow the frames. Lasting sounds are loops whose pitch and volume are adjusted
 * as they run; bumps, scratches and impacts each get a short-lived object of their own.
 */
#include "game/car/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/car/VehicleController.h"

namespace game {

namespace {
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Because t is clamped, smoothing with rate * dt never overshoots: a rate of 10 at 0.02 s covers
// 20% of the gap, and a rate of 100 lands on the target.
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Gives the place of v between a and b, held to 0 ... 1, so 3 between 2 and 4 is 0.5. Equal bounds
// give 0 instead of a division by zero.
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
// Moves at a fixed pace, unlike the smoothing with lerp, and lands exactly on the target: from 10
// towards 100 with a step of 4 it gives 14.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
void startLooping(sl::AudioSource& a) {
    a.setLoop(true);
    // The updates come here over and over, so play is called only when the loop is not running
    // yet.
    if (!a.isPlaying())
        a.play();
}
} // namespace

float VehicleAudio::random(float lo, float hi) {
    randomState_ += 0x9e3779b97f4a7c15ull; // SplitMix64
    uint64_t z = randomState_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits of z fit a float exactly, and dividing by 2^24 = 16777216 gives a fraction
    // from 0 up to but not including 1, which is then stretched from lo to hi.
    return lo + (hi - lo) * static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

float VehicleAudio::dt() const { return time().delta(); }

void VehicleAudio::onEnable() {
    VehicleController* car = object().findComponent<VehicleController>();
    // m_vehicle is kept while the component is disabled, so it still holds the same controller on
    // a second enable and this is false then.
    const bool first = !m_vehicle || m_vehicle.get() != car;
    m_vehicle = car ? sl::Ref<VehicleController>(car) : sl::Ref<VehicleController>();
    if (car) {
        car->processContacts = true;
        car->computeExtendedTireData = true;
        // One subscription for the component's life: enabled again, it must not play every impact twice.
        if (first) {
            sl::Ref<sl::Component> self = ref();
            car->onImpact.add([this, self] {
                // The controller keeps the listener, so it must check that this component still
                // exists and is live; impacts while it is disabled make no sound.
                if (self && isLive())
                    DoImpactAudio();
            });
        }
    } else {
        SL_LOG_WARN("game", object().path() << ": VehicleAudio needs a VehicleController on its object; it stays silent");
    }
    // The gear formula in DoEngineAudio starts its upper gears at 2 and subtracts gears - 2, so it
    // needs at least two.
    engine.gears = std::max(engine.gears, 2);
    // This rate holds until the first gear change picks one.
    m_engineRpmDamp = engine.gearUpRpmRate;
    m_wheelsRpm = 0;
    VerifyAudioSources();
}

void VehicleAudio::onDisable() { StopAudio(engine.audioSource.get()); }

void VehicleAudio::VerifyAudioSource(sl::Ref<sl::AudioSource>& source) {
    // A source has to sit below the car in the hierarchy. One that does not is cleared, and the
    // methods that take a source pointer then skip its sound; a cleared audioClipTemplate makes
    // PlayOneTime use its own settings instead.
    if (!source)
        return;
    if (!source->transform().isChildOf(transform())) {
        SL_LOG_WARN("game", object().name() << ": VehicleAudio: The audio source [" << source->object().name()
                                            << "] is not child of this vehicle. Disabled.");
        source = nullptr;
    }
}

void VehicleAudio::VerifyAudioSources() {
    VerifyAudioSource(engine.audioSource);
    VerifyAudioSource(engineExtras.turboAudioSource);
    VerifyAudioSource(engineExtras.transmissionAudioSource);
    VerifyAudioSource(wheels.skidAudioSource);
    VerifyAudioSource(wheels.offroadAudioSource);
    VerifyAudioSource(drags.hardDragAudioSource);
    VerifyAudioSource(drags.softDragAudioSource);
    VerifyAudioSource(wind.windAudioSource);
    VerifyAudioSource(audioClipTemplate);
}

void VehicleAudio::onPhysicsStep() {
    VehicleController* car = m_vehicle.get();
    if (!car)
        return;
    // Keeps one bump record per wheel. When the number of wheels changes, all the records start
    // afresh, since the old ones may no longer belong to the same wheels.
    if (m_audioData.size() != car->wheelData().size())
        m_audioData.assign(car->wheelData().size(), WheelAudioData{});
    // The engine goes first because the turbo and transmission sounds read the m_engineRpm and
    // m_wheelsRpm it works out in this step.
    DoEngineAudio();
    DoEngineExtraAudio();
    DoWheelBumpAudio();
    DoBodyDragAudio();
    DoWindAudio();
}

void VehicleAudio::onFrame() {
    if (m_vehicle)
        DoTireAudio();
}

// ---- Shared rules ---------------------------------------------------------------------------------------------

void VehicleAudio::ProcessContinuousAudio(sl::AudioSource* a, float ratio, float minPitch, float maxPitch,
                                          float minVolume, float maxVolume) {
    if (!a)
        return;
    // The ratio may lie outside 0 ... 1, as the lerp clamps it. The loop keeps running even at
    // volume 0, so the sound can swell again without starting over.
    a->setPitch(lerp(minPitch, maxPitch, ratio));
    a->setVolume(lerp(minVolume, maxVolume, ratio));
    startLooping(*a);
}

void VehicleAudio::ProcessContinuousAudioPitch(sl::AudioSource* a, float ratio, float minPitch, float maxPitch) {
    if (!a)
        return;
    // Leaves the volume alone: the engine sets it through ProcessVolume, with separate rates for
    // rising and falling.
    a->setPitch(lerp(minPitch, maxPitch, ratio));
    startLooping(*a);
}

void VehicleAudio::ProcessVolume(sl::AudioSource* a, float volume, float up, float down) {
    if (!a)
        return;
    // Each call closes a share of the gap to the wanted volume: from 0.4 to 0.8 with a rate of 10
    // and 0.02 s, it moves to 0.48.
    const float rate = a->volume() < volume ? up : down;
    a->setVolume(lerp(a->volume(), volume, rate * dt()));
}

void VehicleAudio::ProcessSpeedBasedAudio(sl::AudioSource* a, float speed, float cutoutSpeed, float minSpeed,
                                          float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                                          float minVolume, float maxVolume) {
    if (!a)
        return;
    // Below the cutout speed the loop is stopped rather than turned down, so it is started again
    // when the speed returns.
    if (speed < cutoutSpeed) {
        if (a->isPlaying())
            a->stop();
        return;
    }
    float pitch, volume;
    // Two ramps meet at minSpeed with the same pitch and volume, so there is no jump there. With a
    // cutout of 1, a minimum of 3 and a maximum of 11, speed 2 gives half of minVolume, and speed
    // 7 gives the middle between minVolume and maxVolume.
    if (speed < minSpeed) {
        const float k = inverseLerp(cutoutSpeed, minSpeed, speed);
        pitch = lerp(cutoutPitch, minPitch, k);
        volume = lerp(0.0f, minVolume, k);
    } else {
        const float k = inverseLerp(minSpeed, maxSpeed, speed);
        pitch = lerp(minPitch, maxPitch, k);
        volume = lerp(minVolume, maxVolume, k);
    }
    a->setPitch(pitch);
    a->setVolume(volume);
    startLooping(*a);
}

void VehicleAudio::StopAudio(sl::AudioSource* a) {
    if (a)
        a->stop();
}

void VehicleAudio::PlayOneTime(const sl::ClipHandle& clip, const glm::vec3& position, float volume, float pitch) {
    // Inaudible sounds create no object. Random variation can take the volume or pitch of an
    // impact below 0, and such a sound ends here too.
    if (volume < 0.01f || pitch < 0.01f || !clip)
        return;
    sl::SceneObject* holder;
    sl::AudioSource* source;
    // The template lends its parent, spatial blend and distances, but its volume and pitch are not
    // used. Without a template the sound is fully spatial and its object hangs under the car.
    if (audioClipTemplate) {
        sl::SceneObject& t = audioClipTemplate->object();
        holder = &scene().createObject("One shot audio", t.transform().parent());
        holder->transform().setPosition(position);
        source = &holder->addComponent<sl::AudioSource>();
        source->setSpatialBlend(audioClipTemplate->spatialMix());
        source->setMinDistance(audioClipTemplate->minDistance());
        source->setMaxDistance(audioClipTemplate->maxDistance());
    } else {
        holder = &scene().createObject("One shot audio", &transform());
        holder->transform().setPosition(position);
        source = &holder->addComponent<sl::AudioSource>();
        source->setSpatialBlend(1.0f);
    }
    // Playback starts by the explicit call below, after the clip, volume and pitch are set.
    source->setPlayOnEnable(false);
    source->setClip(clip);
    source->setVolume(volume);
    source->setPitch(pitch);
    source->setDopplerLevel(0.0f);
    source->play();
    ++oneShots_;
    // The pitch is also the playback rate, so it stretches or shortens the object's life: a 2 s
    // clip at pitch 0.5 needs 4 s before its object may go.
    scene().destroyAfter(*holder, static_cast<float>(clip->length() / std::max(pitch, 0.01f)));
}

// ---- Engine ---------------------------------------------------------------------------------------------------

void VehicleAudio::DoEngineAudio() {
    VehicleController* car = m_vehicle.get();
    float sum = 0.0f;
    int driven = 0;
    // Undriven wheels are left out, so the engine note follows the wheels the engine turns,
    // including when they spin faster than the car moves.
    for (const auto& wd : car->wheelData())
        if (wd.wheel.drive) {
            sum += wd.angularVelocity;
            ++driven;
        }
    // Without a driven wheel there is no average to take, and dividing by the count would fail.
    // The rpm values stay as they were.
    if (driven == 0) {
        StopAudio(engine.audioSource.get());
        return;
    }
    const float t = dt();
    const float average = sum / static_cast<float>(driven);
    // Radians per second become degrees per second, and dividing by 6 gives rpm, as one rpm is 6
    // degrees per second: 10 rad/s is about 95.5 rpm. The limit on the change keeps sudden wheel
    // spin from making the engine note leap.
    m_wheelsRpm = moveTowards(m_wheelsRpm, average * 57.29578f / 6.0f, wheelsRpmChangeRateLimit * t);
    const float r = m_wheelsRpm * engine.wheelsToEngineRatio;
    float target;
    // Under 1 wheel rpm either way the car counts as standing, gear 0, which keeps the gear from
    // flickering between forward and reverse.
    if (std::fabs(m_wheelsRpm) < 1.0f) {
        m_gear = 0;
        target = engine.idleRpm + std::fabs(r);
    } else if (r < 0.0f) {
        m_gear = -1;
        target = std::fabs(r) + engine.idleRpm;
    } else if (r < engine.gearUpRpm - engine.idleRpm) {
        // First gear starts from idleRpm and ends where the engine would reach gearUpRpm.
        m_gear = 1;
        target = r + engine.idleRpm;
    } else {
        // Each higher gear spans w, from gearDownRpm up to gearUpRpm. With idle 600, down 3000 and
        // up 5000, first gear ends at r = 4400; r = 7000 leaves e = 2600 and w = 2000, so the gear
        // is 1 + 2 = 3 and the target is 600 + 3000 = 3600 rpm.
        const float e = r - (engine.gearUpRpm - engine.idleRpm);
        // At least 1, so that close or swapped shift points cannot cause a division by zero.
        const float w = std::max(engine.gearUpRpm - engine.gearDownRpm, 1.0f);
        const int g = static_cast<int>(e / w) + 2;
        if (g <= engine.gears) {
            m_gear = g;
            target = std::fmod(e, w) + engine.gearDownRpm;
        } else {
            m_gear = engine.gears;
            // The top gear has no next one to shift to, so its rpm climbs on past gearUpRpm. With
            // 5 gears and the numbers above, e = 9000 gives 9000 - 6000 + 3000 = 6000 rpm.
            target = e - w * static_cast<float>(engine.gears - 2) + engine.gearDownRpm;
        }
    }
    // std::clamp needs its bounds in order, so maxRpm must not be set below 10.
    target = std::clamp(target, 10.0f, engine.maxRpm);
    if (m_gear != m_lastGear) {
        // The rate picked at a shift stays in use until the next one. Reverse is -1 and standing
        // 0, so going from reverse to standing counts as a shift up.
        m_engineRpmDamp = m_gear > m_lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;
        m_lastGear = m_gear;
    }
    m_engineRpm = lerp(m_engineRpm, target, m_engineRpmDamp * t);
    // The throttle's share is smoothed apart from the wheel-driven rpm and added just for the
    // sound below, so it does not affect the choice of gear.
    m_engineThrottleRpm = lerp(m_engineThrottleRpm, car->throttleInput * engine.throttleRpmBoost, m_engineRpmDamp * t);
    if (sl::AudioSource* a = engine.audioSource.get()) {
        const float k = inverseLerp(engine.idleRpm, engine.maxRpm, m_engineRpm + m_engineThrottleRpm);
        ProcessContinuousAudioPitch(a, k, engine.idlePitch, engine.maxPitch);
        ProcessVolume(a, lerp(engine.idleVolume, engine.maxVolume, k) + std::fabs(car->throttleInput) * engine.throttleVolumeBoost,
                      engine.volumeChangeRateUp, engine.volumeChangeRateDown);
    }
}

void VehicleAudio::DoEngineExtraAudio() {
    const VehicleController* car = m_vehicle.get();
    const EngineExtras& x = engineExtras;
    // The turbo needs both engine speed and throttle: halfway between the rpm limits with a
    // throttle of 0.5 gives 0.25, and a negative throttle gives 0.
    const float target = inverseLerp(x.turboMinRpm, x.turboMaxRpm, m_engineRpm) * clamp01(car->throttleInput);
    m_turboRatio = lerp(m_turboRatio, target, turboRatioChangeRate * dt());
    ProcessContinuousAudio(x.turboAudioSource.get(), m_turboRatio, x.turboMinPitch, x.turboMaxPitch, 0.0f, x.turboMaxVolume);
    // Measures the rpm before gearing, so the whine rises through the shifts instead of dropping
    // at each one. With maxRpm 6000, 5 gears and a transmissionMaxRatio of 0.5, full pitch comes
    // at 15000. The lower bound of 1 guards the division.
    const float ratio = std::fabs(m_wheelsRpm * engine.wheelsToEngineRatio) /
                        std::max(engine.maxRpm * static_cast<float>(engine.gears) * x.transmissionMaxRatio, 1.0f);
    ProcessContinuousAudio(x.transmissionAudioSource.get(), ratio, x.transmissionMinPitch, x.transmissionMaxPitch,
                           x.transmissionMinVolume, x.transmissionMaxVolume);
}

// ---- Tyres, bumps, scrapes, impacts, wind ---------------------------------------------------------------------

void VehicleAudio::DoTireAudio() {
    const VehicleController* car = m_vehicle.get();
    float skid = 0.0f, offroad = 0.0f;
    int offroadWheels = 0;
    for (const auto& wd : car->wheelData()) {
        // A wheel without a ground material is treated as being on hard ground and adds to the
        // skid.
        if (wd.groundMaterial && wd.groundMaterial->surfaceType == GroundMaterial::SurfaceType::Soft) {
            if (wd.grounded) {
                // Slip adds to the wheel's speed, so a wheel slipping in place on soft ground is
                // heard too. Airborne wheels add nothing here.
                offroad += glm::length(wd.velocity) + std::fabs(wd.tireSlip.y);
                ++offroadWheels;
            }
        } else {
            // The wheels are summed, not averaged, so a single wheel at skidMaxSlip is enough for
            // the full sound. With several skidding the sum can pass 1; the output is clamped, but
            // the smoothed ratio then takes longer to fade.
            skid += inverseLerp(wheels.skidMinSlip, wheels.skidMaxSlip, wd.combinedTireSlip);
        }
    }
    const float t = dt();
    m_skidRatio = lerp(m_skidRatio, skid, skidRatioChangeRate * t);
    ProcessContinuousAudio(wheels.skidAudioSource.get(), m_skidRatio, wheels.skidMinPitch, wheels.skidMaxPitch, 0.0f,
                           wheels.skidMaxVolume);
    // A sum from a single wheel is already its average, and with none it stays 0.
    if (offroadWheels >= 2)
        offroad /= static_cast<float>(offroadWheels);
    // Smoothing the speed makes the sound fade after the wheels leave soft ground; it stops once
    // the smoothed speed falls under the cutout.
    m_offroadSpeed = lerp(m_offroadSpeed, offroad, offroadSpeedChangeRate * t);
    ProcessSpeedBasedAudio(wheels.offroadAudioSource.get(), m_offroadSpeed, offroadCutoutSpeed, wheels.offroadMinSpeed,
                           wheels.offroadMaxSpeed, 0.0f, wheels.offroadMinPitch, wheels.offroadMaxPitch,
                           wheels.offroadMinVolume, wheels.offroadMaxVolume);
}

void VehicleAudio::DoWheelBumpAudio() {
    if (!wheels.bumpAudioClip)
        return;
    const auto& data = m_vehicle->wheelData();
    const float now = static_cast<float>(time().physicsTime);
    for (size_t i = 0; i < data.size() && i < m_audioData.size(); ++i) {
        WheelAudioData& a = m_audioData[i];
        // A bump is a jump in the wheel's load between two steps: from 2000 N to 5000 N is a delta
        // of 3000.
        const float delta = data[i].downforce - a.lastDownforce;
        // Stored even when no bump sounds, so that the next delta again covers one step.
        a.lastDownforce = data[i].downforce;
        // The pause of 0.03 s is kept per wheel, so one hard landing does not repeat on the same
        // wheel in successive steps, yet the other wheels can still sound.
        if (delta > wheels.bumpMinForceDelta && now - a.lastWheelBumpTime > 0.03f && data[i].transform) {
            ProcessWheelBumpAudio(delta, data[i].transform->position());
            a.lastWheelBumpTime = now;
        }
    }
}

void VehicleAudio::ProcessWheelBumpAudio(float delta, const glm::vec3& position) {
    const float volume = lerp(wheels.bumpMinVolume, wheels.bumpMaxVolume,
                              inverseLerp(wheels.bumpMinForceDelta, wheels.bumpMaxForceDelta, delta));
    PlayOneTime(wheels.bumpAudioClip, position, volume, 1.0f);
}

void VehicleAudio::DoBodyDragAudio() {
    const VehicleController* car = m_vehicle.get();
    const float s = glm::length(car->localDragVelocity());
    // Just one of the two loops gets the drag speed. The other gets 0, which stops it as long as
    // dragCutoutSpeed is above 0.
    const bool hard = car->isHardDrag();
    ProcessSpeedBasedAudio(drags.hardDragAudioSource.get(), hard ? s : 0.0f, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0.0f, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);
    ProcessSpeedBasedAudio(drags.softDragAudioSource.get(), hard ? 0.0f : s, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0.0f, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);
    const float now = static_cast<float>(time().physicsTime);
    // The chance is drawn anew each step while the car scrapes fast enough on a hard surface: a
    // threshold of 0.02 at 50 steps per second means about one scratch a second, before
    // scratchMinInterval thins them out.
    if (drags.scratchAudioClip && s > drags.scratchMinSpeed && hard && random(0.0f, 1.0f) < drags.scratchRandomThreshold &&
        now - m_lastScratchTime > drags.scratchMinInterval) {
        // The contact point is kept in the car's own space, so it is turned into a world position
        // before the sound is placed.
        PlayOneTime(drags.scratchAudioClip, transform().transformPoint(car->localDragPosition()),
                    random(drags.scratchMinVolume, drags.scratchMaxVolume),
                    random(drags.scratchMinPitch, drags.scratchMaxPitch));
        m_lastScratchTime = now;
    }
}

void VehicleAudio::DoImpactAudio() {
    const VehicleController* car = m_vehicle.get();
    if (!car || (!impacts.hardImpactAudioClip && !impacts.softImpactAudioClip))
        return;
    const float v = glm::length(car->localImpactVelocity());
    if (v <= impacts.minSpeed)
        return;
    const float k = inverseLerp(impacts.minSpeed, impacts.maxSpeed, v);
    // The hard clip also serves soft impacts when no soft clip is set. A hard impact never falls
    // back to the soft clip and stays silent without its own.
    const sl::ClipHandle& clip = impacts.softImpactAudioClip && !car->isHardImpact() ? impacts.softImpactAudioClip
                                                                                     : impacts.hardImpactAudioClip;
    if (!clip)
        return;
    const glm::vec3 at = transform().transformPoint(car->localImpactPosition());
    // The variation goes both ways around the value for the speed, so repeated hits at the same
    // speed do not sound alike.
    const float volume = lerp(impacts.minVolume, impacts.maxVolume, k) + random(-impacts.randomVolume, impacts.randomVolume);
    const float pitch = lerp(impacts.minPitch, impacts.maxPitch, k) + random(-impacts.randomPitch, impacts.randomPitch);
    PlayOneTime(clip, at, volume, pitch);
}

void VehicleAudio::DoWindAudio() {
    const sl::RigidBody* body = m_vehicle->cachedRigidbody();
    if (!body)
        return;
    // Uses the speed in any direction. At or below wind.minSpeed the ratio is 0, so the loop runs
    // on at volume 0.
    const float k = inverseLerp(wind.minSpeed, wind.maxSpeed, glm::length(body->velocity()));
    ProcessContinuousAudio(wind.windAudioSource.get(), k, wind.minPitch, wind.maxPitch, 0.0f, wind.maxVolume);
}

void registerVehicleAudio(sl::TypeRegistry& r) {
    using VA = VehicleAudio;
    // Each nested settings struct gets a record of its own, with units in the field notes; a new
    // setting needs a line in its record here.
    r.record<VA::Engine>("VehicleAudio.Engine")
        .field("audioSource", &VA::Engine::audioSource)
        .field("idleRpm", &VA::Engine::idleRpm, "rpm")
        .field("idlePitch", &VA::Engine::idlePitch, "rate")
        .field("idleVolume", &VA::Engine::idleVolume, "0 ... 1")
        .field("maxRpm", &VA::Engine::maxRpm, "rpm")
        .field("maxPitch", &VA::Engine::maxPitch, "rate")
        .field("maxVolume", &VA::Engine::maxVolume, "0 ... 1")
        .field("throttleRpmBoost", &VA::Engine::throttleRpmBoost, "rpm")
        .field("throttleVolumeBoost", &VA::Engine::throttleVolumeBoost, "0 ... 1")
        .field("wheelsToEngineRatio", &VA::Engine::wheelsToEngineRatio, "engine rpm per wheel rpm")
        .field("gears", &VA::Engine::gears, "forward gears")
        .field("gearDownRpm", &VA::Engine::gearDownRpm, "rpm")
        .field("gearUpRpm", &VA::Engine::gearUpRpm, "rpm")
        .field("gearUpRpmRate", &VA::Engine::gearUpRpmRate, "1/s")
        .field("gearDownRpmRate", &VA::Engine::gearDownRpmRate, "1/s")
        .field("volumeChangeRateUp", &VA::Engine::volumeChangeRateUp, "1/s")
        .field("volumeChangeRateDown", &VA::Engine::volumeChangeRateDown, "1/s");
    r.record<VA::EngineExtras>("VehicleAudio.EngineExtras")
        .field("turboAudioSource", &VA::EngineExtras::turboAudioSource)
        .field("turboMinRpm", &VA::EngineExtras::turboMinRpm, "rpm")
        .field("turboMaxRpm", &VA::EngineExtras::turboMaxRpm, "rpm")
        .field("turboMinPitch", &VA::EngineExtras::turboMinPitch, "rate")
        .field("turboMaxPitch", &VA::EngineExtras::turboMaxPitch, "rate")
        .field("turboMaxVolume", &VA::EngineExtras::turboMaxVolume, "0 ... 1")
        .field("transmissionAudioSource", &VA::EngineExtras::transmissionAudioSource)
        .field("transmissionMaxRatio", &VA::EngineExtras::transmissionMaxRatio, "ratio")
        .field("transmissionMinPitch", &VA::EngineExtras::transmissionMinPitch, "rate")
        .field("transmissionMaxPitch", &VA::EngineExtras::transmissionMaxPitch, "rate")
        .field("transmissionMinVolume", &VA::EngineExtras::transmissionMinVolume, "0 ... 1")
        .field("transmissionMaxVolume", &VA::EngineExtras::transmissionMaxVolume, "0 ... 1");
    r.record<VA::Wheels>("VehicleAudio.Wheels")
        .field("skidAudioSource", &VA::Wheels::skidAudioSource)
        .field("skidMinSlip", &VA::Wheels::skidMinSlip, "m/s")
        .field("skidMaxSlip", &VA::Wheels::skidMaxSlip, "m/s")
        .field("skidMinPitch", &VA::Wheels::skidMinPitch, "rate")
        .field("skidMaxPitch", &VA::Wheels::skidMaxPitch, "rate")
        .field("skidMaxVolume", &VA::Wheels::skidMaxVolume, "0 ... 1")
        .field("offroadAudioSource", &VA::Wheels::offroadAudioSource)
        .field("offroadMinSpeed", &VA::Wheels::offroadMinSpeed, "m/s")
        .field("offroadMaxSpeed", &VA::Wheels::offroadMaxSpeed, "m/s")
        .field("offroadMinPitch", &VA::Wheels::offroadMinPitch, "rate")
        .field("offroadMaxPitch", &VA::Wheels::offroadMaxPitch, "rate")
        .field("offroadMinVolume", &VA::Wheels::offroadMinVolume, "0 ... 1")
        .field("offroadMaxVolume", &VA::Wheels::offroadMaxVolume, "0 ... 1")
        .field("bumpAudioClip", &VA::Wheels::bumpAudioClip, "clip name")
        .field("bumpMinForceDelta", &VA::Wheels::bumpMinForceDelta, "N")
        .field("bumpMaxForceDelta", &VA::Wheels::bumpMaxForceDelta, "N")
        .field("bumpMinVolume", &VA::Wheels::bumpMinVolume, "0 ... 1")
        .field("bumpMaxVolume", &VA::Wheels::bumpMaxVolume, "0 ... 1");
    r.record<VA::Impacts>("VehicleAudio.Impacts")
        .field("hardImpactAudioClip", &VA::Impacts::hardImpactAudioClip, "clip name")
        .field("softImpactAudioClip", &VA::Impacts::softImpactAudioClip, "clip name")
        .field("minSpeed", &VA::Impacts::minSpeed, "m/s")
        .field("maxSpeed", &VA::Impacts::maxSpeed, "m/s")
        .field("minPitch", &VA::Impacts::minPitch, "rate")
        .field("maxPitch", &VA::Impacts::maxPitch, "rate")
        .field("randomPitch", &VA::Impacts::randomPitch, "rate")
        .field("minVolume", &VA::Impacts::minVolume, "0 ... 1")
        .field("maxVolume", &VA::Impacts::maxVolume, "0 ... 1")
        .field("randomVolume", &VA::Impacts::randomVolume, "0 ... 1");
    r.record<VA::Drags>("VehicleAudio.Drags")
        .field("hardDragAudioSource", &VA::Drags::hardDragAudioSource)
        .field("softDragAudioSource", &VA::Drags::softDragAudioSource)
        .field("minSpeed", &VA::Drags::minSpeed, "m/s")
        .field("maxSpeed", &VA::Drags::maxSpeed, "m/s")
        .field("minPitch", &VA::Drags::minPitch, "rate")
        .field("maxPitch", &VA::Drags::maxPitch, "rate")
        .field("minVolume", &VA::Drags::minVolume, "0 ... 1")
        .field("maxVolume", &VA::Drags::maxVolume, "0 ... 1")
        .field("scratchAudioClip", &VA::Drags::scratchAudioClip, "clip name")
        .field("scratchRandomThreshold", &VA::Drags::scratchRandomThreshold, "chance per step")
        .field("scratchMinSpeed", &VA::Drags::scratchMinSpeed, "m/s")
        .field("scratchMinInterval", &VA::Drags::scratchMinInterval, "s")
        .field("scratchMinPitch", &VA::Drags::scratchMinPitch, "rate")
        .field("scratchMaxPitch", &VA::Drags::scratchMaxPitch, "rate")
        .field("scratchMinVolume", &VA::Drags::scratchMinVolume, "0 ... 1")
        .field("scratchMaxVolume", &VA::Drags::scratchMaxVolume, "0 ... 1");
    r.record<VA::Wind>("VehicleAudio.Wind")
        .field("windAudioSource", &VA::Wind::windAudioSource)
        .field("minSpeed", &VA::Wind::minSpeed, "m/s")
        .field("maxSpeed", &VA::Wind::maxSpeed, "m/s")
        .field("minPitch", &VA::Wind::minPitch, "rate")
        .field("maxPitch", &VA::Wind::maxPitch, "rate")
        .field("maxVolume", &VA::Wind::maxVolume, "0 ... 1");
    // Only settings are listed. Running state such as m_engineRpm, m_gear and m_skidRatio is left
    // out, as the updates work it out anew.
    r.component<VA>("VehicleAudio")
        .field("audioClipTemplate", &VA::audioClipTemplate)
        .field("engine", &VA::engine)
        .field("engineExtras", &VA::engineExtras)
        .field("wheels", &VA::wheels)
        .field("impacts", &VA::impacts)
        .field("drags", &VA::drags)
        .field("wind", &VA::wind)
        .field("skidRatioChangeRate", &VA::skidRatioChangeRate, "1/s")
        .field("offroadSpeedChangeRate", &VA::offroadSpeedChangeRate, "1/s")
        .field("offroadCutoutSpeed", &VA::offroadCutoutSpeed, "m/s")
        .field("dragCutoutSpeed", &VA::dragCutoutSpeed, "m/s")
        .field("turboRatioChangeRate", &VA::turboRatioChangeRate, "1/s")
        .field("wheelsRpmChangeRateLimit", &VA::wheelsRpmChangeRateLimit, "rpm/s");
}

} // namespace game
