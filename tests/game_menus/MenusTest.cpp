// The startup notice, the main menu, level selection and the music switches, in the game's own scenes.
#include "MenuFixture.h"

#include "engine/audio/AudioSystem.h"
#include "game/menus/Health.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MusicManager.h"

namespace {

using menutest::Menus;

TEST(StartupNotice, ChannelDecidesTheNoticeAndTheLanguage) {
    struct Case {
        const char* channel;
        bool notice;
        const char* lang;
    };
    for (const Case c : {Case{"none", false, "zh"}, Case{"overseas", false, "en"}, Case{"hwedu", false, "zh"},
                         Case{"xiaomi", true, "zh"}, Case{"oppo", true, "zh"}}) {
        // A new fixture for each case brings its own runtime, store and host, so nothing stored
        // for one channel reaches the next.
        Menus m(c.channel);
        m.store().setString("lang", "en"); // the player's choice of the last run does not hold
        // The stored language is always the opposite of the expected one: "zh" for overseas, which
        // should end up with "en", and "en" for the others. A start that left the store untouched
        // would therefore fail.
        if (std::string(c.channel) == "overseas")
            m.store().setString("lang", "zh");
        ASSERT_TRUE(m.open("health"));
        EXPECT_EQ(m.store().getString("lang"), c.lang) << c.channel;
        // The notice is checked before the first frame runs, because a channel without one has
        // already moved on to the menu after that frame.
        EXPECT_EQ(m.shown("Canvas/health"), c.notice) << c.channel;
        m.frames(1);
        if (!c.notice) {
            EXPECT_EQ(m.scene(), "MainMenu") << c.channel << ": straight to the menu";
            continue;
        }
        // Together with the frame above, 171 frames of 1/60 s have run, just short of the 3 s
        // wait.
        m.frames(170); // 2.85 s
        EXPECT_EQ(m.scene(), "health") << c.channel;
        m.g.runtime.time().timeScale = 0.0f; // the wait is on game time
        m.frames(100);
        EXPECT_EQ(m.scene(), "health");
        m.g.runtime.time().timeScale = 1.0f;
        // The 100 paused frames add nothing to the wait. These 12 bring the running frames to 183,
        // or 3.05 s, just past the limit; had the pause counted, the scene would have changed
        // earlier.
        m.frames(12);
        EXPECT_EQ(m.scene(), "MainMenu") << c.channel << ": after 3 s";
    }
}

// A start in a level (the desktop's --scene) gets the language the notice would have set, from the same
// channel, although the level's bridge runs in test mode; the stored choice of the last run does not hold,
// the choice made in this run does, through later scene loads.
TEST(StartupNotice, AStartInALevelTakesTheLanguageFromTheSameRule) {
    struct Case {
        const char* channel; // what the desktop host stands for ("" none: the bridge's default)
        const char* lang;
        const char *title, *finish;
    };
    for (const Case c : {Case{"overseas", "en", "Level1", "FINISH"}, Case{"xiaomi", "zh", "关卡1", "终点"},
                         Case{"none", "zh", "关卡1", "终点"}, Case{"", "zh", "关卡1", "终点"}}) {
        // The inner block ends the first fixture before the second is built. Its destructor resets
        // the shared LocalizationManager, which would otherwise wipe the language of the run under
        // test.
        std::string fromTheNotice;
        {
            Menus m(c.channel);
            m.store().setString("lang", std::string(c.lang) == "en" ? "zh" : "en");
            ASSERT_TRUE(m.open("health"));
            fromTheNotice = m.store().getString("lang");
        }
        Menus m(c.channel);
        m.store().setString("lang", std::string(c.lang) == "en" ? "zh" : "en");
        m.store().setInt("C_Level", 1);
        // This runs before the level is opened, so the texts of the scene find the right language
        // when they first appear. The store holds the opposite language up to this point.
        game::Health::SetLaunchLanguage(m.g.runtime);
        ASSERT_TRUE(m.open("Level1"));
        m.frames(1);
        EXPECT_EQ(m.store().getString("lang"), fromTheNotice) << "channel \"" << c.channel << "\"";
        EXPECT_EQ(m.store().getString("lang"), c.lang) << c.channel;
        EXPECT_EQ(game::LocalizationManager::GetInstance().language, c.lang) << c.channel;
        EXPECT_EQ(m.text("HUD/TitlePill/LevelText"), c.title) << c.channel;
        EXPECT_EQ(m.text("HUD/FinishBar/Label"), c.finish) << c.channel;

        // The player's switch holds for the rest of the run, the next scene included.
        game::LocalizationManager::GetInstance().setLang(std::string(c.lang) == "en" ? "zh" : "en");
        // The level is opened again without another SetLaunchLanguage call; a second call would
        // apply the channel's rule again and hide whether the player's choice survives a scene
        // load.
        ASSERT_TRUE(m.open("Level1"));
        m.frames(1);
        EXPECT_EQ(m.text("HUD/FinishBar/Label"), std::string(c.lang) == "en" ? "终点" : "FINISH")
            << c.channel;
    }
}

TEST(StartupNotice, TheLaunchHookForcesTheNotice) {
    Menus m;
    // Starting from a scene other than "health" makes the check below meaningful: only the hook
    // can have brought the notice up.
    ASSERT_TRUE(m.open("LevelSelection"));
    game::Health::Initialize(m.g.runtime);
    m.frames(1);
    EXPECT_EQ(m.scene(), "health");
}

TEST(MainMenu, RateCounterAndFirstOpening) {
    // Fresh install, never rated: 2, 1, 3, 4, 1, 3, 4 on successive openings.
    int c = 0;
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i)
        seen.push_back(c = game::MainMenuScript::nextRateCount(0, c));
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 3, 4, 1, 3, 4}));
    EXPECT_EQ(game::MainMenuScript::nextRateCount(1, 3), 1) << "once rated, 3 becomes 1";

    Menus m;
    ASSERT_TRUE(m.open("MainMenu"));
    EXPECT_EQ(m.store().getInt("g"), 1);
    // An absent counter reads as 0, so the first opening stores 2, the first step of the sequence
    // above.
    EXPECT_EQ(m.store().getInt("RateCont"), 2);
    EXPECT_EQ(m.store().getInt("music"), 1) << "seeded when absent";
    EXPECT_FALSE(m.store().hasKey("Music"));
}

