/*
 * Each frame, fires the clicks that have come due: it looks the target up at that moment and calls
 * its button's click() directly, without going through the input source.
 */
#include "ButtonClicker.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace app {

void ButtonClicker::onFrame() {
    const long long frame = static_cast<long long>(time().frameCount);
    for (Click& c : clicks) {
        if (c.done || frame < c.frame)
            continue;
        // Set before the lookup, so a button that is missing at its frame is reported once and not
        // tried again.
        c.done = true;
        sl::SceneObject* target = runtime().scenes().find(c.button);
        sl::Button* button = target ? target->findComponent<sl::Button>() : nullptr;
        if (!button) {
            SL_LOG_ERROR("app", "--click: frame " << frame << ": no active button \"" << c.button << "\" in scene \""
                                                  << runtime().scenes().activeSceneName() << "\"");
            continue;
        }
        SL_LOG_INFO("app", "--click: frame " << frame << ": clicked \"" << target->path() << "\"");
        button->click();
    }
}

} // namespace app
