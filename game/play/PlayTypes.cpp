#include "game/play/PlayTypes.h"

#include "game/play/VehicleCameraController.h"
#include "game/play/VehicleViewConfig.h"

namespace game {

void registerPlayTypes(sl::TypeRegistry& registry) {
    registerVehicleViewConfig(registry);
    registerVehicleCameraController(registry);
}

} // namespace game
