/*
 * Runs the level buttons and a general watch-a-video button. A level button compares its own
 * number with the stored unlock level: physics steps refresh the lock picture from it, and a click
 * uses it to choose between loading, offering a video and showing a tip. The store links the
 * buttons, so a reward that raises the unlock level reaches the lock pictures without a direct
 * call.
 */
#include "game/publisher/LevelSelectBtn.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationManager.h"
#include "game/publisher/Constant.h"
#include "game/publisher/RewardPanels.h"

namespace game {

void LevelSelectBtn::onCreate() {
    // References set in the scene win; the children named "Lock" and "Num" are only a fallback.
    if (!lockImg)
        lockImg = sl::Ref<sl::SceneObject>(object().findChild("Lock"));
    if (!buttonNum)
        if (sl::SceneObject* num = object().findChild("Num"))
            buttonNum = sl::Ref<sl::Text>(num->findComponent<sl::Text>());
    if (sl::Text* t = buttonNum.get())
        t->text = std::to_string(levelName);
    if (levelName == 1) {
        if (sl::SceneObject* l = lockImg.get())
            l->setActive(false);
        // A stored 0 is raised to 1 so that the first level counts as open; a higher number is
        // left alone.
        if (runtime().store().getInt(keys::UnlockLevel) == 0)
            runtime().store().setInt(keys::UnlockLevel, 1);
    }
    if (auto* b = object().findComponent<sl::Button>()) {
        sl::Ref<LevelSelectBtn> self(this);
        b->addListener([self] {
            if (LevelSelectBtn* s = self.get())
                s->LoadSelectScene();
        });
    }
}

void LevelSelectBtn::onPhysicsStep() {
    if (sl::SceneObject* l = lockImg.get())
        l->setActive(levelName > runtime().store().getInt(keys::UnlockLevel, kDefaultUnlockLevel));
}

void LevelSelectBtn::LoadSelectScene() {
    sl::SettingsStore& s = runtime().store();
    const int u = s.getInt(keys::UnlockLevel, kDefaultUnlockLevel);
    Constant* c = Constant::instance.get();
    const bool chinese = LocalizationManager::GetInstance().language == LocalizationManager::chinese;
    // With 3 unlocked, buttons 1 to 3 load their scene, 4 can offer a video and 5 gets a tip, so
    // videos open levels strictly in order.
    if (levelName <= u) {
        runtime().scenes().loadScene(scenes::numberedLevel(levelName));
        s.setInt(keys::Current_Level, levelName);
        return;
    }
    RewardController* rc = RewardController::Instance.get();
    // With no reward controller, or with isReward off, even the next level gets only the tip.
    if (!rc || !rc->isReward) {
        if (c)
            c->showTip(chinese ? "关卡还未解锁" : "Levels have not been unlocked");
        return;
    }
    if (levelName == u + 1) {
        if (c) {
            // The number is copied so that the reward does not depend on this button still
            // existing. The reward only stores the new unlock level; entering it takes another
            // click.
            const int level = levelName;
            c->openVideo([level] {
                SL_LOG_INFO("publisher", "解锁新关卡");
                sl::Runtime::current().store().setInt(keys::UnlockLevel, level);
            });
        }
        return;
    }
    if (c)
        c->showTip(chinese ? "请先解锁之前的关卡" : "Please unlock the previous level first");
}

void RewardedVideoButton::onCreate() {
    if (auto* b = object().findComponent<sl::Button>()) {
        sl::Ref<RewardedVideoButton> self(this);
        b->addListener([self] {
            if (RewardedVideoButton* s = self.get())
                s->Watch();
        });
    }
}

void RewardedVideoButton::Watch() {
    Constant* c = Constant::instance.get();
    if (!c)
        return;
    sl::Ref<RewardedVideoButton> self(this);
    c->openVideo([self] {
        // The button may be gone by the time the video ends, and its bound calls are then dropped.
        RewardedVideoButton* s = self.get();
        if (!s)
            return;
        for (size_t i = 0; i < s->onReward.size(); ++i)
            sl::invokeBoundCall(s->onReward[i], *s, "rewarded video");
    });
}

void registerLevelSelectBtn(sl::TypeRegistry& r) {
    r.component<LevelSelectBtn>("LevelSelectBtn")
        .field("levelName", &LevelSelectBtn::levelName, "level number")
        .field("lockImg", &LevelSelectBtn::lockImg)
        .field("buttonNum", &LevelSelectBtn::buttonNum)
        .method("LoadSelectScene", &LevelSelectBtn::LoadSelectScene);
    r.component<RewardedVideoButton>("RewardedVideoButton")
        .field("onReward", &RewardedVideoButton::onReward)
        .method("Watch", &RewardedVideoButton::Watch);
}

} // namespace game
