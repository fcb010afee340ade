/*
 * Registers the motorbike rider, which has no fields of its own, so the three shared groups follow
 * one another directly.
 */
#include "game/rider/biker_logic_mecanimBike.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void registerBikerLogicMecanimBike(sl::TypeRegistry& r) {
    auto b = r.component<biker_logic_mecanimBike>("biker_logic_mecanimBike");
    using Core = RiderCore<MotorBikeControl, pro_bike5Bike, MotorbikeRiderTraits>;
    Core::registerLead(b);
    Core::registerMiddle(b);
    Core::registerTail(b);
}

} // namespace game
