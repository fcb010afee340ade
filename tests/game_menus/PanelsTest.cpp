// The publisher's panels: channel buttons, host-configured panels, reward pop-ups, the pulsing button and the
// numbered level buttons.
#include "MenuFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/publisher/ButtonMgr.h"
#include "game/publisher/ButtonScaleEff.h"
#include "game/publisher/HostPanels.h"
#include "game/publisher/LevelSelectBtn.h"
#include "game/publisher/RewardPanels.h"

namespace {

using menutest::Menus;
using B = game::ButtonMgr::BTN;

TEST(ButtonMgr, VisibilityByChannel) {
    // The order of this list is fixed by the rows below: letter i of a row belongs to channel i,
    // so a channel added or moved here means changing every row and the loop limit of 8.
    const char* channels[] = {"none", "overseas", "oppo", "vivo", "xiaomi", "hw", "hwedu", "hwiaa"};
    // Rows: MOREGAME, YINSI, KEFU, EXIT, AGE, LANG, AgeBt (age 12), Clean; columns as `channels`.
    struct Row {
        B name;
        const char* shown; // one letter per channel
    };
    // Reading one row: KEFU is "..xx..x.", with an x at positions 2, 3 and 6, so it shows on oppo,
    // vivo and hwedu. AGE has its only dot at position 1 and is hidden on overseas alone.
    const Row rows[] = {
        {B::MOREGAME, "..x....."}, {B::YINSI, "..xxxxxx"}, {B::KEFU, "..xx..x."}, {B::EXIT, "xxxxxxxx"},
        {B::AGE, "x.xxxxxx"},      {B::LANG, ".....x.."},  {B::AgeBt, ".....x.x"}, {B::Clean, ".....x.x"},
    };
    for (const Row& r : rows)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(game::ButtonMgr::visibleFor(r.name, channels[i], false, 12), r.shown[i] == 'x')
                << "element " << static_cast<int>(r.name) << " on " << channels[i];
    EXPECT_TRUE(game::ButtonMgr::visibleFor(B::REWARD, "none", true, 18));
    EXPECT_FALSE(game::ButtonMgr::visibleFor(B::REWARD, "oppo", false, 18));
    // The table has the badge shown on "hw" at age 12, so the age alone makes the difference here.
    EXPECT_FALSE(game::ButtonMgr::visibleFor(B::AgeBt, "hw", false, 18)) << "age 18: no badge";
}

// An element with a ButtonMgr in a scene of its own, the bridge in the state the case needs.
struct Element {
    // The bridge is finished and activated first, because the element decides on its visibility
    // when it is activated and needs the channel, test mode and age by then. The element gets its
    // children, its own image and its name while inactive, for the same reason.
    Element(Menus& m, B name, bool isTest, int age = 8) {
        sl::Scene& s = m.g.runtime.scenes().startEmptyScene("Panel");
        auto& bridge = s.createObject("Bridge");
        bridge.setActive(false);
        auto& c = bridge.addComponent<game::Constant>();
        c.isTest = isTest;
        c.nAge = age;
        bridge.setActive(true);
        object = &s.createObject("Element");
        object->setActive(false);
        s.createObject("img", &object->transform()).addComponent<sl::Image>();
        s.createObject("Text", &object->transform()).addComponent<sl::Text>();
        object->addComponent<sl::Image>();
        object->addComponent<game::ButtonMgr>().name = name;
        object->setActive(true);
    }
    // The object belongs to the scene that the constructor starts, not to this struct. Building
    // the next Element starts another scene, so checks on one element should be done before the
    // next is built.
    sl::SceneObject* object;
};

TEST(ButtonMgr, TestModeShowsOnlyExitAndTheAgeText) {
    Menus m;
    for (B name : {B::REWARD, B::MOREGAME, B::YINSI, B::KEFU, B::EXIT, B::AGE, B::LANG, B::AgeBt, B::Clean}) {
        Element e(m, name, /*isTest*/ true);
        EXPECT_EQ(e.object->activeSelf(), name == B::EXIT || name == B::AGE) << static_cast<int>(name);
        if (name == B::AGE) {
            // The bridge was given the default age of 8, yet the notice appears as for 18: in test
            // mode the configured age is not used.
            EXPECT_FALSE(e.object->findChild("img")->activeSelf()) << "age 18: the text notice, no picture";
            EXPECT_TRUE(e.object->findChild("Text")->activeSelf());
        }
    }
}

TEST(ButtonMgr, AgeNoticeAndBadgeShowTheAgePicture) {
    Menus m("hw");
    Element notice(m, B::AGE, false, 12);
    EXPECT_FALSE(notice.object->findChild("Text")->activeSelf());
    // The two elements place the picture differently: the notice puts it into its "img" child and
    // hides the text, while the badge below puts it on its own image. The file name is the age
    // itself.
    EXPECT_EQ(notice.object->findChild("img")->findComponent<sl::Image>()->picture, "My/Textrues/12");
    Element badge(m, B::AgeBt, false, 16);
    EXPECT_TRUE(badge.object->activeSelf());
    EXPECT_EQ(badge.object->findComponent<sl::Image>()->picture, "My/Textrues/16");
}

TEST(ButtonMgr, LanguageSwitchAndDataReset) {
    // LANG shows on "hw" only, as the visibility table has it, so the element would be hidden on
    // another channel.
    Menus m("hw");
    ASSERT_TRUE(m.open("MainMenu"));
    m.store().setString("lang", "zh");
    Element e(m, B::LANG, false);
    ASSERT_TRUE(e.object->activeSelf());
    e.object->findComponent<game::ButtonMgr>()->changeLang();
    EXPECT_EQ(m.store().getString("lang"), "en");
    EXPECT_EQ(game::LocalizationManager::GetInstance().language, "en");
    m.store().setInt("Cash", 4000);
    m.store().setInt("T_Levels", 5);
    e.object->findComponent<game::ButtonMgr>()->Clean();
    EXPECT_EQ(m.store().getInt("Cash"), 0);
    // The default of 1 makes this check accept both a removed key and a stored 1.
    EXPECT_EQ(m.store().getInt("T_Levels", 1), 1);
    // The switch above had just stored "en", so finding "zh" shows that the reset changes the
    // language as well.
    EXPECT_EQ(m.store().getString("lang"), "zh");
    // After the reset the next shop opening seeds the video counters again.
    ASSERT_TRUE(m.open("BusSelection"));
    EXPECT_EQ(m.store().getInt("Vide2"), 2);
}

TEST(HostPanels, MinusOneHidesAnythingElseKeeps) {
    Menus m;
    sl::Scene& s = m.g.runtime.scenes().startEmptyScene("Panels");
    auto& policy = s.createObject("PrivacyPanel");
    auto& p = policy.addComponent<game::PolicyManager>();
    p.setPolicy("1");
    EXPECT_TRUE(policy.activeSelf());
    p.setPolicy("-1");
    EXPECT_FALSE(policy.activeSelf());
    auto& more = s.createObject("MorePanel");
    more.addComponent<game::MoreGameManager>().setMoreGame("-1");
    EXPECT_FALSE(more.activeSelf());
    auto& mail = s.createObject("Mail");
    auto& label = s.createObject("Label").addComponent<sl::Text>();
    auto& e = mail.addComponent<game::EmailManager>();
    e.EmailNum = sl::Ref<sl::Text>(&label);
    e.setEmail("10086");
    EXPECT_EQ(label.text, "客服邮箱：10086@stuntlane.example");
    EXPECT_TRUE(mail.activeSelf());
    e.setEmail("-1");
    EXPECT_FALSE(mail.activeSelf());
    // The host's answer arrives by object name.
    auto& again = s.createObject("PolicyAgain");
    again.addComponent<game::PolicyManager>();
    m.g.runtime.sendMessage("PolicyAgain", "setPolicy", std::string("-1"));
    EXPECT_FALSE(again.activeSelf());
}

TEST(PulsingButton, ScaleClimbsToTheEndAndFallsBack) {
    Menus m;
    sl::Scene& s = m.g.runtime.scenes().startEmptyScene("Pulse");
    auto& o = s.createObject("Play");
    o.setActive(false);
    auto& eff = o.addComponent<game::ButtonScaleEff>();
    eff.scaleEndValue = 1.1f;
    eff.scaleCD = 0.02f; // one change per physics step at 50 steps a second
    o.setActive(true);
    // Both start values lie outside the possible range, so the first sample replaces them.
    float top = 0.0f, bottom = 10.0f;
    bool fell = false;
    for (int i = 0; i < 60; ++i) {
        m.frames(1, 0.02f);
        top = std::max(top, eff.scale());
        // The low point is recorded only once the scale has come near the top. The climb itself
        // starts at about 1, which would otherwise pass for a fall back down.
        if (top > 1.09f) {
            // The margin of 0.005 keeps rounding noise at the top from counting as a fall.
            fell = fell || eff.scale() < top - 0.005f;
            bottom = std::min(bottom, eff.scale());
        }
    }
    EXPECT_NEAR(top, 1.1f, 0.025f);
    EXPECT_TRUE(fell);
    EXPECT_LT(bottom, 1.02f) << "back down to the start value";
    // A pause ends the pulse.
    m.g.runtime.time().timeScale = 0.0f;
    m.frames(5, 0.02f);
    const float held = eff.scale();
    m.g.runtime.time().timeScale = 1.0f;
    // Ten frames of 0.02 s would allow about ten changes of scale if the pulse were still running,
    // so an unchanged value shows that it does not resume by itself after the pause.
    m.frames(10, 0.02f);
    EXPECT_FLOAT_EQ(eff.scale(), held) << "until the object is shown again";
    // Bad limits are put back to 1 ... 1.4.
    o.setActive(false);
    // An end value of 0.5 lies below the start value of 1. The limits are checked when the object
    // is shown, so it is hidden first and shown again after the change.
    eff.scaleEndValue = 0.5f;
    o.setActive(true);
    EXPECT_FLOAT_EQ(eff.scaleStartValue, 1.0f);
    EXPECT_FLOAT_EQ(eff.scaleEndValue, 1.4f);
}

TEST(RewardPopUps, CloseButtonAppearsAfterItsDelayOnRealTime) {
    Menus m;
    ASSERT_TRUE(m.open("MainMenu"));
    m.frames(1);
    auto* rc = game::RewardController::Instance.get();
    ASSERT_NE(rc, nullptr);
    ASSERT_NE(rc->currentCanvas.get(), nullptr) << "the landscape canvas";
    const std::string panel = "RewardController/RewardCanvas_Landscape/GiftPanel";
    EXPECT_FALSE(m.shown(panel));
    rc->isReward = false;
    rc->ChangeThePanelState(3, "GiftPanel");
    EXPECT_TRUE(m.shown(panel));
    m.g.runtime.time().timeScale = 0.0f; // paused: the close button still comes, on real time
    // 170 frames are 2.83 s and the 15 below make it 3.08 s, so the button has to appear around
    // the 3 s mark although game time stands still.
    m.frames(170);
    EXPECT_FALSE(m.shown(panel + "/CloseBtn"));
    m.frames(15);
    EXPECT_TRUE(m.shown(panel + "/CloseBtn"));
    rc->currentCanvas->OnCloseBtnClick(m.find(panel));
    EXPECT_FALSE(m.shown(panel));
    // Closing the gift panel must not bring up the reward panel, with isReward set to false above.
    EXPECT_FALSE(m.shown("RewardController/RewardCanvas_Landscape/RewardPanel"));
    // Back at the main menu later: still one controller.
    m.g.runtime.time().timeScale = 1.0f;
    ASSERT_TRUE(m.open("LevelSelection"));
    ASSERT_TRUE(m.open("MainMenu"));
    // The pointer is compared, not just checked for null: the controller from the first visit has
    // to survive both scene changes, and the menu's second load must not replace it.
    EXPECT_EQ(game::RewardController::Instance.get(), rc);
}

TEST(NumberedLevelButtons, OwnUnlockScheme) {
    Menus m;
    sl::Scene& s = m.g.runtime.scenes().startEmptyScene("Levels");
    auto& bridge = s.createObject("Bridge");
    bridge.setActive(false);
    bridge.addComponent<game::Constant>().isTest = false; // off the device: videos pay out at once
    bridge.setActive(true);
    auto& ctrl = s.createObject("RewardController");
    ctrl.addComponent<game::RewardController>().isReward = true;
    // The test never assigns lockImg or buttonNum, yet reads both later: the button finds them
    // itself. The children, the Button component and the level number therefore have to be in
    // place before the object is activated.
    auto button = [&](int level) -> game::LevelSelectBtn& {
        auto& o = s.createObject("L" + std::to_string(level));
        o.setActive(false);
        s.createObject("Lock", &o.transform());
        s.createObject("Num", &o.transform()).addComponent<sl::Text>();
        o.addComponent<sl::Button>();
        auto& b = o.addComponent<game::LevelSelectBtn>();
        b.levelName = level;
        o.setActive(true);
        return b;
    };
    auto& one = button(1);
    auto& two = button(2);
    auto& three = button(3);
    // Nothing was stored beforehand, so the buttons themselves set the starting value of 1.
    EXPECT_EQ(m.store().getInt("UnlockLevel"), 1);
    EXPECT_EQ(two.buttonNum->text, "2");
    m.frames(2);
    EXPECT_FALSE(one.lockImg->activeSelf());
    EXPECT_TRUE(two.lockImg->activeSelf());
    // With UnlockLevel at 1 only level 2 is next in line, so pressing 3 must not skip ahead even
    // though videos pay out.
    three.LoadSelectScene(); // not the next one: a toast, nothing unlocked
    EXPECT_EQ(m.store().getInt("UnlockLevel"), 1);
    two.LoadSelectScene(); // the next one: a video unlocks it
    EXPECT_EQ(m.store().getInt("UnlockLevel"), 2);
    // The store changes at once, but the lock picture follows in the frames after it.
    m.frames(2);
    EXPECT_FALSE(two.lockImg->activeSelf());
    // Level 1 is already open, so the press selects it. This scheme keeps its own keys,
    // "UnlockLevel" and "Current_Level", apart from the "T_Levels" and "C_Level" of the level
    // selection scene.
    one.LoadSelectScene();
    EXPECT_EQ(m.store().getInt("Current_Level"), 1);
}

} // namespace
