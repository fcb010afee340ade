/*
 * Hides the reward panel for a while after a button press and grants vehicles through rewarded
 * videos. Ownership is kept in the store, and hideOwned brings the entries in line with it, at
 * creation and again after a grant.
 */
#include "game/menus/GameReward.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "game/core/GameKeys.h"
#include "game/menus/MenuUtil.h"
#include "game/publisher/Constant.h"

namespace game {

// Entry i stands for vehicle i + 2, so Car[0] follows the status of vehicle 2. Entries are only
// ever hidden here, never shown again.
void GameReward::hideOwned() {
    for (size_t i = 0; i < Car.size() && i < 3; ++i)
        if (store().getInt(busStatusKey(static_cast<int>(i) + 2)) == 1)
            setShown(Car[i], false);
}

void GameReward::onCreate() {
    sl::Ref<GameReward> self(this);
    for (auto& b : btns)
        if (sl::Button* button = b.get())
            button->addListener([self] {
                if (GameReward* g = self.get()) {
                    g->isShow = true;
                    setShown(g->RewardProps, false);
                }
            });
    hideOwned();
}

// isShow is true while the panel is hidden and the countdown runs.
void GameReward::onFrame() {
    if (!isShow)
        return;
    // The member time hides the base class's clock of the same name, hence the qualified call.
    time += sl::Component::time().delta();
    if (time >= kHiddenSeconds) {
        isShow = false;
        setShown(RewardProps, true);
        time = 0.0f;
    }
}

void GameReward::ClickReward(int Num) {
    Constant* c = Constant::instance.get();
    if (!c)
        return;
    sl::Ref<GameReward> self(this);
    c->openVideo([self, Num] {
        // Ownership is stored before the component is looked up, so the vehicle is granted even if
        // this screen has gone by then.
        store().setInt(busStatusKey(Num), 1);
        if (GameReward* g = self.get())
            g->hideOwned();
    });
}

void registerGameReward(sl::TypeRegistry& r) {
    r.component<GameReward>("GameReward")
        .field("btns", &GameReward::btns)
        .field("time", &GameReward::time, "s")
        .field("isShow", &GameReward::isShow)
        .field("RewardProps", &GameReward::RewardProps)
        .field("Car", &GameReward::Car)
        .method("ClickReward", &GameReward::ClickReward);
}

} // namespace game
