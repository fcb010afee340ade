// Pictures from PNG files by resource path, with clear errors; screenshots written as PNG.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/TextureStore.h"
#include "engine/render/TextureFiles.h"

namespace sl {
namespace {

class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One directory per case: CTest runs the cases side by side.
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / "texture_files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "My" / "Textrues");
        setTextureRoot(dir_.string());
    }
    void TearDown() override { setTextureRoot({}); }
    std::filesystem::path dir_;
};

TEST_F(TextureFiles, AScreenshotReadsBackAsTheSamePicture) {
    // 2 × 2, top row red and green, bottom row blue and white.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::string file = (dir_ / "My" / "Textrues" / "shot.png").string();
    ASSERT_TRUE(writePng(file, 2, 2, rgb).ok());

    auto id = loadTexture("My/Textrues/shot");
    ASSERT_TRUE(id.ok()) << id.error();
    const TextureData* t = TextureStore::instance().get(*id);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width, 2);
    ASSERT_EQ(t->channels, 4);
    // The store keeps rows bottom-up: its first row is the picture's bottom row.
    EXPECT_EQ(t->pixels[0], 0);
    EXPECT_EQ(t->pixels[2], 255);   // blue
    EXPECT_EQ(t->pixels[8], 255);   // red, first of the top row
    EXPECT_EQ(t->pixels[11], 255);  // opaque
    EXPECT_EQ(*loadTexture("My/Textrues/shot"), *id) << "loaded once, then found by its path";
    TextureStore::instance().release(*id);
}

TEST_F(TextureFiles, MissingAndDamagedFilesSayWhich) {
    auto missing = loadTexture("My/Textrues/none");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("My/Textrues/none"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("no file"), std::string::npos) << missing.error();

    std::ofstream(dir_ / "My" / "Textrues" / "broken.png") << "\x89PNG not really";
    auto broken = loadTexture("My/Textrues/broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("not a readable image"), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("broken.png"), std::string::npos) << broken.error();

    EXPECT_FALSE(writePng((dir_ / "no" / "such" / "dir.png").string(), 2, 2, std::vector<uint8_t>(12)).ok());
    EXPECT_FALSE(writePng((dir_ / "empty.png").string(), 0, 0, {}).ok());
}

} // namespace
} // namespace sl
