/*
 * Passes keyboard input to the bicycle hub: the hub is looked up once at creation, then each frame
 * goes through applyKeyboard and applyKeyboardButtons, in that order.
 */
#include "game/twowheel/keyboardControls.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/KeyboardMapping.h"

namespace game {

void keyboardControls::onCreate() { findHub(runtime(), *this, ctrlHub, outsideControls, "controlHub"); }

void keyboardControls::onFrame() {
    controlHub* hub = outsideControls.get();
    // Without a hub the frame ends here and no input is read.
    if (!hub)
        return;
    const sl::Input& in = runtime().input();
    applyKeyboard(*hub, in);
    applyKeyboardButtons(*hub, in);
}

void registerKeyboardControls(sl::TypeRegistry& r) {
    r.component<keyboardControls>("keyboardControls")
        .field("ctrlHub", &keyboardControls::ctrlHub)
        .field("outsideControls", &keyboardControls::outsideControls);
}

} // namespace game
