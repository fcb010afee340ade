/*
 * Drives the bicycle's crank, its pedalling energy and its stunts. onStart finds the hub, chassis
 * and rider that the later calls use. onFrame turns keys into stunts; four of the five routines
 * are handed to move, which shifts stuntBike a little each frame. onPhysicsStep reads the hub and
 * either pedals or lets EnergyWaste run the crank down, whether or not a stunt is running.
 */
#include "game/twowheel/pedalControls.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/controlHub.h"

namespace game {

namespace {
// Turns an object about its own local x axis (its rotation times a turn about x), degrees.
void turnAboutOwnX(sl::Transform& t, float degrees) {
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}
} // namespace

void pedalControls::onStart() {
    findHub<controlHub>(runtime(), *this, ctrlHub, outsideControls, "controlHub");
    if (!linkToBike)
        linkToBike = object().findComponentInParent<bicycle_code>();
    // The rider "char_anim" on this bicycle (else the first active one in the scene), by its registered type:
    // the rider lives in the rider subsystem, which builds on this one.
    if (!linkToRider) {
        sl::Transform* onBike = transform().root().find("char_anim");
        sl::SceneObject* rider = onBike ? &onBike->object() : runtime().scenes().find("char_anim");
        if (rider)
            for (const auto& c : rider->components())
                if (c->typeName() == "biker_logic_mecanim")
                    linkToRider = c.get();
    }
}

// Calls the rider by method name, so its type need not be known here; without a rider the stunt
// goes on with no animation.
void pedalControls::playA(const char* stunt) {
    if (sl::Component* rider = linkToRider.get())
        runtime().callMethod(*rider, "PlayA", std::string(stunt));
}

void pedalControls::onFrame() {
    const sl::Input& in = runtime().input();
    if (in.keyDown(sl::key::Space))
        startRoutine(StuntBunnyHope());
    if (in.keyDown('n'))
        startRoutine(StuntBackFlip360());
    if (in.keyDown('m'))
        startRoutine(StuntTurnLeft180());
    if (in.keyDown('b'))
        startRoutine(StuntBunnyShiftRight());
    if (in.keyDown('/'))
        startRoutine(StuntHoldForOneSecond());
    if (in.keyDown('2'))
        StuntManual();
}

// Neither tests nor sets inStunt, so it also fires during a timed stunt and leaves the chassis'
// crash test running.
void pedalControls::StuntManual() { playA("manual"); }

sl::Routine pedalControls::move(const char* stunt, float seconds, float height, float pitchDegrees, float yawDegrees,
                                float side) {
    // Tested and set with no co_await in between, so a second routine cannot slip in before the
    // flag is up.
    if (inStunt)
        co_return;
    playA(stunt);
    sl::Transform* t = stuntBike.get();
    inStunt = true;
    stuntIsOn = true;
    slider = 0.0f;
    float lastLift = 0.0f, lastPitch = 0.0f, lastYaw = 0.0f, lastSide = 0.0f;
    // Read once, so changing sliderRight during the move does not change its side.
    const float sign = sliderRight ? 1.0f : -1.0f;
    while (slider < 1.0f) {
        co_await sl::next_frame();
        // Capped at 1 so the last frame lands exactly on the full turn and shift, with the lift
        // back at about zero. A 0.6 s move at 0.02 s a frame adds about 0.033 each time.
        slider = std::min(1.0f, slider + time().delta() / seconds);
        // With no stuntBike the time still runs out, so both flags are cleared as usual.
        if (!t)
            continue;
        const float lift = height * std::sin(glm::pi<float>() * slider);
        const float pitch = pitchDegrees * slider, yaw = yawDegrees * slider, across = sign * side * slider;
        // Changes since the last frame, so physics keeps what it did meanwhile (gravity, the ground).
        const glm::quat turn = glm::angleAxis(glm::radians(yaw - lastYaw), glm::vec3(0, 1, 0));
        // The yaw change multiplies from the left, about the world's vertical; the pitch change
        // from the right, about the bike's own x.
        const glm::quat rot = turn * t->rotation() * glm::angleAxis(glm::radians(pitch - lastPitch), glm::vec3(1, 0, 0));
        const glm::vec3 pos = t->position() + glm::vec3(0, lift - lastLift, 0) + t->right() * (across - lastSide);
        t->setPositionAndRotation(pos, rot);
        lastLift = lift;
        lastPitch = pitch;
        lastYaw = yaw;
        lastSide = across;
    }
    stuntIsOn = false;
    inStunt = false;
}

// Shares the inStunt gate with move but leaves slider and stuntBike alone.
sl::Routine pedalControls::StuntHoldForOneSecond() {
    if (inStunt)
        co_return;
    inStunt = true;
    stuntIsOn = true;
    playA("manual");
    co_await sl::wait_for(1.0f);
    stuntIsOn = false;
    inStunt = false;
}

sl::Routine pedalControls::StuntBunnyHope() { return move("bannyhope", kHopSeconds, kHopHeight, 0.0f, 0.0f, 0.0f); }

// A quarter of the way through, the bike has been turned by -90 degrees and lifted 1.2 × sin(45°),
// about 0.85 m.
sl::Routine pedalControls::StuntBackFlip360() { return move("backflip360", kFlipSeconds, kFlipHeight, -360.0f, 0.0f, 0.0f); }

sl::Routine pedalControls::StuntTurnLeft180() { return move("rightflip180", kTurnSeconds, kTurnHeight, 0.0f, -180.0f, 0.0f); }

sl::Routine pedalControls::StuntBunnyShiftRight() { return move("bannyhope", kShiftSeconds, kHopHeight, 0.0f, 0.0f, kShiftWidth); }

void pedalControls::turnCrank(float degrees) {
    turnAboutOwnX(transform(), degrees);
    if (pedalRight)
        turnAboutOwnX(pedalRight->transform(), degrees);
    if (pedalLeft)
        turnAboutOwnX(pedalLeft->transform(), -degrees); // the pedals turn back so they stay level
}

void pedalControls::onPhysicsStep() {
    const controlHub* hub = outsideControls.get();
    if (!hub)
        return;
    if (hub->Vertical > 0.0f) {
        // The speed is read from the class, not through linkToBike. At 20 km/h the crank turns 5
        // degrees a step.
        turnCrank(bicycle_code::bikeSpeed * 0.25f);
        if (energy < 10.0f)
            energy += 0.01f;
        // Uses the marker's x from before the update below, so the roll trails the stroke by a
        // step. The limit keeps the roll under 20 degrees when the marker is further out.
        if (CoM && veloMan && std::fabs(CoM->localPosition().x) < 0.1f) {
            glm::vec3 e = veloMan->localEulerAngles();
            e.z = CoM->localPosition().x * 200.0f; // the rider rocks with the stroke
            veloMan->setLocalEulerAngles(e);
        }
        if (CoM) {
            glm::vec3 p = CoM->localPosition();
            // A unit quaternion's x lies within -1 to 1, so the marker stays between -0.02 and 0
            // m. The absolute value matters because q and -q are the same rotation.
            p.x = std::fabs(transform().localRotation().x) / 50.0f - 0.02f;
            CoM->setLocalPosition(p);
        }
    } else {
        EnergyWaste();
    }
    if (veloMan) {
        glm::vec3 p = veloMan->localPosition();
        p.x = hub->Horizontal / 10.0f; // leaning into the steering
        veloMan->setLocalPosition(p);
    }
}

// Runs once a physics step while Vertical is zero or negative. A store of 10 lasts about 100
// steps, though filling it takes about 1000.
void pedalControls::EnergyWaste() {
    if (energy <= 0.0f)
        return;
    // The crank runs down: its turn shrinks as the energy goes and runs backwards below 10 - energy km/h.
    const float c = 10.0f - energy;
    // With energy 8 at 20 km/h, c is 2 and the crank turns 4.5 degrees; at 1 km/h it turns -0.25.
    turnCrank((bicycle_code::bikeSpeed - c) * 0.25f);
    energy -= 0.1f;
}

// ctrlHub and outsideControls are not registered, as onStart looks them up.
void registerPedalControls(sl::TypeRegistry& r) {
    r.component<pedalControls>("pedalControls")
        .field("linkToBike", &pedalControls::linkToBike)
        .field("linkToRider", &pedalControls::linkToRider)
        .field("pedalLeft", &pedalControls::pedalLeft)
        .field("pedalRight", &pedalControls::pedalRight)
        .field("energy", &pedalControls::energy, "0 ... 10")
        .field("slider", &pedalControls::slider)
        .field("sliderRight", &pedalControls::sliderRight)
        .field("CoM", &pedalControls::CoM)
        .field("veloMan", &pedalControls::veloMan)
        .field("stuntBike", &pedalControls::stuntBike)
        .field("stuntIsOn", &pedalControls::stuntIsOn)
        .field("inStunt", &pedalControls::inStunt);
}

} // namespace game
