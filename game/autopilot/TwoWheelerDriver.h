#pragma once
// The two-wheelers' autopilot driver: rides through the two-wheeler keyboard controls as a player with a game pad
// would. Throttle (on a bicycle, pedalling) and the front brake go on the analog "Vertical" axis, whose keyboard
// mapping tops out just under full power (0.899), so the machine never pulls a wheelie on its own; steering on
// the analog "Horizontal" axis, the rear brake on key X and a restart on key R when the rider has come off or is
// stuck. Full power (key 2) only where a kind says it helps and is safe.
//
// Motorbikes and bicycles ride the same way; a kind says how to read its chassis' crash flag and when to use full
// power.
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
    float frontBrakeOver = 0.0f;     // m/s over the target (beyond the dead band) before the front brake
    float rearBrakeOver = 2.0f;      // m/s over the target (beyond the dead band) before the rear brake
    float stopFrontAbove = 0.3f;     // m/s above which the stop at the end of the line uses the front brake too
    float restartHold = 0.6f;        // s key R is held after a crash
    float stuckAfter = 3.0f;         // s at walking pace before the driver counts itself stuck

    void drive(sl::SceneObject& vehicle, const DriveSituation& situation, sl::Input& input) override;
    void release(sl::Input& input) override;

protected:
    // The chassis reports that the rider has come off.
    virtual bool crashed(const sl::SceneObject& vehicle) const = 0;
    // Whether to hold full power (key 2) in place of the axis' just-under-full throttle; never by default.
    virtual bool fullPower(const sl::SceneObject&, const DriveSituation&) const { return false; }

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
// tops the bicycles out at about 25 (BMX) to 33 km/h. Full power (key 2) drives the rear wheel a third harder and
// throws the centre of mass behind the rear wheel: the bicycle rides on in a wheelie, nose up 8-16 degrees, to
// about 31 (BMX) to 42 km/h. The rider stands on the pedals only on open road: the line asking for more than
// fullPowerFrom, level over the next stretch, straight ahead and well under the target speed, the rear wheel down
// and the nose not too high. A wheelie steers badly, brakes badly and meets a step, a log or a kicker with the
// front wheel in the air, so never there.
// The bicycle's front brake lifts the rider's weight (its centre of mass climbs from about 0.6 m below the
// chassis to 0.2 m within a second of braking, however lightly), and a bicycle braked that way below about
// 15 km/h falls over sideways; so the rider brakes with the rear wheel and adds the front only when far too fast.
class BicycleDriver : public TwoWheelerDriver {
public:
    BicycleDriver();

    // Tuning.
    float fullPowerFrom = 9.0f;     // m/s the line must ask for (32 km/h: open road, not planks, logs or hurdles)
    float fullPowerMargin = 1.0f;   // m/s under the target at least
    float fullPowerRelief = 0.25f;  // m the line may rise or fall ahead (Autopilot::reliefDistance)
    float fullPowerHeading = 5.0f;  // degrees of heading error at most
    float fullPowerNoseUp = 22.0f;  // degrees nose up at most

    bool drives(int vehicleNumber) const override { return vehicleNumber >= 8 && vehicleNumber <= 10; }
    const char* name() const override { return "bicycle"; }

protected:
    bool crashed(const sl::SceneObject& vehicle) const override;
    bool fullPower(const sl::SceneObject& vehicle, const DriveSituation& situation) const override;
};

} // namespace game
