/*
 * Gathers the registration of the car components into one call, so that its caller needs just a
 * type registry; a new car component becomes known through this path once its register function is
 * added here.
 */
#include "game/car/CarTypes.h"

#include "game/car/CarEffects.h"
#include "game/car/CarPedal.h"
#include "game/car/GroundMaterialManager.h"
#include "game/car/SteeringWheelScript.h"
#include "game/car/VehicleAudio.h"
#include "game/car/VehicleController.h"
#include "game/car/VehicleStandardInput.h"

namespace game {

void registerCarTypes(sl::TypeRegistry& registry) {
    registerGroundMaterialManager(registry);
    registerVehicleController(registry);
    registerVehicleStandardInput(registry);
    registerSteeringWheelScript(registry);
    registerCarPedal(registry);
    registerVehicleAudio(registry);
    registerCarEffects(registry);
}

} // namespace game
