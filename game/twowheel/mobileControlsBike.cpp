/*
 * Registers mobileControlsBike through the field list shared by the touch controls, bound to
 * MotorBikeControl.
 */
#include "game/twowheel/mobileControlsBike.h"

#include "game/twowheel/TouchControlsFields.h"

namespace game {

void registerMobileControlsBike(sl::TypeRegistry& r) {
    registerTouchControlsFields<mobileControlsBike, MotorBikeControl>(r.component<mobileControlsBike>("mobileControlsBike"));
}

} // namespace game
