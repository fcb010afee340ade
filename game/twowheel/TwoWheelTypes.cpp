/*
 * Gathers the component registrations of the motorbike, the bicycle, their hubs and their keyboard
 * and touch controls behind one call.
 */
#include "game/twowheel/TwoWheelTypes.h"

#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/keyboardControls.h"
#include "game/twowheel/keyboardControlsBike.h"
#include "game/twowheel/mobileControls.h"
#include "game/twowheel/mobileControlsBike.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

void registerTwoWheelTypes(sl::TypeRegistry& registry) {
    registerMotorBikeControl(registry);
    registerControlHub(registry);
    registerKeyboardControlsBike(registry);
    registerKeyboardControls(registry);
    registerMobileControlsBike(registry);
    registerMobileControls(registry);
    registerMotorbikeChassis(registry);
    // This call also registers the key curve and pedalControls, so neither needs its own line
    // here.
    registerBicycleChassis(registry);
}

} // namespace game
