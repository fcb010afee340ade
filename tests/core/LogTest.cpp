/*
 * Checks that a capture sees each logged line with its category and level and gives the minimum
 * level back when it ends, and that control characters and overlong text are made harmless to the
 * log's one-line format.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(Log, CaptureSeesCategoryAndTextAndRestoresLevel) {
    const sl::LogLevel before = sl::Log::minLevel();
    {
        sl::LogCapture capture;
        SL_LOG_INFO("scene", "loaded " << 3 << " objects");
        SL_LOG_DEBUG("store", "opened");
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_TRUE(capture.contains("loaded 3 objects", "scene"));
        EXPECT_FALSE(capture.contains("loaded", "store"));
        // The debug line must be captured too, whatever the minimum level was before.
        EXPECT_EQ(capture.lines()[1].level, sl::LogLevel::Debug);
    }
    EXPECT_EQ(sl::Log::minLevel(), before);
}

// Values from outside reach the log as one line without terminal codes, and long ones are cut.
TEST(Log, ControlCharactersAreEscapedAndLongValuesCut) {
    sl::LogCapture log;
    SL_LOG_INFO("app", "trace \"Bike5\n[app] info: forged\x1b[31m\"");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "trace \"Bike5\\n[app] info: forged\\x1b[31m\"");
    const std::string huge(10000, 'x');
    SL_LOG_INFO("app", "name " << huge);
    EXPECT_LT(log.lines()[1].text.size(), sl::Log::kMaxLineBytes + 64);
    // The count is of the whole line before cutting: 5 bytes of "name " plus 10000.
    EXPECT_NE(log.lines()[1].text.find("line cut, 10005 bytes"), std::string::npos);
    EXPECT_EQ(sl::logValue(huge, 10), "xxxxxxxxxx... (10000 bytes)");
    // Each character takes three bytes, so a limit of 4 keeps one.
    EXPECT_EQ(sl::logValue("\xe4\xb8\xad\xe6\x96\x87", 4), "\xe4\xb8\xad... (6 bytes)") << "cut at a character boundary";
}

} // namespace
