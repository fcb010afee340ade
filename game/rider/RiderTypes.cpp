#include "game/rider/RiderTypes.h"

#include "game/rider/Speedometer.h"
#include "game/rider/bike_soundBike.h"
#include "game/rider/camSwitcher.h"
#include "game/rider/skidMarksBike.h"

namespace game {

void registerRiderTypes(sl::TypeRegistry& registry) {
    registerBikeSound(registry);
    registerSkidMarks(registry);
    registerSpeedometer(registry);
    registerCamSwitcher(registry);
}

} // namespace game
