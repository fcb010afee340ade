#include "game/car/CarTypes.h"

#include "game/car/VehicleStandardInput.h"

namespace game {

void registerCarTypes(sl::TypeRegistry& registry) { registerVehicleStandardInput(registry); }

} // namespace game
