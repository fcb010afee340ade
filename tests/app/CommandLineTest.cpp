// The command line: every flag, and clear errors for bad ones.
#include <gtest/gtest.h>

#include "AppOptions.h"
#include "engine/input/KeyCode.h"

namespace {

// Arguments go in without the program name. The result holds either options or an error, so ok()
// is asserted before anything is read through o->. Repeated --set and --hold flags add up in the
// order given, which is why they are checked by index.
TEST(CommandLine, ReadsEveryFlag) {
    auto o = app::parseCommandLine({"--headless", "--scene", "Level1", "--frames", "5", "--data-dir", "/tmp/d",
                                    "--set", "SelectedCar=5", "--set", "lang=en", "--set", "Empty=",
                                    "--hold", "2:0-300", "--hold", "rshift:10-20",
                                    "--trace", "selected", "--stats", "frames.csv", "--render-scale", "0.5"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "Level1");
    EXPECT_EQ(o->frames, 5);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    // ASSERT and not EXPECT, as the next lines index into the vector and a short one would be read
    // past its end.
    ASSERT_EQ(o->settings.size(), 3u);
    EXPECT_EQ(o->settings[0], (std::pair<std::string, std::string>{"SelectedCar", "5"}));
    // An empty value is accepted as long as the key is there; "=5", with the key left out, is
    // refused in the next test.
    EXPECT_EQ(o->settings[2].second, "");
    ASSERT_EQ(o->holds.size(), 2u);
    // A single-character key is held as its character code, so "2" gives '2' and not the number 2,
    // while "rshift" gives a named key constant.
    EXPECT_EQ(o->holds[0].key, '2');
    EXPECT_EQ(o->holds[1].key, sl::key::RightShift);
    EXPECT_EQ(o->holds[1].from, 10);
    EXPECT_EQ(o->trace, "selected");
    EXPECT_EQ(o->stats, "frames.csv");
    EXPECT_FLOAT_EQ(o->renderScale, 0.5f);
    EXPECT_FLOAT_EQ(app::parseCommandLine({})->renderScale, 0.0f); // the stored setting decides
}

TEST(CommandLine, BadArgumentsNameTheProblem) {
    // Each row pairs the arguments with a fragment of the expected message. -18446744073709551615
    // is -(2^64 - 1), which wraps to 1 in unsigned 64-bit arithmetic, so a parser that let it wrap
    // would take it for a small valid number.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "many"}, "whole number of 0 or more"},
        {{"--frames", "-3"}, "whole number of 0 or more"},
        {{"--set", "novalue"}, "--set needs KEY=VALUE"},
        {{"--set", "=5"}, "--set needs KEY=VALUE"},
        {{"--hold", "2:30-10"}, "FROM < TO"},
        {{"--hold", "nokey:0-10"}, "--hold needs KEY:FROM-TO"},
        {{"--fly"}, "unknown argument \"--fly\""},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a drawn frame and --headless draws none"},
        {{"--set", "SelectedCar=99999999999"}, "--set SelectedCar: 99999999999 is outside the range of a setting"},
        {{"--set", "Anything=-18446744073709551615"}, "is outside the range of a setting"},
        {{"--set", "Cash=lots"}, "--set Cash: the game reads it as a whole number, not \"lots\""},
        {{"--set", "Bus3Status=1.5"}, "reads it as a whole number"},
        {{"--stats"}, "--stats needs a file name"},
        {{"--render-scale", "0.1"}, "from 0.25 to 1"},
        {{"--render-scale", "2"}, "from 0.25 to 1"},
        {{"--render-scale", "half"}, "from 0.25 to 1"},
    };
    for (const auto& [args, message] : cases) {
        auto o = app::parseCommandLine(args);
        // Stops here on success, because the next line reads error(), which only a failed result
        // has.
        ASSERT_FALSE(o.ok()) << args[0];
        EXPECT_NE(o.error().find(message), std::string::npos) << o.error();
    }
}

TEST(CommandLine, ScreenshotsAndSettingsThatFit) {
    auto o = app::parseCommandLine({"--screenshot", "shot.png", "--set", "Cash=+500", "--set", "lang=en",
                                    "--set", "SelectedCar=-2147483648"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->screenshot, "shot.png");
    ASSERT_EQ(o->settings.size(), 3u);
    EXPECT_EQ(o->settings[0].second, "500") << "stored as the integer it is";
    // The lowest 32-bit integer still fits, so the range includes its lower end.
    EXPECT_EQ(o->settings[2].second, "-2147483648");
}

} // namespace
