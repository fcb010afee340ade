/*
 * Gathers the registration of the menu components into one call, so their types, fields and
 * methods are known to the registry by name; a new menu component needs its own register function
 * added to this list.
 */
#include "game/menus/MenuTypes.h"

#include "game/menus/BusSelectionScript.h"
#include "game/menus/DragMouseOrbit.h"
#include "game/menus/GameReward.h"
#include "game/menus/Health.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/MusicManager.h"

namespace game {

void registerMenuTypes(sl::TypeRegistry& registry) {
    registerHealth(registry);
    registerMainMenuScript(registry);
    registerMusicTypes(registry);
    registerLevelSelectionScript(registry);
    registerBusSelectionScript(registry);
    registerGameReward(registry);
    registerDragMouseOrbit(registry);
    registerMenuWidgets(registry);
}

} // namespace game
