// Text resources by path, external links, and the data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ExternalLink.h"
#include "engine/platform/Paths.h"
#include "engine/platform/TextResource.h"

namespace {

// Checks three platform services: reading text by a path under the asset directory, passing links
// on by scheme, and deriving the data directory from the environment. The asset directory, the
// link recorder and the variable are process-wide, so each test sets its own and resets it at the
// end. This list collects the links that reach the recorder.
std::vector<std::string> g_opened;

TEST(Platform, TextResourcesByPathStayInsideTheAssets) {
    const auto dir = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / "text-assets";
    std::filesystem::create_directories(dir / "My");
    std::ofstream(dir / "My" / "lang.txt") << "key,zh,en\nplay,开始,Play\n";
    sl::setAssetDirectory(dir.string());
    // The name carries no extension, yet it must find the lang.txt written above.
    auto text = sl::loadTextResource("My/lang");
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_NE(text->find("开始"), std::string::npos);
    EXPECT_FALSE(sl::loadTextResource("My/none").ok());
    EXPECT_FALSE(sl::loadTextResource("../etc/passwd").ok());
    EXPECT_FALSE(sl::loadTextResource("/etc/passwd").ok());
    sl::setAssetDirectory({});
}

TEST(Platform, OnlyWebAndStoreLinksAreOpened) {
    sl::setExternalLinkRecorder([](std::string_view url) { g_opened.emplace_back(url); });
    sl::LogCapture log;
    EXPECT_TRUE(sl::openExternalLink("https://example.org/privacy"));
    EXPECT_TRUE(sl::openExternalLink("market://details?id=game"));
    EXPECT_FALSE(sl::openExternalLink("file:///etc/passwd"));
    EXPECT_FALSE(sl::openExternalLink("--help"));
    // A scheme with nothing after it is refused too, so just the first two links reach the
    // recorder.
    EXPECT_FALSE(sl::openExternalLink("https://"));
    EXPECT_EQ(g_opened.size(), 2u);
    EXPECT_TRUE(log.contains("refused", "platform"));
    sl::setExternalLinkRecorder(nullptr);
}

TEST(Platform, DataDirectoryFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // serves as a null test, telling unset from empty.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(sl::defaultDataDirectory(), "/tmp/xdg-test/stuntlane");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_NE(sl::defaultDataDirectory(), "relative/stuntlane");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
