/*
 * Turns button presses into hub values that bicycle_code reads in its physics step. A value set by
 * a press stays until the matching release or another writer changes it.
 */
#include "game/twowheel/controlHub.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Time.h"

namespace game {

// Stays just below the chassis's flat-out range, which needs more than 0.9.
void controlHub::SetRace_Down() { Vertical = 0.9f; }
void controlHub::SetRace_Up() { Vertical = 0.0f; }
void controlHub::SetSteer_Down(float ster) { Horizontal = ster + time().frameDelta; }
void controlHub::SetSteer_Up() { Horizontal = 0.0f - time().frameDelta; }
// The brake brings the bicycle to rest first; the chassis then releases it and starts the reverse
// drive.
void controlHub::Reverse_Down() {
    reverse = true;
    rearBrakeOn = true;
}
// Vertical is cleared because the chassis set it to 1 for reversing; left there, it would pedal
// forwards.
void controlHub::Reverse_Up() {
    reverse = false;
    Vertical = 0.0f;
    rearBrakeOn = false;
}

void registerControlHub(sl::TypeRegistry& r) {
    r.component<controlHub>("controlHub")
        .field("Vertical", &controlHub::Vertical, "-1 ... 1")
        .field("Horizontal", &controlHub::Horizontal, "-1 ... 1")
        .field("VerticalMassShift", &controlHub::VerticalMassShift, "-1 ... 1")
        .field("HorizontalMassShift", &controlHub::HorizontalMassShift, "-1 ... 1")
        .field("ESPMode", &controlHub::ESPMode)
        .field("rearBrakeOn", &controlHub::rearBrakeOn)
        .field("restartBike", &controlHub::restartBike)
        .field("fullRestartBike", &controlHub::fullRestartBike)
        .field("reverse", &controlHub::reverse)
        .method("SetRace_Down", &controlHub::SetRace_Down)
        .method("SetRace_Up", &controlHub::SetRace_Up)
        .method("SetSteer_Down", &controlHub::SetSteer_Down)
        .method("SetSteer_Up", &controlHub::SetSteer_Up)
        .method("Reverse_Down", &controlHub::Reverse_Down)
        .method("Reverse_Up", &controlHub::Reverse_Up);
}

} // namespace game
