/*
 * Passes keyboard input to the motorbike hub each frame, with the assist toggle placed between the
 * two shared mapping calls.
 */
#include "game/twowheel/keyboardControlsBike.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/KeyboardMapping.h"

namespace game {

void keyboardControlsBike::onCreate() {
    findHub(runtime(), *this, ctrlHub, outsideControls, "MotorBikeControl");
}

void keyboardControlsBike::onFrame() {
    MotorBikeControl* hub = outsideControls.get();
    if (!hub)
        return;
    const sl::Input& in = runtime().input();
    applyKeyboard(*hub, in);
    // pro_bike5Bike copies this flag into ESP in its physics step; while it is set, the wheelie
    // and stoppie shifts of the mass marker are left out.
    if (in.keyDown(sl::key::Z))
        hub->ESPMode = !hub->ESPMode;
    applyKeyboardButtons(*hub, in);
}

void registerKeyboardControlsBike(sl::TypeRegistry& r) {
    r.component<keyboardControlsBike>("keyboardControlsBike")
        .field("ctrlHub", &keyboardControlsBike::ctrlHub)
        .field("outsideControls", &keyboardControlsBike::outsideControls);
}

} // namespace game
