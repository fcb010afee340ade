/*
 * Hands one registry to the three bridge components' own registration functions, so a caller needs
 * one call.
 */
#include "game/publisher/PublisherTypes.h"

#include "game/publisher/ChangeState.h"
#include "game/publisher/Constant.h"
#include "game/publisher/RewardNode.h"

namespace game {

void registerPublisherTypes(sl::TypeRegistry& registry) {
    registerConstant(registry);
    registerRewardNode(registry);
    registerChangeState(registry);
}

} // namespace game
