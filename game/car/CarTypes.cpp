#include "game/car/CarTypes.h"

#include "game/car/GroundMaterialManager.h"
#include "game/car/VehicleController.h"
#include "game/car/VehicleStandardInput.h"

namespace game {

void registerCarTypes(sl::TypeRegistry& registry) {
    registerGroundMaterialManager(registry);
    registerVehicleController(registry);
    registerVehicleStandardInput(registry);
}

} // namespace game
