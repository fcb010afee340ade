/*
 * Binds the camera framing numbers of a vehicle to text names and units in the type registry;
 * lengths are in metres, damping is per second and viewHeight_Ratio is a plain factor.
 */
#include "game/play/VehicleViewConfig.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void registerVehicleViewConfig(sl::TypeRegistry& r) {
    r.component<VehicleViewConfig>("VehicleViewConfig")
        .field("viewDistance", &VehicleViewConfig::viewDistance, "m")
        .field("viewHeight", &VehicleViewConfig::viewHeight, "m")
        .field("viewHeight_Ratio", &VehicleViewConfig::viewHeight_Ratio, "ratio")
        .field("viewDamping", &VehicleViewConfig::viewDamping, "1/s")
        .field("viewMinDistance", &VehicleViewConfig::viewMinDistance, "m")
        .field("viewMinHeight", &VehicleViewConfig::viewMinHeight, "m");
}

} // namespace game
