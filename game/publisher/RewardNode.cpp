#include "game/publisher/RewardNode.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/publisher/Constant.h"

namespace game {

void RewardNode::onCreate() {
    // One callback object serves the whole run. A scene that holds one too (reloaded levels, scenes started
    // on their own by testers) would otherwise add another surviving copy at every load.
    static sl::Ref<RewardNode> kept; // reads null once the surviving one is gone (the runtime ended)
    if (kept && kept.get() != this) {
        SL_LOG_INFO("publisher", "a callback object already survives the scene loads; this one is dropped");
        scene().destroyComponent(*this);
        return;
    }
    kept = sl::Ref<RewardNode>(this);
    runtime().scenes().keepAcrossLoads(object());
}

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
