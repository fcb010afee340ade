// A new player from launch to a level, by taps on the screens' buttons (the --click path): the notice, the
// main menu's free cash, level selection, the shop (step, buy, select), the level; the stored keys on the way.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "TesterClicks.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/Health.h"

namespace {

// Plays the game from launch through scripted taps and checks scene names and stored keys between
// them. Game sets up the runtime, launch() queues the taps and loads the first scene, and until()
// then runs frames up to an absolute frame number. A test must therefore call launch() first and
// pass until() rising numbers, each chosen to fall between two taps. The failed flag gathers taps
// that found no button.
struct Game {
    explicit Game(const std::string& channel) {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        // The manager is a singleton, so it is reset here and in the destructor; otherwise the
        // "zh" chosen in one test could reach the test that expects "en".
        game::LocalizationManager::resetInstance();
        sl::installDataServices(runtime);
        host.setChannel(channel);
        runtime.setHost(&host);
        EXPECT_TRUE(sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json").ok());
    }
    ~Game() {
        // Members are destroyed in reverse order, script and host before runtime, so the runtime
        // must let go of both pointers first.
        runtime.input().setSource(nullptr);
        runtime.setHost(nullptr);
        game::LocalizationManager::resetInstance();
    }
    void launch(std::vector<app::AppOptions::Click> clicks) {
        // The taps are moved into a member because they are played by later frames, after this
        // call has returned.
        app::scheduleClicks(runtime, script, clicks_ = std::move(clicks), failed);
        runtime.input().setSource(&script);
        // A failed ASSERT returns from launch() only; the test body still goes on.
        ASSERT_TRUE(runtime.scenes().loadSceneNow(runtime.scenes().buildList().front().name).ok());
        game::Health::Initialize(runtime);
    }
    // Runs up to (not including) frame `frame`.
    void until(long long frame) {
        // Does nothing when the frame has already been reached.
        while (static_cast<long long>(runtime.time().frameCount) < frame)
            runtime.frame(1.0f / 60.0f);
    }
    std::string scene() { return runtime.scenes().activeSceneName(); }
    int key(const char* k, int d = 0) { return runtime.store().getInt(k, d); }

    sl::Runtime runtime;
    sl::DesktopHost host;
    sl::ScriptedInput script;
    std::vector<app::AppOptions::Click> clicks_;
    bool failed = false;
};

TEST(PlayThrough, LaunchNoticeMenuLevelsShopLevel) {
    Game g("xiaomi"); // a Chinese store channel: the notice shows for 3 s
    // At 60 frames a second the 3 s notice takes 180 frames, so the first tap waits until frame
    // 200.
    g.launch({{"FreeCashButton", 200}, {"FreeCashButton", 204}, {"PlayButton", 210},
              {"ChallengeButton", 360}, {"Level1", 380}, {"right", 520}, {"BuyButton", 530},
              {"SelectButton", 540}});
    g.until(2);
    EXPECT_EQ(g.scene(), "health");
    EXPECT_TRUE(g.runtime.scenes().find("Canvas/health")) << "the notice is up";
    EXPECT_EQ(g.runtime.store().getString("lang"), "zh");
    // The default of 1 is also what an absent key returns.
    EXPECT_EQ(g.key("T_Levels", 1), 1) << "fresh install";
    EXPECT_EQ(g.key("SelectedCar"), 0);
    g.until(185);
    EXPECT_EQ(g.scene(), "MainMenu");
    EXPECT_EQ(g.key("g"), 1);
    EXPECT_EQ(g.key("RateCont"), 2);
    EXPECT_EQ(g.key("music"), 1);
    g.until(209);
    // Frame 209 lies after the taps at 200 and 204 and before PlayButton at 210.
    EXPECT_EQ(g.key("Cash"), 1000) << "two taps on free cash";
    g.until(340);
    EXPECT_EQ(g.scene(), "LevelSelection");
    EXPECT_EQ(g.key("C_Level"), 1);
    g.until(379);
    EXPECT_EQ(g.key("ModeSelection"), 0);
    EXPECT_TRUE(g.runtime.scenes().find("Canvas/LevelsPanel"));
    g.until(515);
    EXPECT_EQ(g.scene(), "BusSelection");
    EXPECT_EQ(g.key("SelectedCar"), 1) << "the shop resets it";
    EXPECT_EQ(g.key("First1"), 1);
    EXPECT_EQ(g.key("Vide2"), 2);
    // Stops between BuyButton at 530 and SelectButton at 540, so the purchase is checked before
    // the selection.
    g.until(539);
    EXPECT_EQ(g.key("Bus2Status"), 1) << "bought vehicle 2 for 1000";
    EXPECT_EQ(g.key("Cash"), 0);
    g.until(545);
    EXPECT_EQ(g.key("SelectedCar"), 2);
    g.until(670);
    EXPECT_EQ(g.scene(), "Level1");
    EXPECT_EQ(g.key("C_Level"), 1);
    EXPECT_FALSE(g.failed) << "every tap found its button";
}

TEST(PlayThrough, OverseasPlayerGetsEnglishAndNoNotice) {
    Game g("overseas");
    g.launch({{"PlayButton", 10}, {"FreeModeButton", 150}});
    g.until(2);
    EXPECT_EQ(g.scene(), "MainMenu");
    EXPECT_EQ(g.runtime.store().getString("lang"), "en");
    // A missing entry becomes "" and fails the comparison instead of throwing.
    EXPECT_EQ(game::LocalizationManager::GetInstance().GetValue("play").value_or(""), "PLAY");
    g.until(152);
    EXPECT_EQ(g.key("ModeSelection"), 1) << "free mode chosen";
    EXPECT_FALSE(g.failed);
}

TEST(PlayThrough, ATapOnAHiddenButtonFailsTheRun) {
    Game g("overseas");
    g.launch({{"BuyButton", 5}}); // the main menu has no buy button
    g.until(8);
    EXPECT_TRUE(g.failed);
}

} // namespace
