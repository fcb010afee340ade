#include "game/rider/RiderTypes.h"

#include "engine/anim/AnimationController.h"
#include "game/rider/biker_logic_mecanimBike.h"

namespace game {

void registerRiderTypes(sl::TypeRegistry& registry) {
    sl::registerAnimTypes(registry);
    registerBikerLogicMecanimBike(registry);
}

} // namespace game
