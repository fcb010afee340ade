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
        EXPECT_EQ(capture.lines()[1].level, sl::LogLevel::Debug);
    }
    EXPECT_EQ(sl::Log::minLevel(), before);
}

} // namespace
