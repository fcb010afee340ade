#pragma once
// The shop's reward panel: vehicles 2, 3 and 4 for one rewarded video each. A press on any of its buttons hides
// the panel for 30 s of game time.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class GameReward : public sl::Component {
public:
    std::vector<sl::Ref<sl::Button>> btns;
    float time = 0.0f; // s since the panel was hidden
    bool isShow = false;
    sl::Ref<sl::SceneObject> RewardProps;
    std::vector<sl::Ref<sl::SceneObject>> Car; // entries for vehicles 2, 3 and 4

    static constexpr float kHiddenSeconds = 30.0f;

    void onCreate() override;
    void onFrame() override;
    void ClickReward(int Num); // bound with the vehicle number

private:
    void hideOwned();
};

void registerGameReward(sl::TypeRegistry& registry);

} // namespace game
