/*
 * Collects the registration of the riders, their sounds, skid marks, dashboard and camera in one
 * call on a shared registry.
 */
#include "game/rider/RiderTypes.h"

#include "engine/anim/AnimationController.h"
#include "game/rider/Speedometer.h"
#include "game/rider/bike_sound.h"
#include "game/rider/bike_soundBike.h"
#include "game/rider/biker_logic_mecanim.h"
#include "game/rider/biker_logic_mecanimBike.h"
#include "game/rider/camSwitcher.h"
#include "game/rider/skidMarksBike.h"

namespace game {

void registerRiderTypes(sl::TypeRegistry& registry) {
    // The engine's animation types are registered from here too, so a caller of this function
    // needs no separate call for them.
    sl::registerAnimTypes(registry);
    registerBikerLogicMecanimBike(registry);
    registerBikerLogicMecanim(registry);
    registerBikeSound(registry);
    registerBicycleSound(registry);
    registerSkidMarks(registry);
    registerSpeedometer(registry);
    registerCamSwitcher(registry);
}

} // namespace game
