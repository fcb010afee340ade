/*
 * Gathers the registration of the level-play components behind one call. Every function receives
 * the same registry and adds its own component, together with any records or enumerations its
 * fields use, as the camera controller's does. A component added to this set needs its header
 * included here and its call added to registerPlayTypes.
 */
#include "game/play/PlayTypes.h"

#include "game/play/CheckPointsScript.h"
#include "game/play/FinalPositionScript.h"
#include "game/play/GameCompleteScript.h"
#include "game/play/GamePlayScript.h"
#include "game/play/LayoutCountdown.h"
#include "game/play/LevelFloor.h"
#include "game/play/LevelsHandlerScript.h"
#include "game/play/LevelsHandlerScript1.h"
#include "game/play/ObjectiveScript.h"
#include "game/play/PauseScript.h"
#include "game/play/VehicleCameraController.h"
#include "game/play/VehicleViewConfig.h"
#include "game/play/WaypointScript.h"
#include "game/play/pointScript.h"

namespace game {

void registerPlayTypes(sl::TypeRegistry& registry) {
    registerVehicleViewConfig(registry);
    registerVehicleCameraController(registry);
    registerGamePlayScript(registry);
    registerCheckPointsScript(registry);
    registerpointScript(registry);
    registerFinalPositionScript(registry);
    registerLevelsHandlerScript(registry);
    registerLevelFloor(registry);
    registerLevelsHandlerScript1(registry);
    registerLayoutCountdown(registry);
    registerObjectiveScript(registry);
    registerWaypointScript(registry);
    registerPauseScript(registry);
    registerGameCompleteScript(registry);
}

} // namespace game
