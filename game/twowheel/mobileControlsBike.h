#pragma once
// Touch controls of the motorbikes (see TouchControls.h): they write the motorbike hub.
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/TouchControls.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class mobileControlsBike : public TouchControls<MotorBikeControl> {};

void registerMobileControlsBike(sl::TypeRegistry& registry);

} // namespace game
