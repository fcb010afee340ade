// The level run controller: the countdown and its text, the level bonus, the title, time out, completion
// (reward, unlocking, rate prompt), extra time for a video, and the pause button.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalLink.h"
#include "engine/ui/Text.h"
#include "game/play/GamePlayScript.h"
#include "game/play/pointScript.h"

namespace {

using game::GamePlayScript;
using sltest::Level;

// Needs the object to be active, since find gives null for a hidden one and the result is
// dereferenced unchecked.
std::string text(Level& l, const char* path) {
    return l.find(path)->findComponent<sl::Text>()->text;
}
// The banners are active objects whose Text component is switched on and off, so the component's
// flag is tested here and not the object's visibility.
bool textEnabled(Level& l, const char* path) {
    return l.find(path)->findComponent<sl::Text>()->enabled();
}

TEST(Countdown, MinutesAndSeconds) {
    // Seconds are cut off, not rounded: 64.98 is 1 minute and 4.98 seconds, shown as 04. A value
    // just below zero reads as zero, and 6000 s stays in minutes as 100 with no hours.
    const std::pair<float, const char*> cases[] = {
        {64.98f, "1 : 04"}, {75.2f, "1 : 15"}, {5999.0f, "99 : 59"}, {-0.4f, "0 : 00"},
        {9.99f, "0 : 09"},  {10.0f, "0 : 10"}, {0.0f, "0 : 00"},     {6000.0f, "100 : 00"}};
    for (const auto& [t, expected] : cases)
        EXPECT_EQ(GamePlayScript::ToMinuteSeconds(t), expected) << t;
}

TEST(Countdown, LevelBonusTitleAndFirstFrame) {
    // The levels sit on both sides of each step: nothing up to 10, ten seconds from 11 to 13,
    // twenty from 14 to 20, nothing again at 21. Level 14 thus starts with 65 + 20 = 85 seconds.
    const std::pair<int, float> bonus[] = {{1, 0}, {10, 0}, {11, 10}, {13, 10}, {14, 20}, {20, 20}, {21, 0}};
    for (const auto& [level, extra] : bonus) {
        Level l(level, {}, "\"LevelTime\": 65");
        ASSERT_TRUE(l.ok);
        EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 65.0f + extra) << "level " << level;
        EXPECT_EQ(text(l, "HUD/Title"), "Level" + std::to_string(level));
        EXPECT_TRUE(GamePlayScript::GameStart);
        EXPECT_FALSE(GamePlayScript::GameComplete);
    }
    Level l(1, {}, "\"LevelTime\": 65");
    // One frame leaves 65 - 1/60, about 64.98 seconds, so the text already drops to 1 : 04.
    l.frames(1);
    EXPECT_EQ(text(l, "HUD/TimerPanel/TimeText"), "1 : 04");
}

TEST(Countdown, TitleFollowsTheLanguage) {
    sltest::registerEngineTypesOnce();
    for (const auto& [code, expected] :
         {std::pair<const char*, const char*>{"zh", "关卡4"}, {"en", "Level4"}, {"fr", "scene title"}}) {
        // Built by hand because Level always stores "en" before its load, and the title is set
        // while the scene loads. A language with no title of its own, such as fr here, keeps the
        // text from the scene.
        sltest::GameRuntime g;
        g.runtime.store().setInt("C_Level", 4);
        g.runtime.store().setString("lang", code);
        ASSERT_TRUE(g.load("Level1", sltest::levelScene()).ok());
        EXPECT_EQ(g.runtime.scenes().find("HUD/Title")->findComponent<sl::Text>()->text, expected) << code;
    }
}

TEST(Countdown, TimerPanelByMode) {
    // Only mode 1 hides the clock; mode 2 keeps it like mode 0.
    for (int mode : {0, 1, 2}) {
        Level l(1, {}, {}, true, 1, mode);
        EXPECT_EQ(l.shown("HUD/TimerPanel"), mode != 1) << "mode " << mode;
    }
}

TEST(Countdown, TimeOutFailsOnceAndShowsTheDialogTwoSecondsLater) {
    Level l(1, {}, "\"LevelTime\": 1");
    sl::LogCapture log;
    // 66 frames, just past the one-second limit, so the failure has happened but its dialog is
    // still about 1.9 s away.
    l.seconds(1.1f);
    EXPECT_FALSE(GamePlayScript::GameStart);
    EXPECT_TRUE(GamePlayScript::GameComplete);
    EXPECT_TRUE(textEnabled(l, "HUD/FailBanner"));
    EXPECT_FALSE(l.shown("Controls"));
    EXPECT_EQ(text(l, "HUD/TimerPanel/TimeText"), "0 : 00");
    // Now at 2.9 s, a little before the two-second delay ends at about 3.0 s; the next 0.3 s
    // crosses it.
    l.seconds(1.8f);
    EXPECT_FALSE(l.shown("FailDialog"));
    EXPECT_TRUE(l.vehicle().activeSelf());
    l.seconds(0.3f);
    EXPECT_TRUE(l.shown("FailDialog"));
    EXPECT_FALSE(textEnabled(l, "HUD/FailBanner"));
    // Uses the selected vehicle's own flag, as a path lookup would no longer find it once it is
    // inactive.
    EXPECT_FALSE(l.vehicle().activeSelf());
    // Keeps running after the dialog to show that an expired clock does not fail the level again;
    // the message must appear once in the whole log.
    l.seconds(3.0f);
    int overs = 0;
    for (const auto& line : log.lines())
        overs += line.text.find("the time is up") != std::string::npos;
    EXPECT_EQ(overs, 1);
}

