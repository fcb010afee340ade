#include "game/twowheel/TwoWheelTypes.h"

#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/keyboardControls.h"
#include "game/twowheel/keyboardControlsBike.h"

namespace game {

void registerTwoWheelTypes(sl::TypeRegistry& registry) {
    registerMotorBikeControl(registry);
    registerControlHub(registry);
    registerKeyboardControlsBike(registry);
    registerKeyboardControls(registry);
}

} // namespace game
