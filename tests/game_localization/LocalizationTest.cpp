// The text table, the language rules and the localized widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Paths.h"
#include "engine/platform/TextResource.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationText.h"
#include "game/publisher/Constant.h"

namespace {

using game::LocalizationManager;

TEST(TextTable, ParsesLinesAndSurvivesDamagedOnes) {
    LocalizationManager m;
    sl::LogCapture log;
    // Eight lines go in. Three are stored (the first "play", "two" and "last"), and four are
    // rejected with a warning: no fields, one text only, an empty key, and the second "play". The
    // blank line is neither counted nor warned about, so 3 and 4 do not add up to 8.
    const int n = m.parseTable("play=开始=PLAY\n"
                               "two=第一行@@第二行=Line one@@line two\r\n"
                               "broken line without fields\n"
                               "half=只有中文\n"
                               "=空键=empty key\n"
                               "play=重复=Again\n"
                               "\n"
                               "last= 留空格 = spaced ");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m.dic1.at("play"), "开始") << "the first of two equal keys holds";
    EXPECT_EQ(m.dic2.at("two"), "Line one@@line two") << "CR of a CR LF line end dropped";
    EXPECT_EQ(m.dic2.at("last"), " spaced ") << "fields as they stand";
    int warnings = 0;
    for (const auto& l : log.lines())
        warnings += l.text.find("My/lang line") != std::string::npos;
    EXPECT_EQ(warnings, 4) << "each bad line named";
    // Each pair of @ signs becomes one break, so four in a row leave an empty line between b and
    // c.
    EXPECT_EQ(game::expandLineBreaks("a@@b@@@@c"), "a\nb\n\nc");
}

TEST(TextTable, GetValueByLanguage) {
    LocalizationManager m;
    m.parseTable("k=中=En\n");
    // Only "zh" picks the Chinese column here; an unlisted language and an empty one both fall
    // through to English.
    for (const auto& [lang, expected] : std::vector<std::pair<std::string, std::string>>{
             {"zh", "中"}, {"en", "En"}, {"fr", "En"}, {"", "En"}}) {
        m.language = lang;
        ASSERT_TRUE(m.GetValue("k").has_value());
        EXPECT_EQ(*m.GetValue("k"), expected) << "language \"" << lang << "\"";
    }
    EXPECT_FALSE(m.GetValue("missing").has_value());
}

// Every key a committed scene asks for is in the committed table, with both languages filled in.
TEST(TextTable, TheGamesTableHasEveryKeyTheScenesUse) {
    sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
    auto table = sl::loadTextResource("My/lang");
    ASSERT_TRUE(table.ok());
    LocalizationManager m;
    std::istringstream lines(*table);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line);)
        lineCount += !line.empty();
    // parseTable returns how many entries it stored, so one damaged or repeated line makes it
    // smaller than the count of non-empty lines.
    EXPECT_EQ(m.parseTable(*table), lineCount) << "no line of the table is damaged or repeated";
    for (const auto& [key, zh] : m.dic1) {
        EXPECT_FALSE(zh.empty()) << key;
        EXPECT_FALSE(m.dic2.at(key).empty()) << key;
    }
    // The pattern needs "key" to be the first field straight after the component's type. A scene
    // written with another field order would not match, and its keys would go unchecked.
    const std::regex keyField(R"re("type": "LocalizationText",\s*"fields": \{\s*"key": "([^"]+)")re");
    std::set<std::string> used;
    for (const auto& e : std::filesystem::directory_iterator(std::string(STUNTLANE_ASSET_DIR) + "/scenes")) {
        std::ifstream f(e.path());
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(s.begin(), s.end(), keyField), end; it != end; ++it)
            used.insert((*it)[1]);
    }
    // Without this floor, a pattern that stopped matching would leave the set empty and the loop
    // below would pass without checking a single key.
    EXPECT_GT(used.size(), 30u);
    for (const std::string& k : used)
        EXPECT_TRUE(m.dic1.count(k)) << "key \"" << k << "\" is used by a scene but missing from My/lang";
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(m.dic1.count("vehicle" + std::to_string(n))) << "the shop names every vehicle";
}

struct Widgets : ::testing::Test {
    void SetUp() override {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        // The manager is shared by the whole process, so it is reset before and after each test;
        // otherwise a language chosen in one test would carry over into the next.
        LocalizationManager::resetInstance();
    }
    void TearDown() override { LocalizationManager::resetInstance(); }
    sltest::GameRuntime g;
};