TEST(MainMenu, ButtonsCashExitAndPlay) {
    Menus m;
    ASSERT_TRUE(m.open("MainMenu"));
    auto& menu = m.component<game::MainMenuScript>("MainMenu");
    menu.MoreCashClicked();
    // The cash is checked without running a frame, since off the device a rewarded video pays out
    // at once.
    menu.ShowRewardedAd_ForCash();
    EXPECT_EQ(m.store().getInt("Cash"), 1000);
    menu.ShowExitdialouge();
    EXPECT_TRUE(m.shown("Canvas/ExitDialouge"));
    menu.CancleExit();
    EXPECT_FALSE(m.shown("Canvas/ExitDialouge"));
    menu.LikeClicked();
    EXPECT_EQ(m.store().getInt("AlreadyRated"), 1);
    menu.PlayClicked();
    EXPECT_TRUE(m.shown("Canvas/Loading"));
    // 110 frames are 1.83 s and the 15 below bring it to 2.08 s, so the two checks close in on the
    // 2 s wait from both sides.
    m.frames(110);
    EXPECT_EQ(m.scene(), "MainMenu");
    m.frames(15);
    EXPECT_EQ(m.scene(), "LevelSelection") << "2 s after the press";
}

TEST(Music, SwitchSilencesEveryScenesAndTheTwoKeysStayApart) {
    Menus m;
    ASSERT_TRUE(m.open("MainMenu"));
    auto& music = m.component<game::MusicManager>("Canvas/MusicToggle");
    music.setMusic(0);
    m.frames(1);
    EXPECT_EQ(sl::AudioSystem::get().globalVolume(), 0.0f);
    EXPECT_FALSE(m.shown("Canvas/MusicToggle/MusicOn"));
    EXPECT_TRUE(m.shown("Canvas/MusicToggle/MusicOff"));
    EXPECT_FALSE(m.store().hasKey("Music")) << "\"music\" and \"Music\" never touch each other";
    // The volume is still 0 from the switch above, so this also shows that a value other than 0 is
    // not simply taken as "on".
    m.store().setInt("music", 7); // any other value changes nothing
    m.frames(1);
    EXPECT_EQ(sl::AudioSystem::get().globalVolume(), 0.0f);
    music.setMusic(1);
    m.frames(1);
    EXPECT_EQ(sl::AudioSystem::get().globalVolume(), 1.0f);
    EXPECT_TRUE(m.shown("Canvas/MusicToggle/MusicOn"));

    // The toggle without effect only stores "Music".
    sl::Scene& scene = *m.g.runtime.scenes().activeScene();
    auto& obj = scene.createObject("Toggle");
    auto& a = scene.createObject("On", &obj.transform());
    auto& b = scene.createObject("Off", &obj.transform());
    auto& t = obj.addComponent<game::MusicSettingsScript>();
    t.musicOn = sl::Ref<sl::SceneObject>(&a);
    t.musicOFF = sl::Ref<sl::SceneObject>(&b);
    // The click hides the "On" object, shows the "Off" one and writes "Music". The lower-case
    // "music" keeps the 1 that setMusic stored above.
    t.MusicClicked_ON();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(m.store().getInt("Music"), 1);
    EXPECT_EQ(m.store().getInt("music"), 1);
}

