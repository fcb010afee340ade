/*
 * Registers the vehicle components with the type registry by calling the register function of each
 * one in turn, so that start-up needs a single call.
 */
#include "game/vehicles/VehicleTypes.h"

#include "game/vehicles/ControlsByDevice.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleNitro.h"
#include "game/vehicles/carScript.h"
#include "game/vehicles/inputHandlerScript.h"

namespace game {

void registerVehicleTypes(sl::TypeRegistry& registry) {
    registerVehicleManager(registry);
    registerInputHandlerScript(registry);
    registerControlsByDevice(registry);
    registerVehicleNitro(registry);
    registerCarScript(registry);
}

} // namespace game
