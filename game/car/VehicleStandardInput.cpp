#include "game/car/VehicleStandardInput.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void registerVehicleStandardInput(sl::TypeRegistry& r) { r.component<VehicleStandardInput>("VehicleStandardInput"); }

} // namespace game
