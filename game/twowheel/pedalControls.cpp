#include "game/twowheel/pedalControls.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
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
}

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
        turnCrank(bicycle_code::bikeSpeed * 0.25f);
        if (energy < 10.0f)
            energy += 0.01f;
        if (CoM && veloMan && std::fabs(CoM->localPosition().x) < 0.1f) {
            glm::vec3 e = veloMan->localEulerAngles();
            e.z = CoM->localPosition().x * 200.0f; // the rider rocks with the stroke
            veloMan->setLocalEulerAngles(e);
        }
        if (CoM) {
            glm::vec3 p = CoM->localPosition();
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

void pedalControls::EnergyWaste() {
    if (energy <= 0.0f)
        return;
    // The crank runs down: its turn shrinks as the energy goes and runs backwards below 10 - energy km/h.
    const float c = 10.0f - energy;
    turnCrank((bicycle_code::bikeSpeed - c) * 0.25f);
    energy -= 0.1f;
}

void registerPedalControls(sl::TypeRegistry& r) {
    r.component<pedalControls>("pedalControls")
        .field("linkToBike", &pedalControls::linkToBike)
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
