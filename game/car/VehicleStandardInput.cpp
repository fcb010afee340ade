/*
 * Feeds the selected car's controller with steering, throttle, brake and handbrake values. onStart
 * finds the controller once and keeps it in target, and the physics step and the reset both go
 * through that reference and do nothing when it is empty. Each physics step first gathers the
 * player's wishes into steerInput, forwardInput, reverseInput and handbrakeInput, then uses the
 * car's speed to decide whether the pedal value becomes throttle or brake.
 */
#include "game/car/VehicleStandardInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/car/VehicleController.h"
#include "game/core/GameKeys.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

namespace {
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
} // namespace

bool VehicleStandardInput::readsKeyboard() const { return !runtime().input().touchScreen(); }

// Clears leftover on-screen values so the car starts with no input. Whatever target held before is
// replaced by the controller of VehicleManager::SelectedCar, or by an empty reference.
void VehicleStandardInput::onStart() {
    myBrake = myRace = mySteer = 0.0f;
    sl::SceneObject* car = VehicleManager::SelectedCar.get();
    target = car ? sl::Ref<VehicleController>(car->findComponent<VehicleController>()) : sl::Ref<VehicleController>();
    if (!target)
        SL_LOG_WARN("game", "VehicleStandardInput: the selected vehicle has no VehicleController; the car input does nothing");
}

void VehicleStandardInput::onFrame() {
    if (readsKeyboard() && runtime().input().keyDown(sl::key::R))
        ResetSelectedCar();
}

void VehicleStandardInput::onPhysicsStep() {
    VehicleController* car = target.get();
    if (!car)
        return;
    const sl::Input& in = runtime().input();
    const bool tilt = runtime().store().getInt(keys::Controls) == 3;
    // In the tilt scheme this overwrites whatever SetSteer stored, on every step.
    if (tilt)
        mySteer = in.tilt().x;
    if (readsKeyboard()) {
        // The sum can leave the range, hence the clamp: 0.8 from the axis plus 0.5 of tilt gives
        // 1.3, which becomes 1.
        const float axisSteer = in.axis(steerAxis) + (tilt ? mySteer : 0.0f);
        steerInput = std::clamp(axisSteer, -1.0f, 1.0f);
        const float v = in.axis(throttleAndBrakeAxis);
        // One signed axis is split into two values, so at most one is above zero: -0.6 gives
        // forward 0 and reverse 0.6.
        forwardInput = clamp01(v);
        reverseInput = clamp01(-v);
        handbrakeInput = clamp01(in.axis(handbrakeAxis));
    } else {
        steerInput = std::clamp(mySteer, -1.0f, 1.0f);
        forwardInput = clamp01(myRace);
        reverseInput = clamp01(-myRace);
        handbrakeInput = myBrake;
    }
    float t = 0.0f, b = 0.0f;
    const float v = car->speed();
    // The 0.1 m/s band around standstill decides between braking and driving. With reverse at 1
    // and the car at 5 m/s, b is 1 until the speed falls to 0.1; from then on t is -1 and the car
    // backs up.
    if (continuousForwardAndReverse) {
        if (v > 0.1f) {
            t = forwardInput;
            b = reverseInput;
        } else if (reverseInput > 0.1f) {
            t = -reverseInput;
        } else if (forwardInput > 0.1f) {
            if (v < -0.1f)
                b = forwardInput;
            else
                t = forwardInput;
        }
    } else if (in.keyHeld(sl::key::LeftControl) || in.keyHeld(sl::key::RightControl)) {
        t = -reverseInput;
    } else {
        t = forwardInput;
        b = reverseInput;
    }
    car->steerInput = steerInput;
    car->throttleInput = t;
    car->brakeInput = b;
    car->handbrakeInput = handbrakeInput;
}

void VehicleStandardInput::ResetCAr() { SL_LOG_INFO("game", "RESET"); }

void VehicleStandardInput::ResetSelectedCar() {
    if (VehicleController* car = target.get())
        car->ResetVehicle();
}

void registerVehicleStandardInput(sl::TypeRegistry& r) {
    r.component<VehicleStandardInput>("VehicleStandardInput")
        .field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("steerAxis", &VehicleStandardInput::steerAxis, "axis name")
        .field("throttleAndBrakeAxis", &VehicleStandardInput::throttleAndBrakeAxis, "axis name")
        .field("handbrakeAxis", &VehicleStandardInput::handbrakeAxis, "axis name")
        .field("myRace", &VehicleStandardInput::myRace, "-1 ... 1")
        .field("mySteer", &VehicleStandardInput::mySteer, "-1 ... 1")
        .field("myBrake", &VehicleStandardInput::myBrake, "0 ... 1")
        .method("SetSteer", &VehicleStandardInput::SetSteer)
        .method("SetRace", &VehicleStandardInput::SetRace)
        .method("SetHandbrake", &VehicleStandardInput::SetHandbrake)
        .method("ResetCAr", &VehicleStandardInput::ResetCAr)
        .method("ResetSelectedCar", &VehicleStandardInput::ResetSelectedCar);
}

} // namespace game
