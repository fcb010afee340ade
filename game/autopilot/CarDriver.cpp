#include "game/autopilot/CarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"

namespace game {

void CarDriver::drive(sl::SceneObject& vehicle, const DriveSituation& s, sl::Input& in) {
    const bool wantsToMove = !s.stop && s.targetSpeed > 2.0f;
    const bool onItsSide = vehicle.transform().up().y < 0.3f;
    upsetFor_ = onItsSide ? upsetFor_ + s.seconds : 0.0f;
    if (upsetFor_ > upsetAfter) {
        resetLeft_ = resetHold; // back to the level's reset point, as a player would press RESET
        upsetFor_ = 0.0f;
    }
    stuckFor_ = wantsToMove && std::abs(s.speed) < 0.5f && backOffLeft_ <= 0.0f ? stuckFor_ + s.seconds : 0.0f;
    if (triesHere_ > 0 && glm::distance(s.position, triedAt_) > 8.0f)
        triesHere_ = 0; // it got going again
    if (stuckFor_ > stuckAfter && triesHere_ >= 2) {
        resetLeft_ = resetHold;
        triesHere_ = 0;
        stuckFor_ = 0.0f;
    } else if (stuckFor_ > stuckAfter) {
        if (triesHere_++ == 0)
            triedAt_ = s.position;
        backOffLeft_ = backOffFor;
        backOffSteer_ = s.steerAngle > 0.0f ? -1.0f : 1.0f;
        stuckFor_ = 0.0f;
    }
    if (resetLeft_ > 0.0f) {
        resetLeft_ -= s.seconds;
        in.setKey(sl::key::R, true);
        in.setKey(sl::key::Space, false);
        in.setAnalog("Vertical", 0.0f);
        in.setAnalog("Horizontal", 0.0f);
        return;
    }
    in.setKey(sl::key::R, false);
    if (backOffLeft_ > 0.0f) {
        backOffLeft_ -= s.seconds;
        in.setKey(sl::key::Space, false);
        in.setAnalog("Vertical", -1.0f); // standing, the pedal reverses
        in.setAnalog("Horizontal", backOffSteer_);
        return;
    }

    // Steering: proportional to the heading error towards the look-ahead point, damped by its rate of change.
    const float rate = s.seconds > 0.0f ? (s.steerAngle - lastAngle_) / s.seconds : 0.0f;
    lastAngle_ = s.steerAngle;
    float steer = steerGain * s.steerAngle + steerDamping * steerGain * rate;
    steer = std::clamp(steer, -1.0f, 1.0f);
    in.setAnalog("Horizontal", std::abs(steer) < 0.01f ? 0.0f : steer);

    // Speed: the accelerator below the target, the brake pedal above it; at the end a firm stop that never
    // turns into reversing (the pedal reverses once the car stands, so it lets go just before).
    float vertical = 0.0f;
    bool handbrake = false;
    if (s.stop) {
        vertical = s.speed > 0.5f ? -1.0f : 0.0f;
        handbrake = true;
    } else {
        const float error = s.targetSpeed - s.speed;
        if (error >= 0.0f)
            vertical = std::min(1.0f, throttleBase + throttleGain * error);
        else if (error > -brakeDeadBand)
            vertical = throttleBase * (1.0f + error / brakeDeadBand);
        else
            vertical = s.speed > 0.5f ? std::max(-1.0f, brakeGain * (error + brakeDeadBand)) : 0.0f;
    }
    in.setAnalog("Vertical", vertical);
    in.setKey(sl::key::Space, handbrake);
}

void CarDriver::release(sl::Input& in) {
    in.setAnalog("Vertical", 0.0f);
    in.setAnalog("Horizontal", 0.0f);
    in.setKey(sl::key::Space, false);
    in.setKey(sl::key::R, false);
    resetLeft_ = stuckFor_ = upsetFor_ = backOffLeft_ = lastAngle_ = 0.0f;
    triesHere_ = 0;
}

} // namespace game
