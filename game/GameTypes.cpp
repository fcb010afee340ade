/*
 * Puts the component types of the game's subsystems into one registry by handing it to each
 * subsystem's own register function in turn, after the engine's model services are installed.
 */
#include "game/GameTypes.h"

#include "engine/models/ModelPlacement.h"

#include "game/autopilot/AutopilotTypes.h"
#include "game/car/CarTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/play/PlayTypes.h"
#include "game/publisher/PanelTypes.h"
#include "game/publisher/PublisherTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/twowheel/TwoWheelTypes.h"
#include "game/vehicles/VehicleTypes.h"

namespace game {

void registerGameTypes(sl::TypeRegistry& registry) {
    // The game's templates place models (vehicles, riders); files can do so wherever the game's types are known.
    sl::installModelServices();
    // A new subsystem needs its own call in this list, or its types stay unknown to the registry.
    registerTwoWheelTypes(registry);
    registerCarTypes(registry);
    registerVehicleTypes(registry);
    registerPublisherTypes(registry);
    registerSceneryTypes(registry);
    registerPlayTypes(registry);
    registerAutopilotTypes(registry);
    registerRiderTypes(registry);
    registerLocalizationTypes(registry);
    registerMenuTypes(registry);
    registerPanelTypes(registry);
}

} // namespace game
