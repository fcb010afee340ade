/*
 * Registers mobileControls through the field list shared by the touch controls, bound to
 * controlHub.
 */
#include "game/twowheel/mobileControls.h"

#include "game/twowheel/TouchControlsFields.h"

namespace game {

void registerMobileControls(sl::TypeRegistry& r) {
    registerTouchControlsFields<mobileControls, controlHub>(r.component<mobileControls>("mobileControls"));
}

} // namespace game
