/*
 * Enters the scenery components in the type registry under their class names, with
 * registerSceneryTypes as the one call that runs each group's function.
 */
#include "game/scenery/SceneryTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/scenery/FlowingWaterScript.h"
#include "game/scenery/RotationScripts.h"
#include "game/scenery/SceneryMarkers.h"

namespace game {

void registerSceneryMarkers(sl::TypeRegistry& r) {
    r.component<VehicleScript>("VehicleScript");
    r.component<StairsControlScript>("StairsControlScript");
    r.component<Projectile>("Projectile");
    // UnlockFun has an empty body; registering it only makes the name known to the registry.
    r.component<UnlockAnimScript>("UnlockAnimScript").method("UnlockFun", &UnlockAnimScript::UnlockFun);
    r.component<buttonm>("buttonm");
    r.component<OnAPS>("OnAPS");
}

void registerSceneryTypes(sl::TypeRegistry& registry) {
    registerFlowingWaterScript(registry);
    registerRotationScripts(registry);
    registerSceneryMarkers(registry);
}

} // namespace game
