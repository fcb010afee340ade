/*
 * Handles the end-of-level buttons by updating the stored level number or cash and asking for a
 * scene load. The two plain Next buttons differ in the level key they pass to next; restart and
 * home go through helpers shared with GameFailedScript. The video variants run the same actions
 * from a callback and add the reward. Level and cash live in the settings store, so they carry
 * over into the scene loaded next.
 */
#include "game/play/GameCompleteScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/publisher/Constant.h"

namespace game {

namespace {
constexpr float kLevelSelectionDelay = 1.0f; // s of game time with the loading overlay before level selection

void restartScene() {
    sl::Runtime& rt = sl::Runtime::current();
    rt.scenes().loadScene(rt.scenes().activeSceneIndex());
    rt.time().timeScale = 1.0f;
}

void goHome() {
    sl::Runtime& rt = sl::Runtime::current();
    rt.time().timeScale = 1.0f;
    rt.scenes().loadScene(scenes::MainMenu);
}

void payVideoReward() {
    sl::SettingsStore& store = sl::Runtime::current().store();
    store.setInt(keys::Cash, store.getInt(keys::Cash) + kLevelReward);
    SL_LOG_INFO("game", "video reward: " << kLevelReward << " cash");
}
} // namespace

void GameCompleteScript::next(std::string_view levelKey) {
    // Must come before invoke: its delay runs on game time, which stands still at time scale 0.
    runtime().time().timeScale = 1.0f;
    sl::SettingsStore& store = runtime().store();
    const int n = store.getInt(levelKey) + 1;
    store.setInt(levelKey, n);
    if (Loading)
        Loading->setActive(true);
    invoke("lll", kLevelSelectionDelay);
    // The same limit serves both modes. With a count of 10, finishing level 9 stores 10 and goes
    // to level selection; finishing 10 gives 11 and goes to the main menu.
    if (n > kChallengeLevelCount) // past the last level: home at once (the pending step ends with the scene)
        runtime().scenes().loadScene(scenes::MainMenu);
}

void GameCompleteScript::NextClicked() {
    next(keys::C_Level);
}
void GameCompleteScript::NextClicked_FreeMode() {
    next(keys::Current_FreeMode);
}

void GameCompleteScript::NextClickedReawrd() {
    Constant* bridge = Constant::instance.get();
    if (!bridge)
        return;
    // The video may outlast this screen, so the callback holds a reference it can test; if the
    // screen is gone, neither the step nor the payment happens.
    sl::Ref<GameCompleteScript> self(this);
    bridge->openVideo([self] {
        if (!self)
            return;
        self->NextClicked();
        payVideoReward(); // stored in the same frame, before the next scene replaces this one
    });
}

void GameCompleteScript::RestartClicked() {
    restartScene();
}

void GameCompleteScript::RestartClickedReward() {
    if (Constant* bridge = Constant::instance.get())
        bridge->openVideo([] {
            // Nothing is captured: both helpers reach the runtime through Runtime::current, so
            // they do not depend on this component still existing.
            restartScene();
            payVideoReward();
        });
}

void GameCompleteScript::HomeClicked() {
    goHome();
}

// next names this step by string, so the registration below must keep the same text.
void GameCompleteScript::lll() {
    runtime().scenes().loadScene(scenes::LevelSelection);
}

void GameFailedScript::RestartClicked() {
    restartScene();
}
void GameFailedScript::HomeClicked() {
    goHome();
}

void registerGameCompleteScript(sl::TypeRegistry& r) {
    r.component<GameCompleteScript>("GameCompleteScript")
        .field("Loading", &GameCompleteScript::Loading)
        .method("NextClicked", &GameCompleteScript::NextClicked)
        .method("NextClicked_FreeMode", &GameCompleteScript::NextClicked_FreeMode)
        .method("NextClickedReawrd", &GameCompleteScript::NextClickedReawrd)
        .method("RestartClicked", &GameCompleteScript::RestartClicked)
        .method("RestartClickedReward", &GameCompleteScript::RestartClickedReward)
        .method("HomeClicked", &GameCompleteScript::HomeClicked)
        .method("lll", &GameCompleteScript::lll);
    r.component<GameFailedScript>("GameFailedScript")
        .method("RestartClicked", &GameFailedScript::RestartClicked)
        .method("HomeClicked", &GameFailedScript::HomeClicked);
}

} // namespace game
