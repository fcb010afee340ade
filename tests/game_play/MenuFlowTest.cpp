// The pause menu with the car's control schemes, and the end-of-level screens' buttons: where they lead, the
// keys they write, their delays, the wrap after the last level and the video variants.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "game/play/GameCompleteScript.h"
#include "game/play/PauseScript.h"

namespace {

using game::GameCompleteScript;
using game::PauseScript;
using sltest::Level;

// The starting ticks, Buttons and Tilt on with Steering off, match none of the three schemes, so a
// test can tell an untouched menu from one that applied a scheme. PauseMenu is the fixture's own
// dialog, shared with the level controller.
const char* kMenus = R"({"name": "Menus", "components": [
    {"type": "PauseScript", "fields": {"Pausedialouge": "PauseMenu", "ButtonsTick": "Menus/Ticks/Buttons",
      "SteeringTick": "Menus/Ticks/Steering", "TiltTick": "Menus/Ticks/Tilt",
      "Buttonss": "Menus/Car/Buttonss", "Steering": "Menus/Car/Steering"}},
    {"type": "GameCompleteScript", "fields": {"Loading": "Menus/Loading"}},
    {"type": "GameFailedScript"}],
  "children": [
    {"name": "Ticks", "children": [{"name": "Buttons"}, {"name": "Steering", "active": false}, {"name": "Tilt"}]},
    {"name": "Car", "children": [{"name": "Buttonss"}, {"name": "Steering", "active": false}]},
    {"name": "Loading", "active": false}]})";

// A level with the menus added and the scenes their buttons lead to. Level's constructor has
// already loaded the scene when this body runs, which is why a stored control scheme takes a
// second load. Controls of -1 leaves the key unwritten.
struct Flow : Level {
    explicit Flow(int level = 1, int controls = -1, bool bridgeTest = true, bool withSelection = true)
        : Level(level, kMenus, "\"LevelTime\": 60", bridgeTest) {
        if (controls >= 0) {
            // Reload with the stored scheme, so that the menu's start sees it.
            rt().store().setInt("Controls", controls);
            ok = rt().scenes().loadSceneNow("Level1").ok();
        }
        // A builder that succeeds without creating anything is enough, as the tests only look at
        // the active scene's name.
        auto empty = [](sl::Scene&) { return sl::Result<void>{}; };
        rt().scenes().addScene({"MainMenu", "", empty});
        if (withSelection)
            rt().scenes().addScene({"LevelSelection", "", empty});
    }
    // Looked up on each call, because restarting or leaving the level replaces the scene and its
    // components.
    PauseScript& pause() { return *rt().scenes().findComponent<PauseScript>(); }
    GameCompleteScript& complete() { return *rt().scenes().findComponent<GameCompleteScript>(); }
    std::string scene() { return rt().scenes().activeSceneName(); }
    struct Ticks {
        bool buttons, steering, tilt;
        bool operator==(const Ticks&) const = default;
    };
    Ticks ticks() {
        return {shown("Menus/Ticks/Buttons"), shown("Menus/Ticks/Steering"), shown("Menus/Ticks/Tilt")};
    }
};

TEST(PauseMenu, TicksFollowTheStoredSchemeAtStart) {
    // Stored 1 ticks buttons, 2 steering and 3 tilt, one at a time.
    const std::pair<int, Flow::Ticks> cases[] = {{0, {true, false, true}}, // absent: as the scene set them
                                                 {1, {true, false, false}},
                                                 {2, {false, true, false}},
                                                 {3, {false, false, true}}};
    for (const auto& [controls, expected] : cases) {
        Flow f(1, controls);
        ASSERT_TRUE(f.ok);
        EXPECT_TRUE(f.ticks() == expected) << "Controls " << controls;
        // Start applies the stored scheme to the ticks only; the car's controls change when a
        // scheme is picked in the menu.
        EXPECT_TRUE(f.shown("Menus/Car/Buttonss")); // the car controls keep the scene's visibility
        EXPECT_FALSE(f.shown("Menus/Car/Steering"));
    }
}

