/*
 * On creation, asks the input service whether there is a touch screen, then activates one of the
 * two control objects and deactivates the other. The choice is not made again later.
 */
#include "game/vehicles/ControlsByDevice.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

namespace game {

void ControlsByDevice::onCreate() {
    const bool touch = runtime().input().touchScreen();
    if (keyboardControls)
        keyboardControls->setActive(!touch);
    if (touchControls)
        touchControls->setActive(touch);
}

void registerControlsByDevice(sl::TypeRegistry& r) {
    r.component<ControlsByDevice>("ControlsByDevice")
        .field("keyboardControls", &ControlsByDevice::keyboardControls)
        .field("touchControls", &ControlsByDevice::touchControls);
}

} // namespace game
