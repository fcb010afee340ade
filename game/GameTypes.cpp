#include "game/GameTypes.h"

#include "game/car/CarTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/play/PlayTypes.h"
#include "game/publisher/PublisherTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/twowheel/TwoWheelTypes.h"
#include "game/vehicles/VehicleTypes.h"

namespace game {

void registerGameTypes(sl::TypeRegistry& registry) {
    registerTwoWheelTypes(registry);
    registerCarTypes(registry);
    registerVehicleTypes(registry);
    registerPublisherTypes(registry);
    registerSceneryTypes(registry);
    registerPlayTypes(registry);
    registerRiderTypes(registry);
    registerLocalizationTypes(registry);
}

} // namespace game
