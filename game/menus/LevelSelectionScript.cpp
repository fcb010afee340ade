/*
 * Carries the player from the level grid to the shop, or straight into free mode, passing the
 * choice on through the store. T_Levels is the number of unlocked levels and decides which lock
 * markers show; C_Level is the one-based level to play. Code that changes T_Levels has to call
 * SetLevel afterwards, since the markers are not refreshed every frame.
 */
#include "game/menus/LevelSelectionScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameKeys.h"
#include "game/menus/MenuUtil.h"
#include "game/publisher/Constant.h"

namespace game {

void LevelSelectionScript::onCreate() {
    // Time runs at normal speed on this screen, whatever scale was set before.
    runtime().time().timeScale = 1.0f;
    const int t = store().getInt(keys::T_Levels, kDefaultT_Levels);
    SL_LOG_INFO("menus", t);
    // The newest unlocked level is preselected: with T_Levels at 4, selectedLevel is 3
    // (zero-based) and C_Level is 4 (one-based).
    selectedLevel = t - 1;
    store().setInt(keys::C_Level, t);
    SetLevel();
    if (Constant* c = Constant::instance.get())
        c->changeState(5);
}

// Shows every marker and then hides the first T_Levels of them, so it can be called again at any
// time.
void LevelSelectionScript::SetLevel() {
    const int t = store().getInt(keys::T_Levels, kDefaultT_Levels);
    for (auto& lock : locks)
        setShown(lock, true);
    // The stored count may exceed the number of markers, as each video adds one without a limit;
    // 17 with 15 markers opens 15, and a negative count opens none.
    const int open = std::clamp(t, 0, static_cast<int>(locks.size()));
    for (int i = 0; i < open; ++i)
        setShown(locks[static_cast<size_t>(i)], false);
}

void LevelSelectionScript::ChallengeModeClicked() {
    setShown(LevelsPanel, true);
    store().setInt(keys::ModeSelection, 0);
}

void LevelSelectionScript::FreeModeClicked() {
    runtime().scenes().loadScene(scenes::FreeMode); // takes effect at the frame's end, after the lines below
    store().setInt(keys::ModeSelection, 1);
    setShown(LevelsPanel, true);
}

void LevelSelectionScript::SelectLevel(int level) {
    store().setInt(keys::C_Level, level + 1);
    setShown(Loading, true);
    // Leaves the loading overlay up for 2 s before Fun opens the shop.
    invoke("Fun", 2.0f);
}

void LevelSelectionScript::Fun() { runtime().scenes().loadScene(scenes::BusSelection); }

void LevelSelectionScript::UnLockLevel() {
    const std::string language = store().getString(keys::lang);
    Constant* c = Constant::instance.get();
    if (!c)
        return;
    // The bridge decides between offering a video and only showing a tip; with a language other
    // than the two below, no tip appears.
    if (c->getReward()) {
        // One video unlocks the next level, whichever locked level was pressed.
        sl::Ref<LevelSelectionScript> self(this);
        // The count is stored even if the screen is gone when the callback runs; only the marker
        // refresh needs the component.
        c->openVideo([self] {
            store().setInt(keys::T_Levels, store().getInt(keys::T_Levels, kDefaultT_Levels) + 1);
            if (LevelSelectionScript* s = self.get())
                s->SetLevel();
        });
    } else if (language == lang::zh) {
        c->showTip("该关卡尚未解锁！");
    } else if (language == lang::en) {
        c->showTip("Level not unlocked！");
    }
}

void LevelSelectionScript::BackClicked() { runtime().scenes().loadScene(scenes::MainMenu); }

void registerLevelSelectionScript(sl::TypeRegistry& r) {
    r.component<LevelSelectionScript>("LevelSelectionScript")
        .field("LevelsPanel", &LevelSelectionScript::LevelsPanel)
        .field("LocksParent", &LevelSelectionScript::LocksParent)
        .field("Loading", &LevelSelectionScript::Loading)
        .field("locks", &LevelSelectionScript::locks)
        .field("selectedLevel", &LevelSelectionScript::selectedLevel)
        .method("ChallengeModeClicked", &LevelSelectionScript::ChallengeModeClicked)
        .method("FreeModeClicked", &LevelSelectionScript::FreeModeClicked)
        .method("SelectLevel", &LevelSelectionScript::SelectLevel)
        .method("UnLockLevel", &LevelSelectionScript::UnLockLevel)
        .method("BackClicked", &LevelSelectionScript::BackClicked)
        .method("SetLevel", &LevelSelectionScript::SetLevel)
        .method("Fun", &LevelSelectionScript::Fun);
}

} // namespace game