TEST(PauseMenu, SchemesAreStoredAtOnceWhilePaused) {
    Flow f;
    f.pause().ShowPauseDialouge();
    EXPECT_TRUE(f.shown("PauseMenu"));
    EXPECT_EQ(f.rt().time().timeScale, 0.0f);
    // No frame runs anywhere in this test, so each choice must write its key and switch the
    // objects within the call itself.
    f.pause().SelectTilt();
    EXPECT_EQ(f.rt().store().getInt("Controls"), 3);
    EXPECT_TRUE(f.ticks() == (Flow::Ticks{false, false, true}));
    // Tilt needs neither set of on-screen controls, so both are hidden.
    EXPECT_FALSE(f.shown("Menus/Car/Buttonss"));
    EXPECT_FALSE(f.shown("Menus/Car/Steering"));
    f.pause().SelectSteering();
    EXPECT_EQ(f.rt().store().getInt("Controls"), 2);
    EXPECT_TRUE(f.shown("Menus/Car/Steering"));
    EXPECT_FALSE(f.shown("Menus/Car/Buttonss"));
    f.pause().ButtonOption();
    EXPECT_EQ(f.rt().store().getInt("Controls"), 1);
    EXPECT_TRUE(f.ticks() == (Flow::Ticks{true, false, false}));
    EXPECT_TRUE(f.shown("Menus/Car/Buttonss"));
    f.pause().ResumeGame();
    EXPECT_FALSE(f.shown("PauseMenu"));
    EXPECT_EQ(f.rt().time().timeScale, 1.0f);
}

TEST(PauseMenu, RestartAndHomeStartUnpaused) {
    {
        Flow f(4);
        // Brings the clock to about 58 seconds, so that a restart can be told from a run that
        // merely continues.
        f.seconds(2.0f);
        f.pause().ShowPauseDialouge();
        f.pause().RestartGame();
        // The scene change takes effect in the next frame, not inside the button call.
        f.frames(1);
        EXPECT_EQ(f.scene(), "Level1");
        // Checked apart from the clock: a new level left at time scale zero would also read 60
        // seconds below.
        EXPECT_EQ(f.rt().time().timeScale, 1.0f);
        EXPECT_FALSE(f.shown("PauseMenu"));
        // The tolerance leaves room for the one frame, 1/60 s, that the new run may have counted.
        EXPECT_NEAR(game::GamePlayScript::currentTime, 60.0f, 0.02f); // the run starts afresh
    }
    {
        Flow f;
        f.pause().ShowPauseDialouge();
        f.pause().GoToHome();
        f.frames(1);
        EXPECT_EQ(f.scene(), "MainMenu");
        EXPECT_EQ(f.rt().time().timeScale, 1.0f);
    }
}

TEST(EndScreens, NextShowsLoadingThenLevelSelectionAfterOneSecond) {
    Flow f(3);
    f.rt().time().timeScale = 0.0f; // a pause still in force
    f.complete().NextClicked();
    // The next level is stored at the click, 3 + 1 = 4, before the delayed scene change reads
    // anything.
    EXPECT_EQ(f.rt().store().getInt("C_Level"), 4);
    EXPECT_EQ(f.rt().time().timeScale, 1.0f);
    EXPECT_TRUE(f.shown("Menus/Loading"));
    // 54 frames fall short of the one-second delay, and the 12 that follow pass it.
    f.seconds(0.9f);
    EXPECT_EQ(f.scene(), "Level1");
    f.seconds(0.2f);
    EXPECT_EQ(f.scene(), "LevelSelection");
}

