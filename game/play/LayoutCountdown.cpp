/*
 * Passes a layout's countdown length to the level controller while the layout is being created,
 * ahead of the controller's onStart, which adds the bonus and copies the sum into the clock.
 */
#include "game/play/LayoutCountdown.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/play/GamePlayScript.h"

namespace game {

void LayoutCountdown::onCreate() {
    GamePlayScript* controller = GamePlayScript::find();
    if (!controller) {
        SL_LOG_WARN("game", object().path() << ": LayoutCountdown: no level controller in the scene");
        return;
    }
    if (controller->started())
        SL_LOG_ERROR("game", object().path()
                                 << ": LayoutCountdown came to life after the level controller started; "
                                    "its "
                                 << levelTime
                                 << " s do not count (put the layout component "
                                    "before GamePlayScript in the scene file)");
    // A plain assignment: done after the controller's start it would drop the bonus from
    // LevelTime, while the running clock keeps its own copy in currentTime.
    controller->LevelTime = levelTime;
}

void registerLayoutCountdown(sl::TypeRegistry& r) {
    r.component<LayoutCountdown>("LayoutCountdown").field("levelTime", &LayoutCountdown::levelTime, "s");
}

} // namespace game
