#pragma once
// The motorbike's control hub: the last values written by the active input component and the on-screen
// buttons, read by the chassis every physics step and by the rider and sound every frame. It smooths, clamps
// and times out nothing.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class MotorBikeControl : public sl::Component {
public:
    float Vertical = 0.0f;            // throttle (> 0; above 0.9 is full throttle) and front brake (< 0), -1 ... 1
    float Horizontal = 0.0f;          // steering, -1 left ... 1 right; exactly 0 straightens the front wheel
    float VerticalMassShift = 0.0f;   // rider's weight forward (> 0) or back (< 0), -1 ... 1
    float HorizontalMassShift = 0.0f; // rider's weight sideways, -1 left ... 1 right
    bool ESPMode = false;             // stability assist: no centre-of-mass shifts on full throttle or braking
    bool rearBrakeOn = false;         // rear brake held
    bool restartBike = false;         // while true the chassis stands itself up where it is
    bool fullRestartBike = false;     // with restartBike: first move to the fixed restart point
    bool reverse = false;             // a request to toggle reverse gear, taken by the chassis at rest

    // Button operations (press and release events of the level's control panel).
    void SetRace_Down(float rac);
    void SetBrak(int brk);
    void SetSteer_Down(int ster);
    void SetSteer_Up();
};

void registerMotorBikeControl(sl::TypeRegistry& registry);

} // namespace game
