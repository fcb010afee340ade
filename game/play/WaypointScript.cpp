/*
 * Switches off one of two scene objects when a bound scene event calls in, through one shared
 * lookup that does nothing for a missing object.
 */
#include "game/play/WaypointScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "game/play/GamePlayScript.h"

namespace game {

namespace {
// The name is logged before the lookup, so the log shows the request even when no such object is
// found.
void hide(const char* name) {
    SL_LOG_INFO("game", name);
    if (sl::SceneObject* o = sl::Runtime::current().scenes().find(name))
        o->setActive(false);
}
} // namespace

void WaypointScript::HideObj_V1() {
    hide("V1");
}
void WaypointScript::HideObj_V2() {
    hide("V2");
}

void registerWaypointScript(sl::TypeRegistry& r) {
    r.component<WaypointScript>("WaypointScript")
        .method("HideObj_V1", &WaypointScript::HideObj_V1)
        .method("HideObj_V2", &WaypointScript::HideObj_V2);
    r.component<Mytrigger>("Mytrigger").field("gamePlayScript", &Mytrigger::gamePlayScript);
}

} // namespace game
