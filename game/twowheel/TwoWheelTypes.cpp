#include "game/twowheel/TwoWheelTypes.h"

#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"

namespace game {

void registerTwoWheelTypes(sl::TypeRegistry& registry) {
    registerMotorBikeControl(registry);
    registerControlHub(registry);
}

} // namespace game
