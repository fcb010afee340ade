#pragma once
// The motorbike's autopilot driver: rides through the motorbike's keyboard controls as a player with a game
// pad would. Throttle and front brake go on the analog "Vertical" axis (keyboard throttle tops out just under
// full throttle, so the bike never pulls a wheelie on its own), steering on the analog "Horizontal" axis, the
// rear brake on key X and a restart on key R when the rider has come off.
#include "game/autopilot/VehicleDriver.h"

namespace game {

class MotorbikeDriver : public VehicleDriver {
public:
    // Tuning.
    float steerGain = 1.0f / 22.0f;  // axis per degree of heading error
    float steerDamping = 0.05f;      // axis per degree/s of heading-error change
    float lateralGain = 0.0f;        // axis per m off the line (pure pursuit already corrects it)
    float throttleBase = 0.35f;      // axis held at the target speed
    float throttleGain = 0.25f;      // axis per m/s below the target speed
    float brakeGain = 0.35f;         // axis per m/s above the target speed (beyond the dead band)
    float brakeDeadBand = 1.0f;      // m/s over the target tolerated before braking
    float restartHold = 0.6f;        // s key R is held after a crash
    float stuckAfter = 3.0f;         // s at walking pace before the driver counts itself stuck

    bool drives(int vehicleNumber) const override { return vehicleNumber >= 5 && vehicleNumber <= 7; }
    const char* name() const override { return "motorbike"; }
    void drive(sl::SceneObject& vehicle, const DriveSituation& situation, sl::Input& input) override;
    void release(sl::Input& input) override;

private:
    float lastAngle_ = 0.0f;
    float restartLeft_ = 0.0f; // s of key R still to hold
    float slowFor_ = 0.0f;     // s spent stuck at walking pace
};

} // namespace game