TEST(Music, OneBackgroundMusicObjectAcrossScenes) {
    Menus m;
    ASSERT_TRUE(m.open("MainMenu"));
    ASSERT_TRUE(m.open("LevelSelection"));
    ASSERT_TRUE(m.open("MainMenu"));
    int copies = 0;
    // All loaded scenes are searched, since an object that outlives a scene change need not belong
    // to the active scene. Objects marked as destroyed may still be listed among the roots and are
    // not counted.
    m.g.runtime.scenes().forEachScene([&](sl::Scene& s) {
        for (sl::SceneObject* o : s.roots())
            copies += o->name() == "MainmenuSound" && !o->destroyed();
    });
    EXPECT_EQ(copies, 1);
    EXPECT_NE(game::musicScript::Instance(), nullptr);
}

TEST(LevelSelection, LocksFollowTheUnlockedLevel) {
    // 1 leaves the key unset and so tests the default, 7 puts the border in the middle, and 16
    // lies beyond the 15 locks, so that every level is open.
    for (int t : {1, 7, 16}) {
        Menus m;
        if (t != 1)
            m.store().setInt("T_Levels", t);
        ASSERT_TRUE(m.open("LevelSelection"));
        EXPECT_EQ(m.store().getInt("C_Level"), t);
        auto& locks = m.component<game::LevelSelectionScript>("LevelSelection").locks;
        ASSERT_EQ(locks.size(), 15u);
        // Levels count from 1 and the lock list from 0. With T_Levels at 7, the locks at indices 0
        // to 6 are hidden and those at 7 to 14 are shown.
        for (int level = 1; level <= 15; ++level)
            EXPECT_EQ(locks[static_cast<size_t>(level - 1)]->activeSelf(), level > t)
                << "T_Levels " << t << ", level " << level;
    }
}

TEST(LevelSelection, PickingAndUnlockingLevels) {
    Menus m;
    ASSERT_TRUE(m.open("LevelSelection"));
    auto& ls = m.component<game::LevelSelectionScript>("LevelSelection");
    ls.ChallengeModeClicked();
    EXPECT_TRUE(m.shown("Canvas/LevelsPanel"));
    EXPECT_EQ(m.store().getInt("ModeSelection"), 0);
    // A video (paid out at once off the device) unlocks the next level, not the one pressed.
    ls.UnLockLevel();
    EXPECT_EQ(m.store().getInt("T_Levels"), 2);
    EXPECT_FALSE(m.shown("Canvas/LevelsPanel/Locks/Lock2"));
    EXPECT_TRUE(m.shown("Canvas/LevelsPanel/Locks/Lock3")); // the panel is shown now
    m.noVideos();
    ls.UnLockLevel();
    EXPECT_EQ(m.store().getInt("T_Levels"), 2) << "no video: a toast, nothing unlocked";
    ls.SelectLevel(1);
    // The argument 1 stores level 2, the one just unlocked, so argument and stored level differ by
    // one here.
    EXPECT_EQ(m.store().getInt("C_Level"), 2);
    // 125 frames are 2.08 s, enough for the delayed change to the vehicle shop.
    m.frames(125);
    EXPECT_EQ(m.scene(), "BusSelection");
}

} // namespace
