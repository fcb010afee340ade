/*
 * Lets button events write throttle, brake and steering straight into the hub, and registers its
 * fields and methods by name. Each setter overwrites what was there, so the last writer wins, and
 * throttle and brake replace each other because both live in Vertical.
 */
#include "game/twowheel/MotorBikeControl.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Time.h"

namespace game {

void MotorBikeControl::SetRace_Down(float rac) { Vertical = rac; }
// The sign is the caller's job: -1 is full front brake and 0 lets go, while a positive number
// would act as throttle.
void MotorBikeControl::SetBrak(int brk) { Vertical = static_cast<float>(brk); }
// The frame time is added on purpose: a steering button's release leaves a small negative value behind.
void MotorBikeControl::SetSteer_Down(int ster) { Horizontal = static_cast<float>(ster) + time().frameDelta; }
// After a 0.02 s frame this leaves -0.02, which is not the exact 0 that straightens the front
// wheel.
void MotorBikeControl::SetSteer_Up() { Horizontal = 0.0f - time().frameDelta; }

void registerMotorBikeControl(sl::TypeRegistry& r) {
    r.component<MotorBikeControl>("MotorBikeControl")
        .field("Vertical", &MotorBikeControl::Vertical, "-1 ... 1")
        .field("Horizontal", &MotorBikeControl::Horizontal, "-1 ... 1")
        .field("VerticalMassShift", &MotorBikeControl::VerticalMassShift, "-1 ... 1")
        .field("HorizontalMassShift", &MotorBikeControl::HorizontalMassShift, "-1 ... 1")
        .field("ESPMode", &MotorBikeControl::ESPMode)
        .field("rearBrakeOn", &MotorBikeControl::rearBrakeOn)
        .field("restartBike", &MotorBikeControl::restartBike)
        .field("fullRestartBike", &MotorBikeControl::fullRestartBike)
        .field("reverse", &MotorBikeControl::reverse)
        .method("SetRace_Down", &MotorBikeControl::SetRace_Down)
        .method("SetBrak", &MotorBikeControl::SetBrak)
        .method("SetSteer_Down", &MotorBikeControl::SetSteer_Down)
        .method("SetSteer_Up", &MotorBikeControl::SetSteer_Up);
}

} // namespace game