TEST(EndScreens, NextAfterTheLastLevelGoesHomeAtOnce) {
    // The key picks the button as well: each one raises its own level number and wraps on that
    // number alone.
    for (const char* key : {"C_Level", "Current_FreeMode"}) {
        Flow f(15);
        f.rt().store().setInt("Current_FreeMode", 15);
        if (std::string(key) == "C_Level")
            f.complete().NextClicked();
        else
            f.complete().NextClicked_FreeMode();
        // The raised number, 15 + 1 = 16, is stored even though the way leads home.
        EXPECT_EQ(f.rt().store().getInt(key), 16);
        f.frames(1);
        EXPECT_EQ(f.scene(), "MainMenu") << key;
        // 90 more frames, longer than the one-second delay, so a level selection still waiting
        // would show up by now.
        f.seconds(1.5f);
        EXPECT_EQ(f.scene(), "MainMenu") << key; // the pending level selection ended with the scene
    }
}

TEST(EndScreens, FreeModeNextRaisesItsOwnLevel) {
    Flow f(3);
    // Both numbers end at 3 for different reasons: the free-mode level rises from 2, while the
    // challenge level was 3 from the start and must stay there.
    f.rt().store().setInt("Current_FreeMode", 2);
    f.complete().NextClicked_FreeMode();
    EXPECT_EQ(f.rt().store().getInt("Current_FreeMode"), 3);
    EXPECT_EQ(f.rt().store().getInt("C_Level"), 3);
    f.seconds(1.1f);
    EXPECT_EQ(f.scene(), "LevelSelection");
}

TEST(EndScreens, VideoButtonsPayAnotherRewardOffTheDevice) {
    {
        Flow f(2, -1, /*bridgeTest=*/false);
        f.controller().ShowGameComplete();
        f.complete().NextClickedReawrd();
        // Completion pays 500 and the video another 500. The bridge is out of test mode here,
        // since test mode offers no video.
        EXPECT_EQ(f.rt().store().getInt("Cash"), 1000);
        EXPECT_EQ(f.rt().store().getInt("C_Level"), 3);
        f.seconds(1.1f);
        EXPECT_EQ(f.scene(), "LevelSelection");
    }
    {
        Flow f(2, -1, /*bridgeTest=*/false);
        f.controller().ShowGameComplete();
        f.complete().RestartClickedReward();
        EXPECT_EQ(f.rt().store().getInt("Cash"), 1000);
        // The restart comes with the next frame, without the one-second wait of the next button,
        // and the level number stays at 2.
        f.frames(1);
        EXPECT_EQ(f.scene(), "Level1");
        EXPECT_EQ(f.rt().store().getInt("C_Level"), 2);
    }
}

TEST(EndScreens, RestartAndHomeOnBothScreens) {
    // Screen 0 is the completion screen and screen 1 the failure screen; both must behave alike.
    for (int screen = 0; screen < 2; ++screen) {
        Flow f(5);
        // Uses up a second first, so that the clock's return to 60 proves a new run.
        f.seconds(1.0f);
        f.rt().time().timeScale = 0.0f;
        auto* failed = f.rt().scenes().findComponent<game::GameFailedScript>();
        screen == 0 ? f.complete().RestartClicked() : failed->RestartClicked();
        f.frames(1);
        EXPECT_EQ(f.scene(), "Level1");
        EXPECT_EQ(f.rt().time().timeScale, 1.0f);
        EXPECT_NEAR(game::GamePlayScript::currentTime, 60.0f, 0.02f);
        // The failure component is looked up again, because the pointer taken before the restart
        // belonged to the replaced scene.
        screen == 0 ? f.complete().HomeClicked()
                    : f.rt().scenes().findComponent<game::GameFailedScript>()->HomeClicked();
        f.frames(1);
        EXPECT_EQ(f.scene(), "MainMenu");
    }
}

TEST(EndScreens, AMissingSceneIsLoggedAndTheLevelStays) {
    Flow f(3, -1, true, /*withSelection=*/false);
    sl::LogCapture log;
    f.complete().NextClicked();
    // Runs past the one-second delay, so the change to the unregistered scene has been tried and
    // refused before the checks.
    f.seconds(1.2f);
    EXPECT_EQ(f.scene(), "Level1");
    EXPECT_TRUE(log.contains("LevelSelection"));
}

} // namespace
