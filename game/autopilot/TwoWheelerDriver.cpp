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

    // Speed: throttle below the target, front brake above it (with the rear brake on hard stops).
    float vertical = 0.0f;
    bool rear = false;
    if (s.stop) {
        vertical = s.speed > 0.3f ? -1.0f : -0.4f;
        rear = true;
    } else {
        const float error = s.targetSpeed - s.speed;
        if (error >= 0.0f)
            vertical = std::min(1.0f, throttleBase + throttleGain * error);
        else if (error > -brakeDeadBand)
            vertical = throttleBase * (1.0f + error / brakeDeadBand); // ease off
        else {
            vertical = std::max(-1.0f, brakeGain * (error + brakeDeadBand));
            rear = error < -3.0f;
        }
    }
    in.setAnalog("Vertical", vertical);
    in.setKey(sl::key::X, rear);
}

void TwoWheelerDriver::release(sl::Input& in) {
    in.setAnalog("Vertical", 0.0f);
    in.setAnalog("Horizontal", 0.0f);
    in.setKey(sl::key::X, false);
    in.setKey(sl::key::R, false);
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

} // namespace game
