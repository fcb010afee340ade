/*
 * Stops the clock when the component starts, and OKClicked sets it running again before swapping
 * the dialog for the controls. Both objects are optional: with neither set, the click still
 * restarts the clock.
 */
#include "game/play/ObjectiveScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"

namespace game {

void ObjectiveScript::onStart() {
    runtime().time().timeScale = 0.0f;
}

void ObjectiveScript::OKClicked() {
    runtime().time().timeScale = 1.0f;
    if (controls)
        controls->setActive(true);
    if (ObjDialouge)
        ObjDialouge->setActive(false);
    SL_LOG_INFO("game", "objective dialog closed; the clock runs");
}

void registerObjectiveScript(sl::TypeRegistry& r) {
    r.component<ObjectiveScript>("ObjectiveScript")
        .field("ObjDialouge", &ObjectiveScript::ObjDialouge)
        .field("controls", &ObjectiveScript::controls)
        .method("OKClicked", &ObjectiveScript::OKClicked);
}

} // namespace game
