#pragma once
// The two-wheelers' autopilot driver: rides through the two-wheeler keyboard controls as a player with a game pad
// would. Throttle (on a bicycle, pedalling) and the front brake go on the analog "Vertical" axis, whose keyboard
// mapping tops out just under full power (0.899), so the machine never pulls a wheelie on its own; steering on
// the analog "Horizontal" axis, the rear brake on key X and a restart on key R when the rider has come off or is
// stuck. Full power (key 2) is never used: on the bicycles it throws the centre of mass behind the rear wheel and
// gains little or nothing (the BMX loses speed in the wheelie it pulls), and on the motorbikes the racing line
// never asks for more than the axis gives.
//
// Motorbikes and bicycles ride the same way; a kind says how to read its chassis' crash flag and may retune.
#include "game/autopilot/VehicleDriver.h"

namespace game {

class TwoWheelerDriver : public VehicleDriver {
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

    void drive(sl::SceneObject& vehicle, const DriveSituation& situation, sl::Input& input) override;
    void release(sl::Input& input) override;

protected:
    // The chassis reports that the rider has come off.
    virtual bool crashed(const sl::SceneObject& vehicle) const = 0;

private:
    float lastAngle_ = 0.0f;
    float restartLeft_ = 0.0f; // s of key R still to hold
    float slowFor_ = 0.0f;     // s spent stuck at walking pace
};

// Motorbikes 5-7 (chassis pro_bike5Bike).
class MotorbikeDriver : public TwoWheelerDriver {
public:
    bool drives(int vehicleNumber) const override { return vehicleNumber >= 5 && vehicleNumber <= 7; }
    const char* name() const override { return "motorbike"; }

protected:
    bool crashed(const sl::SceneObject& vehicle) const override;
};

// Bicycles 8-10 (chassis bicycle_code): the rider pedals on the axis, at most 0.899 of the legs' power, which
// tops the bicycles out at about 24 (BMX) to 33 km/h; the racing line's faster stretches are ridden flat out.
class BicycleDriver : public TwoWheelerDriver {
public:
    bool drives(int vehicleNumber) const override { return vehicleNumber >= 8 && vehicleNumber <= 10; }
    const char* name() const override { return "bicycle"; }

protected:
    bool crashed(const sl::SceneObject& vehicle) const override;
};

} // namespace game
