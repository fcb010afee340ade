#pragma once
// The bicycle's control hub: the same nine values as the motorbike's, with the bicycle's button operations.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class controlHub : public sl::Component {
public:
    float Vertical = 0.0f;            // pedalling (> 0) and front brake (< 0), -1 ... 1
    float Horizontal = 0.0f;          // steering, -1 left ... 1 right
    float VerticalMassShift = 0.0f;   // rider's weight forward or back, -1 ... 1
    float HorizontalMassShift = 0.0f; // rider's weight sideways, -1 ... 1
    bool ESPMode = false;             // kept for the touch controls; the bicycle does not read it
    bool rearBrakeOn = false;         // rear brake held
    bool restartBike = false;         // while true the chassis stands itself up where it is
    bool fullRestartBike = false;     // with restartBike: first move to the fixed restart point
    bool reverse = false;             // held to ride backwards

    void SetRace_Down();
    void SetRace_Up();
    void SetSteer_Down(float ster);
    void SetSteer_Up();
    void Reverse_Down();
    void Reverse_Up();
};

void registerControlHub(sl::TypeRegistry& registry);

} // namespace game
