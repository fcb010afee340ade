// The game's --screenshot under SDL's offscreen driver: the Demo scene comes out as a picture of its pieces.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/TextureStore.h"
#include "engine/render/TextureFiles.h"

namespace sl {
namespace {

// Runs the built game as a separate process through the shell, then checks what it leaves behind:
// its exit code, its log and the PNG, read back through the texture store.
TEST(Screenshot, DemoSceneWritesThePictureOfItsLastFrame) {
    const std::filesystem::path dir = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / "screenshot";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "demo.png").string(), log = (dir / "demo.log").string();
    // A picture left by an earlier run would otherwise pass the checks below even if this run
    // wrote none.
    std::filesystem::remove(png);
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + STUNTLANE_BINARY +
                                "' --scene Demo --frames 3 --data-dir '" + dir.string() + "' --screenshot '" + png +
                                "' > '" + log + "' 2>&1";
    const int code = std::system(command.c_str());
    std::stringstream said;
    said << std::ifstream(log).rdbuf();
    // Skipping takes both a failing exit code and one of these messages; a failure with any other
    // output goes on to fail at the assertion below.
    if (code != 0 && (said.str().find("does not open") != std::string::npos ||
                      said.str().find("does not start") != std::string::npos ||
                      said.str().find("nor OpenGL ES 3.0") != std::string::npos))
        GTEST_SKIP() << "no GL context here: " << said.str();
    ASSERT_EQ(code, 0) << said.str();
    EXPECT_NE(said.str().find("screenshot 1280x720 written"), std::string::npos) << said.str();

    auto id = loadPngFile(png, "demo screenshot");
    ASSERT_TRUE(id.ok()) << id.error();
    const TextureData* t = TextureStore::instance().get(*id);
    ASSERT_EQ(t->width, 1280);
    ASSERT_EQ(t->height, 720);
    auto at = [&](int x, int yFromTop) {
        // Stored rows run bottom-up with four bytes a pixel, so the row is flipped: at(640, 5)
        // reads row 720 - 1 - 5 = 714, byte (714 * 1280 + 640) * 4 = 3658240.
        const size_t i = (static_cast<size_t>(t->height - 1 - yFromTop) * t->width + x) * 4;
        return glm::ivec3(t->pixels[i], t->pixels[i + 1], t->pixels[i + 2]);
    };
    const glm::ivec3 sky = at(640, 5), grass = at(100, 600), road = at(640, 700);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    EXPECT_GT(grass.g, grass.r + 30) << "grass beside the road";
    EXPECT_LT(std::abs(road.r - road.b), 30) << "grey road in front";
    TextureStore::instance().release(*id);
}

} // namespace
} // namespace sl
