#include "game/publisher/RewardNode.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/publisher/Constant.h"

namespace game {

void RewardNode::onCreate() { runtime().scenes().keepAcrossLoads(object()); }

void RewardNode::onFrame() {
    if (runtime().input().keyDown(sl::key::Delete))
        runtime().store().deleteAll();
}

void RewardNode::RewardSuccess() {
    SL_LOG_INFO("publisher", "RewardSuccess");
    if (Constant* c = Constant::instance.get())
        c->rewardEvent.invoke();
}

void registerRewardNode(sl::TypeRegistry& r) {
    r.component<RewardNode>("RewardNode").method("RewardSuccess", &RewardNode::RewardSuccess);
}

} // namespace game
