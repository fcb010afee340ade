// Every menu screen drawn by the game itself (offscreen GL) at two aspect ratios and in both languages; a shot
// fails when the frame is missing, blank or broken (too few colours, or one colour over most of the screen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/TextureStore.h"
#include "engine/render/TextureFiles.h"

namespace {

// Runs the built game once per table row as a separate process, then judges the PNG it leaves
// behind. A Shot supplies the command line; the test decodes the picture into the shared
// TextureStore, compares its size and counts its colours. Picture, log and data directory are all
// named after the shot, so names must be unique or two shots would overwrite each other's files.
struct Shot {
    const char* name;
    const char* scene;
    const char* channel; // "overseas": English; "none" / "xiaomi": Chinese
    const char* size;
    const char* extra;   // more arguments (a tap to open a panel)
};

// GoogleTest puts this into the test's name, so shot names may hold only letters, digits and
// underscores.
std::string shotName(const ::testing::TestParamInfo<Shot>& info) { return info.param.name; }
// GoogleTest finds this overload by argument type; without it a failure would print the struct's
// raw bytes.
void PrintTo(const Shot& s, std::ostream* os) { *os << s.name; }

class Screens : public ::testing::TestWithParam<Shot> {};

TEST_P(Screens, DrawAFullFrame) {
    const Shot& s = GetParam();
    const std::string dir = std::string(STUNTLANE_TEST_BINARY_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/" + s.name + ".png";
    const std::string data = dir + "/data-" + s.name;
    // A picture left by an earlier run would let a run that writes nothing pass.
    std::filesystem::remove(png);
    // Stored keys from an earlier run could change what the screen shows.
    std::filesystem::remove_all(data);
    // The paths are quoted for the shell, but the extra arguments are not, so that it splits them
    // into separate words. LP_NUM_THREADS limits Mesa's software renderer to two threads.
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 '") + STUNTLANE_BINARY +
                            "' --scene " + s.scene + " --channel " + s.channel + " --size " + s.size +
                            " --frames 10 --data-dir '" + data + "' --screenshot '" + png + "' " + s.extra +
                            " > '" + dir + "/" + s.name + ".log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no screenshot at " << png;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto id = sl::decodePng(bytes.data(), bytes.size(), png);
    ASSERT_TRUE(id.ok()) << id.error();
    const sl::TextureData* t = sl::TextureStore::instance().get(*id);
    const std::string size = std::to_string(t->width) + "x" + std::to_string(t->height);
    EXPECT_EQ(size, s.size);
    // Keeping the top 4 bits folds near shades together: (255, 128, 7) becomes 15, 8, 0, which is
    // key 3968 of 4096 possible.
    std::map<uint32_t, int> colours; // 4-bit-per-channel buckets
    const size_t n = static_cast<size_t>(t->width) * t->height;
    // Every seventh pixel is enough. None of the widths used is a multiple of 7, so the sampled
    // columns shift from row to row.
    for (size_t i = 0; i < n; i += 7) {
        const uint8_t* p = &t->pixels[i * 4];
        colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)]++;
    }
    int top = 0;
    for (const auto& [c, count] : colours)
        top = std::max(top, count);
    EXPECT_GT(colours.size(), 60u) << s.name << ": too few colours for a drawn screen";
    // The limit is 60% of the samples: 1024x768 has 786432 pixels, n / 7 is 112347, and the limit
    // is 67408.
    EXPECT_LT(top, static_cast<int>(n / 7 * 0.6)) << s.name << ": one colour covers most of the frame";
    // The store outlives the test, so the decoded picture is given back here.
    sl::TextureStore::instance().release(*id);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Screens,
    ::testing::Values(Shot{"health_zh_16x9", "health", "xiaomi", "1920x1080", ""},
                      Shot{"health_zh_4x3", "health", "xiaomi", "1024x768", ""},
                      Shot{"mainmenu_en_16x9", "MainMenu", "overseas", "1920x1080", ""},
                      Shot{"mainmenu_zh_wide", "MainMenu", "none", "2400x1080", ""},
                      Shot{"mainmenu_zh_4x3", "MainMenu", "none", "1024x768", ""},
                      Shot{"mainmenu_en_4x3", "MainMenu", "overseas", "1024x768", ""},
                      Shot{"settings_en_wide", "MainMenu", "overseas", "2400x1080", "--click SettingsButton@5"},
                      Shot{"settings_zh_4x3", "MainMenu", "none", "1024x768", "--click SettingsButton@5"},
                      Shot{"modes_en_16x9", "LevelSelection", "overseas", "1920x1080", ""},
                      Shot{"modes_zh_4x3", "LevelSelection", "none", "1024x768", ""},
                      Shot{"levels_en_wide", "LevelSelection", "overseas", "2400x1080",
                           "--set T_Levels=4 --click ChallengeButton@5"},
                      Shot{"levels_zh_4x3", "LevelSelection", "none", "1024x768", "--click ChallengeButton@5"},
                      Shot{"shop_en_16x9", "BusSelection", "overseas", "1920x1080", "--click right@5"},
                      Shot{"shop_zh_wide", "BusSelection", "none", "2400x1080", ""},
                      Shot{"shop_zh_4x3", "BusSelection", "none", "1024x768", "--click right@5"},
                      Shot{"shop_en_4x3", "BusSelection", "overseas", "1024x768", ""}),
    shotName);

} // namespace
