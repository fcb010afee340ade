/*
 * Pushes the vehicle's body during the physics step when the mode, the shared isNitro switch and
 * the speed allow it. The body is looked up on enable, and without one the step does nothing.
 */
#include "game/vehicles/VehicleNitro.h"

#include <glm/glm.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace game {

bool VehicleNitro::isNitro = false;

void VehicleNitro::onEnable() { m_rigidbody = object().findComponent<sl::RigidBody>(); }

void VehicleNitro::onPhysicsStep() {
    sl::RigidBody* body = m_rigidbody.get();
    if (mode != Mode::Acceleration || !isNitro || !body)
        return;
    // The length counts speed in any direction, not just forward. At the default values a body at
    // 49.9 m/s still gets the full push, gains 0.2 m/s in a 0.02 s step and ends slightly above
    // 50.
    if (glm::length(body->velocity()) < maxVelocity)
        body->addRelativeForce(glm::vec3(0.0f, 0.0f, value), sl::ForceMode::Acceleration);
}

void registerVehicleNitro(sl::TypeRegistry& r) {
    r.enumeration<VehicleNitro::Mode>("VehicleNitro.Mode", {{"Acceleration", 0}, {"Impulse", 1}});
    r.component<VehicleNitro>("VehicleNitro")
        .field("mode", &VehicleNitro::mode, "Acceleration or Impulse")
        .field("value", &VehicleNitro::value, "m/s²")
        .field("maxVelocity", &VehicleNitro::maxVelocity, "m/s")
        .field("key", &VehicleNitro::key, "key code")
        .field("m_rigidbody", &VehicleNitro::m_rigidbody);
}

} // namespace game
