#pragma once
// The car's autopilot driver: drives through the car's keyboard controls as a player with a game pad would.
// Steering goes on the analog "Horizontal" axis, the accelerator and the brake/reverse pedal on "Vertical"
// (the car input brakes with it while rolling forward), the handbrake (key Space) only for a hard stop. Stuck
// against something it backs off for a moment with the wheel turned the other way and tries again; on its side
// or roof, or still stuck after two tries (down in a jump's gap), it presses the reset key R, which puts the car
// back at the level's reset point.
#include <glm/glm.hpp>

#include "game/autopilot/VehicleDriver.h"

namespace game {

class CarDriver : public VehicleDriver {
public:
    // Tuning.
    float steerGain = 1.0f / 18.0f;   // axis per degree of heading error
    float steerDamping = 0.06f;       // axis per degree/s of heading-error change
    float throttleBase = 0.3f;        // axis held at the target speed
    float throttleGain = 0.3f;        // axis per m/s below the target speed
    float brakeGain = 0.4f;           // axis per m/s above the target speed (beyond the dead band)
    float brakeDeadBand = 1.0f;       // m/s over the target tolerated before braking
    float resetHold = 0.1f;           // s key R is held for a reset
    float stuckAfter = 1.5f;          // s at walking pace before the driver backs off
    float backOffFor = 1.2f;          // s it reverses then
    float upsetAfter = 2.0f;          // s on its side before it resets

    bool drives(int vehicleNumber) const override { return vehicleNumber >= 1 && vehicleNumber <= 4; }
    const char* name() const override { return "car"; }
    void drive(sl::SceneObject& vehicle, const DriveSituation& situation, sl::Input& input) override;
    void release(sl::Input& input) override;

private:
    float lastAngle_ = 0.0f;
    float resetLeft_ = 0.0f; // s of key R still to hold
    float stuckFor_ = 0.0f;  // s spent stuck
    float upsetFor_ = 0.0f;  // s spent on its side
    float backOffLeft_ = 0.0f; // s of reversing still to do
    float backOffSteer_ = 0.0f;
    int triesHere_ = 0;        // back-offs without getting going since
    glm::vec3 triedAt_{0.0f};
};

} // namespace game
