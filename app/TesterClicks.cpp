/*
 * Turns each requested click into two scripted events: a press at the element's centre, and a
 * release at the same point one frame later. The element is looked up when the press runs, not
 * when it is scheduled, so it may belong to a scene loaded in between. The callbacks hold
 * references to the runtime and the failure flag, so both must outlive the script's playback.
 */
#include "TesterClicks.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AnchoredRect.h"

namespace app {

namespace {
constexpr int kTesterFinger = 90; // a touch id no device hands out
}

void scheduleClicks(sl::Runtime& runtime, sl::ScriptedInput& script, const std::vector<AppOptions::Click>& clicks,
                    bool& failed) {
    // Where the finger went down, so that it lifts at the same place.
    auto where = std::make_shared<glm::vec2>(0.0f);
    for (const AppOptions::Click& c : clicks) {
        script.at(c.frame, [&runtime, &failed, c, where](sl::Input& input) {
            sl::SceneObject* o = runtime.scenes().find(c.name);
            sl::AnchoredRect* rect = o ? o->findComponent<sl::AnchoredRect>() : nullptr;
            if (!rect || !rect->refreshLayout()) {
                SL_LOG_ERROR("app", "--click: no shown UI element \"" << c.name << "\" at frame " << c.frame
                                                                       << " in scene \""
                                                                       << runtime.scenes().activeSceneName() << "\"");
                failed = true;
                return;
            }
            // The mean of the four corners is the centre: (100, 50), (300, 50), (300, 90) and
            // (100, 90) give (200, 70).
            glm::vec2 corners[4];
            rect->screenCorners(corners);
            *where = 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
            SL_LOG_INFO("app", "--click: " << c.name << " at (" << where->x << ", " << where->y << "), frame "
                                          << c.frame);
            input.pointerDown(kTesterFinger, *where);
        });
        script.at(c.frame + 1, [where](sl::Input& input) { input.pointerUp(kTesterFinger, *where); });
    }
}

} // namespace app
