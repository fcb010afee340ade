#pragma once
// The motorbike rider (vehicles 5–7), on the rider object "char_anim" seated on the chassis "rigid_bike".
// See RiderCore.h for the frame steps; the motorbike's slow-speed layer works below 15 km/h while the chassis
// rolls and pitches less than 10 degrees, and the head looks at its target with weight 0.5.
#include "game/rider/RiderCore.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

struct MotorbikeRiderTraits {
    static constexpr const char* hubName = "MotorBikeControl";
    static constexpr float slowSpeed = 15.0f;   // km/h below which layer 3 (slow speed) blends in
    static constexpr float rollLimit = 10.0f;   // degrees either side of upright for layer 3
    static constexpr float lookWeight = 0.5f;
    static constexpr bool swayCopiesRoll = true;
};

class biker_logic_mecanimBike : public RiderCore<MotorBikeControl, pro_bike5Bike, MotorbikeRiderTraits> {};

void registerBikerLogicMecanimBike(sl::TypeRegistry& registry);

} // namespace game
