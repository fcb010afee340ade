#pragma once
// The object the host's SDK sends its callbacks to. It survives scene loads so callbacks reach it anywhere.
// Pressing Delete wipes every setting (a tester's reset).
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class RewardNode : public sl::Component {
public:
    void onCreate() override;
    void onFrame() override;

    // Called by the host when a rewarded video was watched to the end.
    void RewardSuccess();
};

void registerRewardNode(sl::TypeRegistry& registry);

} // namespace game
