#pragma once
// The bicycle rider (vehicles 8–10), the twin of the motorbike rider (RiderCore.h) with these differences: the
// sway copy takes only x and y; the slow-speed layer works below 5 km/h and allows 15 degrees of roll; the feet
// have IK goals on the pedals, lifted off by the speed layers (the right foot at a standstill, both while
// reversing); the head looks with weight 0.35; and PlayA fires the stunt triggers.
#include <string>

#include "game/rider/RiderCore.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/controlHub.h"

namespace game {

struct BicycleRiderTraits {
    static constexpr const char* hubName = "controlHub";
    static constexpr float slowSpeed = 5.0f;  // km/h
    static constexpr float rollLimit = 15.0f; // degrees
    static constexpr float lookWeight = 0.35f;
    static constexpr bool swayCopiesRoll = false;
};

class biker_logic_mecanim : public RiderCore<controlHub, bicycle_code, BicycleRiderTraits> {
public:
    float IK_rightLegWeight = 1.0f;            // right foot on its pedal, 0 … 1
    int IK_leftLegWeight = 1;                  // left foot on its pedal
    sl::Ref<sl::Transform> IK_rightLegTarget;  // the right pedal's foot place (may be empty)
    sl::Ref<sl::Transform> IK_leftLegTarget;   // the left pedal's foot place

    // Fires the controller trigger of a stunt name: "bannyhope" → "bunnyHop", "manual", "backflip360",
    // "rightflip180"; any other name fires nothing.
    void PlayA(std::string stunt);

protected:
    void extraGoals(sl::AnimationController& a) override;
    void legWeights(int speedCase, bool upright) override;
};

void registerBikerLogicMecanim(sl::TypeRegistry& registry);

} // namespace game
