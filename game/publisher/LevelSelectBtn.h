#pragma once
// A numbered level button with its own unlock scheme ("UnlockLevel", "Current_Level"): an unlocked button loads
// the scene named after its level number; the next locked one unlocks by a rewarded video.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/Text.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class LevelSelectBtn : public sl::Component {
public:
    int levelName = 1;                 // the level this button opens
    sl::Ref<sl::SceneObject> lockImg;  // child "Lock" when unset
    sl::Ref<sl::Text> buttonNum;       // the text on child "Num" when unset

    void onCreate() override;
    void onPhysicsStep() override;
    void LoadSelectScene();
};

// A button that asks for a rewarded video and runs its bound calls when the video pays out (the shop's video
// unlock, for one).
class RewardedVideoButton : public sl::Component {
public:
    std::vector<sl::BoundCall> onReward;

    void onCreate() override;
    void Watch();
};

void registerLevelSelectBtn(sl::TypeRegistry& registry);

} // namespace game