TEST_F(Widgets, ManagerSeedsTheLanguageFromTheChannelWhenAbsent) {
    for (const auto& [channel, lang] :
         std::vector<std::pair<std::string, std::string>>{{"overseas", "en"}, {"xiaomi", "zh"}}) {
        LocalizationManager::resetInstance();
        // Both resets are needed: a manager that already exists keeps its language, and a stored
        // "lang" is taken before the channel is asked, as the end of this test shows.
        g.runtime.store().deleteAll();
        sl::Scene& s = g.runtime.scenes().startEmptyScene("Bridge");
        auto& o = s.createObject("Publisher");
        // The object stays inactive until its fields are set, so that whatever the component does
        // on activation sees this channel and not the default.
        o.setActive(false);
        auto& c = o.addComponent<game::Constant>();
        c.isTest = false;
        c.sChannel = channel;
        o.setActive(true);
        EXPECT_EQ(LocalizationManager::GetInstance().language, lang) << channel;
        // The language derived from the channel is also written to the store, so the store and the
        // manager agree from the first use on.
        EXPECT_EQ(g.runtime.store().getString("lang"), lang);
    }
    // In a level the bridge runs in test mode (it answers "none"): the channel the host stands for counts.
    for (const auto& [channel, lang] :
         std::vector<std::pair<std::string, std::string>>{{"overseas", "en"}, {"xiaomi", "zh"}}) {
        LocalizationManager::resetInstance();
        g.runtime.store().deleteAll();
        // The host lives for one pass of the loop only, and the runtime holds a plain pointer to
        // it. That is why setHost(nullptr) comes before the end of the body.
        sl::DesktopHost host;
        host.setChannel(channel);
        g.runtime.setHost(&host);
        sl::Scene& s = g.runtime.scenes().startEmptyScene("Level");
        s.createObject("Publisher").addComponent<game::Constant>().isTest = true;
        EXPECT_EQ(LocalizationManager::GetInstance().language, lang) << channel;
        g.runtime.scenes().startEmptyScene("Empty");
        g.runtime.setHost(nullptr);
    }
    LocalizationManager::resetInstance();
    g.runtime.store().setString("lang", "fr"); // a stored value is taken as it is
    EXPECT_EQ(LocalizationManager::GetInstance().language, "fr");
}

TEST_F(Widgets, TextsAndImagesFollowALanguageSwitchWithinAFrame) {
    g.runtime.store().setString("lang", "zh");
    sl::Scene& s = g.runtime.scenes().startEmptyScene("Screen");
    auto& label = s.createObject("Label");
    label.setActive(false);
    auto& text = label.addComponent<sl::Text>();
    text.text = "scene text";
    label.addComponent<game::LocalizationText>().key = "exit_body";
    label.setActive(true);
    EXPECT_EQ(text.text, "确定要退出游戏吗？\n你的进度已自动保存。") << "@@ becomes a line break";

    // An unknown key must leave the scene's own text alone, both when the object is shown and
    // after the language switch further down, where "kept" is checked.
    auto& missing = s.createObject("Missing");
    missing.setActive(false);
    auto& kept = missing.addComponent<sl::Text>();
    kept.text = "kept";
    missing.addComponent<game::LocalizationText>().key = "no_such_key";
    missing.setActive(true);

    auto& logo = s.createObject("Logo");
    logo.setActive(false);
    auto& image = logo.addComponent<sl::Image>();
    // The image widget carries one picture path per language instead of a table key, so it does
    // not depend on the text table.
    auto& li = logo.addComponent<game::LocalizationImage>();
    li.zh = "My/Textrues/Logo_zh";
    li.en = "My/Textrues/Logo_en";
    logo.setActive(true);
    EXPECT_EQ(image.picture, "My/Textrues/Logo_zh");

    LocalizationManager::GetInstance().setLang("en");
    // The widgets are not called directly after the switch; one frame is all they get to pick up
    // the new language.
    g.runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(text.text, "Do you really want to quit?\nYour progress is saved.");
    EXPECT_EQ(image.picture, "My/Textrues/Logo_en");
    EXPECT_EQ(kept.text, "kept");
    EXPECT_EQ(g.runtime.store().getString("lang"), "en");

    // "fr" is neither column of the table. Texts use the English one, while the image has paths
    // for zh and en only and keeps the picture it last showed.
    LocalizationManager::GetInstance().setLang("fr"); // English texts, images unchanged
    g.runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(text.text, "Do you really want to quit?\nYour progress is saved.");
    EXPECT_EQ(image.picture, "My/Textrues/Logo_en");
}

// The language part decides and the region does not: zh_CN and zh_TW both give xiaomi, while
// English, German and the plain C locale give overseas. An empty locale gives an empty channel, so
// the caller can tell that nothing was known.
TEST(DesktopHost, ChannelFromTheSystemLanguage) {
    EXPECT_EQ(sl::DesktopHost::channelForLocale("zh_CN.UTF-8"), "xiaomi");
    EXPECT_EQ(sl::DesktopHost::channelForLocale("zh_TW:zh"), "xiaomi");
    EXPECT_EQ(sl::DesktopHost::channelForLocale("en_GB.UTF-8"), "overseas");
    EXPECT_EQ(sl::DesktopHost::channelForLocale("de_DE"), "overseas");
    EXPECT_EQ(sl::DesktopHost::channelForLocale("C.UTF-8"), "overseas");
    EXPECT_EQ(sl::DesktopHost::channelForLocale(""), "");
}

} // namespace
