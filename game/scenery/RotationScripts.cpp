/*
 * Turns objects by a fixed rate times the frame time, so the speed does not depend on the frame
 * rate. Two components share turnYaw; the third turns in the object's own frame.
 */
#include "game/scenery/RotationScripts.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
constexpr float kTurntableRate = 4.0f; // degrees per second
constexpr float kWheelRate = 10.0f;    // degrees per second
constexpr float kSpinnerRate = 40.0f;  // degrees per second about the object's forward axis

// Reads the yaw back from the transform, so no angle is stored here: at 4 degrees per second a
// 0.02 s frame adds 0.08 degrees.
void turnYaw(sl::Transform& t, float degrees) {
    t.setLocalEulerAngles(glm::vec3(0.0f, t.localEulerAngles().y + degrees, 0.0f));
}
} // namespace

void VehicleRotationScript::onFrame() {
    turnYaw(transform(), kTurntableRate * time().delta());
}
void WheelRotationScript::onFrame() {
    turnYaw(transform(), kWheelRate * time().delta());
}
void VehicleRotationScript1::onFrame() {
    transform().rotateLocal(glm::vec3(0.0f, 0.0f, kSpinnerRate * time().delta()));
}

void registerRotationScripts(sl::TypeRegistry& r) {
    r.component<VehicleRotationScript>("VehicleRotationScript");
    r.component<WheelRotationScript>("WheelRotationScript");
    r.component<VehicleRotationScript1>("VehicleRotationScript1");
}

} // namespace game
