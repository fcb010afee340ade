/*
 * Runs the main menu's buttons and does the bookkeeping of each visit. onCreate updates the stored
 * counters once per opening of the menu, then reports to the Constant bridge if there is one. The
 * buttons either toggle a dialog, open an outside link, change the store or leave the scene.
 */
#include "game/menus/MainMenuScript.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/ExternalLink.h"
#include "game/core/GameKeys.h"
#include "game/menus/MenuUtil.h"
#include "game/menus/StoreLinks.h"
#include "game/publisher/Constant.h"

namespace game {

// For a player who has not rated, the count goes from 0 to 2, 1, 3, 4 and then repeats 1, 3, 4.
// Once AlreadyRated is set, 3 is followed by 1, so 4 is no longer reached from there.
int MainMenuScript::nextRateCount(int r, int c) {
    if (r == 0 && c == 3)
        return 4;
    return c + 1 < 3 ? c + 2 : 1;
}

void MainMenuScript::onCreate() {
    sl::SettingsStore& s = store();
    // Only a stored 0 is replaced; any other value stays as it is.
    if (s.getInt(keys::g) == 0)
        s.setInt(keys::g, 1);
    // The sound object is looked up by name, so renaming it in the scene would silently skip the
    // volume reset.
    if (sl::SceneObject* sound = runtime().scenes().find("MainmenuSound"))
        if (auto* source = sound->findComponent<sl::AudioSource>())
            source->setVolume(1.0f);
    s.setInt(keys::RateCont, nextRateCount(s.getInt(keys::AlreadyRated, 0), s.getInt(keys::RateCont, 0)));
    if (Constant* c = Constant::instance.get())
        c->changeState(1);
}

void MainMenuScript::PlayClicked() {
    setShown(Loading, true);
    // The overlay stays up for 2 s before LoadLevelFun changes the scene.
    invoke("LoadLevelFun", 2.0f);
}

void MainMenuScript::LoadLevelFun() { runtime().scenes().loadScene(scenes::LevelSelection); }

void MainMenuScript::LikeClicked() {
    sl::openExternalLink(std::string(links::kStoreDetails) + links::kPackageId);
    // Opening the store page counts as having rated, since nothing here learns what the player did
    // there.
    store().setInt(keys::AlreadyRated, 1);
    setShown(RateDialouge, false);
}

void MainMenuScript::MoreApps_Clicked() {
    sl::openExternalLink(std::string(links::kStoreSearch) + links::kMakerName);
}

void MainMenuScript::privacyLink() { sl::openExternalLink(links::kPrivacyPage); }

// Only the stored sum changes; a CashLabel on screen picks it up in its next frame.
void MainMenuScript::MoreCashClicked() {
    store().setInt(keys::Cash, store().getInt(keys::Cash) + kLevelReward);
}

// The same as the free-cash button: no video is asked for.
void MainMenuScript::ShowRewardedAd_ForCash() { MoreCashClicked(); }

void MainMenuScript::ShowExitdialouge() { setShown(ExitDialouge, true); }
void MainMenuScript::CancleExit() { setShown(ExitDialouge, false); }
void MainMenuScript::ConfirmExit() { runtime().requestQuit(); }

void registerMainMenuScript(sl::TypeRegistry& r) {
    r.component<MainMenuScript>("MainMenuScript")
        .field("ExitDialouge", &MainMenuScript::ExitDialouge)
        .field("RateDialouge", &MainMenuScript::RateDialouge)
        .field("Loading", &MainMenuScript::Loading)
        .field("MainmenuButtons", &MainMenuScript::MainmenuButtons)
        .field("PrivacyDial", &MainMenuScript::PrivacyDial)
        .method("PlayClicked", &MainMenuScript::PlayClicked)
        .method("LoadLevelFun", &MainMenuScript::LoadLevelFun)
        .method("LikeClicked", &MainMenuScript::LikeClicked)
        .method("MoreApps_Clicked", &MainMenuScript::MoreApps_Clicked)
        .method("privacyLink", &MainMenuScript::privacyLink)
        .method("MoreCashClicked", &MainMenuScript::MoreCashClicked)
        .method("ShowRewardedAd_ForCash", &MainMenuScript::ShowRewardedAd_ForCash)
        .method("ShowExitdialouge", &MainMenuScript::ShowExitdialouge)
        .method("CancleExit", &MainMenuScript::CancleExit)
        .method("ConfirmExit", &MainMenuScript::ConfirmExit);
}

} // namespace game
