#pragma once
// What a two-wheeler's sound and skid marks listen to, read from its chassis each step or frame: the rear
// tyre's sideways grip (the chassis lowers it step by step while the rear brake is held), the front brake's
// torque against the chassis' full front brake, and the rounded speed.
//
// Both effects use the same two tests:
//   rear slides  while  rear sideways stiffness < 0.5            and speed > 1 km/h
//   front skids  while  front brake torque ≥ frontBrakePower − 10 and speed > 1 km/h
// (the sound's stop tests differ slightly and are written where they are used).
#include "engine/physics/WheelCollider.h"

namespace game {

struct SkidInputs {
    sl::WheelCollider* rear = nullptr;
    sl::WheelCollider* front = nullptr;
    float frontBrakePower = 0.0f; // N·m, the chassis' full front brake after its start-up scaling
    float speed = 0.0f;           // km/h, the chassis' class-wide rounded speed

    bool valid() const { return rear && front; }
    float rearStiffness() const { return rear->sidewaysFriction().stiffness; }
    float frontBrakeTorque() const { return front->brakeTorque(); } // N·m
    bool rearSliding() const { return rearStiffness() < 0.5f && speed > 1.0f; }
    bool frontSkidding() const { return frontBrakeTorque() >= frontBrakePower - 10.0f && speed > 1.0f; }
};

// The inputs of a chassis (the motorbike's or the bicycle's: both name their wheels, full front brake and
// class-wide speed alike).
template <class Chassis> SkidInputs skidInputsOf(const Chassis* bike) {
    SkidInputs in;
    if (bike) {
        in.rear = bike->coll_rearWheel.get();
        in.front = bike->coll_frontWheel.get();
        in.frontBrakePower = bike->frontBrakePower;
    }
    in.speed = Chassis::bikeSpeed;
    return in;
}

} // namespace game
