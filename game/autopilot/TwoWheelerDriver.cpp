#include "game/autopilot/TwoWheelerDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

void TwoWheelerDriver::drive(sl::SceneObject& vehicle, const DriveSituation& s, sl::Input& in) {
    // After a fall the rider stands the bike up again with the restart key, as a player does.
    if (crashed(vehicle) && restartLeft_ <= 0.0f)
        restartLeft_ = restartHold;
    const bool wantsToMove = !s.stop && s.targetSpeed > 2.0f;
    slowFor_ = wantsToMove && std::abs(s.speed) < 0.5f ? slowFor_ + s.seconds : 0.0f;
    if (slowFor_ > stuckAfter) {
        restartLeft_ = restartHold;
        slowFor_ = 0.0f;
    }
    if (restartLeft_ > 0.0f) {
        restartLeft_ -= s.seconds;
        in.setKey(sl::key::R, true);
        in.setKey(sl::key::X, false);
        in.setKey(sl::key::Alpha2, false);
        in.setAnalog("Vertical", 0.0f);
        in.setAnalog("Horizontal", 0.0f);
        return;
    }
    in.setKey(sl::key::R, false);

    // Steering: proportional to the heading error towards the look-ahead point, damped by its rate of change so
    // the bike settles onto the line instead of weaving about it.
    const float rate = s.seconds > 0.0f ? (s.steerAngle - lastAngle_) / s.seconds : 0.0f;
    lastAngle_ = s.steerAngle;
    float steer = steerGain * s.steerAngle + steerDamping * steerGain * rate - lateralGain * s.lateralError;
    steer = std::clamp(steer, -1.0f, 1.0f);
    // The analog axis reads "the larger of keys and analog": an exact 0 would straighten the wheel, which is
    // what we want when the heading error is negligible.
    in.setAnalog("Horizontal", std::abs(steer) < 0.01f ? 0.0f : steer);

    // Speed: throttle below the target, the brakes above it: the front and the rear each once the speed is over
    // the target by more than its threshold (beyond the dead band), the front harder the further over.
    float vertical = 0.0f;
    bool rear = false;
    if (s.stop) {
        vertical = s.speed > stopFrontAbove ? -1.0f : (s.speed > 0.3f ? 0.0f : -0.4f);
        rear = true;
    } else {
        const float error = s.targetSpeed - s.speed;
        const float over = -error - brakeDeadBand; // m/s beyond the dead band
        if (error >= 0.0f)
            vertical = std::min(1.0f, throttleBase + throttleGain * error);
        else if (over < 0.0f)
            vertical = throttleBase * (1.0f + error / brakeDeadBand); // ease off
        else {
            vertical = over > frontBrakeOver ? std::max(-1.0f, -brakeGain * (over - frontBrakeOver)) : 0.0f;
            rear = over > rearBrakeOver;
        }
    }
    in.setAnalog("Vertical", vertical);
    in.setKey(sl::key::Alpha2, !s.stop && vertical > 0.0f && fullPower(vehicle, s));
    in.setKey(sl::key::X, rear);
}

void TwoWheelerDriver::release(sl::Input& in) {
    in.setAnalog("Vertical", 0.0f);
    in.setAnalog("Horizontal", 0.0f);
    in.setKey(sl::key::X, false);
    in.setKey(sl::key::R, false);
    in.setKey(sl::key::Alpha2, false);
    restartLeft_ = slowFor_ = lastAngle_ = 0.0f;
}

bool MotorbikeDriver::crashed(const sl::SceneObject& vehicle) const {
    const pro_bike5Bike* bike = vehicle.findComponent<pro_bike5Bike>();
    return bike && bike->crashed;
}

bool BicycleDriver::crashed(const sl::SceneObject& vehicle) const {
    const bicycle_code* bike = vehicle.findComponent<bicycle_code>();
    return bike && bike->crashed;
}

BicycleDriver::BicycleDriver() {
    rearBrakeOver = 0.0f;
    frontBrakeOver = 3.0f;
    stopFrontAbove = 6.0f;
}

bool BicycleDriver::fullPower(const sl::SceneObject& vehicle, const DriveSituation& s) const {
    const bicycle_code* bike = vehicle.findComponent<bicycle_code>();
    if (!bike || bike->crashed || !bike->coll_rearWheel || !bike->coll_rearWheel->isGrounded())
        return false;
    float pitch = vehicle.transform().localEulerAngles().x; // degrees, positive nose down
    pitch = pitch > 180.0f ? pitch - 360.0f : pitch;
    return s.targetSpeed >= fullPowerFrom && s.speed <= s.targetSpeed - fullPowerMargin &&
           s.reliefAhead <= fullPowerRelief && std::abs(s.steerAngle) <= fullPowerHeading && -pitch <= fullPowerNoseUp;
}

} // namespace game