TEST(Countdown, PauseButtonFreezesTheClock) {
    Level l(1, {}, "\"LevelTime\": 30");
    l.seconds(1.0f);
    const float before = GamePlayScript::currentTime;
    l.controller().pausebuttonclicked();
    EXPECT_TRUE(l.shown("PauseMenu"));
    EXPECT_EQ(l.rt().time().timeScale, 0.0f);
    // Taken after the pause, so that any step counted later would have run while the time scale
    // was zero.
    const auto steps = l.rt().time().physicsStepCount;
    l.seconds(5.0f);
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, before);
    EXPECT_EQ(l.rt().time().physicsStepCount, steps); // physics stands still too
    l.rt().time().timeScale = 1.0f;                   // as the menu's resume does
    l.seconds(1.0f);
    EXPECT_NEAR(GamePlayScript::currentTime, before - 1.0f, 0.02f);
}

struct CompletionCase {
    int level, unlocked, mode, unlockedAfter;
};

TEST(Completion, PaysAndUnlocksOnlyTheHighestChallengeLevel) {
    // Level, highest unlocked, mode, and the highest unlocked afterwards. Finishing 7 with 7
    // unlocked opens 8; replaying 5 opens nothing, nor does mode 1; finishing 15 still raises the
    // number to 16.
    const CompletionCase cases[] = {{7, 7, 0, 8}, {5, 7, 0, 7}, {7, 7, 1, 7}, {15, 15, 0, 16}};
    for (const auto& c : cases) {
        Level l(c.level, {}, "\"LevelTime\": 60", true, c.unlocked, c.mode);
        // Set after the load, so the reward must be added to the stored amount at completion: 1200
        // + 500 = 1700, paid in every case, replays included.
        l.rt().store().setInt("Cash", 1200);
        sl::LogCapture log;
        l.controller().ShowGameComplete();
        EXPECT_EQ(l.rt().store().getInt("Cash"), 1700);
        EXPECT_EQ(l.rt().store().getInt("T_Levels", 1), c.unlockedAfter) << "level " << c.level;
        EXPECT_EQ(log.contains("NEXT LEVEL", "game"), c.unlockedAfter != c.unlocked);
        EXPECT_TRUE(log.contains("Show Game Complete fun Call ", "game"));
        EXPECT_TRUE(GamePlayScript::GameComplete);
        EXPECT_FALSE(l.shown("Controls"));
        EXPECT_TRUE(textEnabled(l, "HUD/CompleteBanner"));
        l.seconds(0.9f);
        EXPECT_FALSE(l.shown("CompleteDialog"));
        l.seconds(0.2f);
        // Stops here on failure, because the cash text inside a hidden dialog could not be looked
        // up on the next line.
        ASSERT_TRUE(l.shown("CompleteDialog"));
        EXPECT_EQ(text(l, "CompleteDialog/Cash"), "500");
        EXPECT_FALSE(textEnabled(l, "HUD/CompleteBanner"));
    }
}

TEST(Completion, RatePromptParity) {
    struct Case {
        int rated, count;
        bool shown;
    };
    // The prompt needs an unrated game and an even stored count: 2 shows it, 3 does not. The count
    // rises by one on each completion, even when the prompt stays away or the game is already
    // rated.
    for (const Case& c : {Case{0, 2, true}, Case{0, 3, false}, Case{1, 2, false}, Case{1, 3, false}}) {
        Level l;
        l.rt().store().setInt("AlreadyRated", c.rated);
        l.rt().store().setInt("RateCont", c.count);
        l.controller().ShowGameComplete();
        // The dialog opens after one second, and the prompt, being its child, cannot be found
        // before that.
        l.seconds(1.1f);
        EXPECT_EQ(l.shown("CompleteDialog/RatePrompt"), c.shown) << c.rated << " " << c.count;
        EXPECT_EQ(l.rt().store().getInt("RateCont"), c.count + 1);
    }
    // The recorder takes the link while the button is pressed, and is removed straight after so
    // that it does not carry over into other tests.
    sl::setExternalLinkRecorder([](std::string_view) {});
    Level l;
    l.controller().LikeClicked();
    sl::setExternalLinkRecorder(nullptr);
    EXPECT_EQ(l.rt().store().getInt("AlreadyRated"), 1);
}

TEST(ExtraTime, AVideoRefillsTheWholeLevelTimePlusAMinute) {
    {
        Level l(1, {}, "\"LevelTime\": 90", /*bridgeTest=*/false);
        l.seconds(60.0f);
        EXPECT_NEAR(GamePlayScript::currentTime, 30.0f, 0.05f);
        l.controller().AddTime(); // off the device the video pays out at once
        // The 30 seconds left are replaced, not added to: 90 + 60 = 150. The second video builds
        // on the raised level time, 150 + 60 = 210.
        EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 150.0f);
        l.controller().AddTime();
        EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 210.0f);
    }

    Level none(1, {}, "\"LevelTime\": 90", /*bridgeTest=*/true); // test mode offers no video
    // No frame has run, so the clock must still hold exactly the 90 seconds it was loaded with.
    none.controller().AddTime();
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 90.0f);
}

TEST(Completion, OkClickClosesThePointScheme) {
    Level l;
    // The flag is static, so its value after the load is checked first; otherwise the later check
    // could pass without the click.
    EXPECT_FALSE(game::pointScript::over);
    l.controller().OK_Click();
    EXPECT_TRUE(game::pointScript::over);
}

} // namespace
