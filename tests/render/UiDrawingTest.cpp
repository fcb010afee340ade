// UI canvases drawn by the presenter over the 3D scene: an image's fill amount shows in the frame.
#include "GlTestContext.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/ScenePresenter.h"

namespace sl {
namespace {

class UiDrawing : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped())
            return;
        registerRenderTypes(TypeRegistry::global());
        registerUiTypes(TypeRegistry::global());
        presenter_ = std::make_unique<ScenePresenter>(renderer());
        presenter_->setScreenSize(size().x, size().y);
        runtime_.setPresenter(presenter_.get());
    }
    void TearDown() override {
        runtime_.setPresenter(nullptr);
        runtime_.scenes().unloadAll();
        GlTest::TearDown();
    }
    // A canvas at one pixel per unit with one 100 × 100 red image in the middle of the screen.
    Image& load(const char* imageFields) {
        const std::string text = std::string(R"({"objects": [
          {"name": "Cam", "components": [{"type": "Camera", "fields": {"clearMode": "Color", "clearColor": [0, 0, 0, 1]}}]},
          {"name": "Canvas", "components": [{"type": "AnchoredRect"},
             {"type": "Canvas", "fields": {"scaleMode": "ConstantPixelSize"}}],
           "children": [{"name": "Bar", "components": [
             {"type": "AnchoredRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeOffset": [100, 100]}},
             {"type": "Image", "fields": )") + imageFields + "}]}]}]}";
        const Json doc = Json::parse(text);
        runtime_.scenes().addScene({"Ui", "", [doc](Scene& s) { return loadSceneJson(s, doc, "scenes/ui.json"); }});
        auto r = runtime_.scenes().loadSceneNow("Ui");
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
        return *runtime_.scenes().find("Canvas/Bar")->findComponent<Image>();
    }
    bool red(int dx, int dy) { // offset in pixels from the screen's middle, y up
        const glm::ivec3 p = pixel(frame_, size().x / 2 + dx, size().y / 2 - dy);
        return p.r > 200 && p.g < 40;
    }

    Runtime runtime_;
    std::unique_ptr<ScenePresenter> presenter_;
};

TEST_F(UiDrawing, HorizontalFillShowsThatShareOfTheImage) {
    Image& bar = load(R"({"color": [1, 0, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.3})");
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    EXPECT_TRUE(red(-45, 0)) << "from the left edge";
    EXPECT_TRUE(red(-25, 40));
    EXPECT_FALSE(red(-15, 0)) << "30 of 100 pixels end 20 left of the middle";
    EXPECT_FALSE(red(45, 0));

    bar.fillAmount = 1.0f;
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    EXPECT_TRUE(red(45, 0));
    EXPECT_FALSE(red(55, 0)) << "not past the image";
}

TEST_F(UiDrawing, RadialFillSweepsFromItsOrigin) {
    // A quarter from the top, clockwise: the top-right quarter of the square.
    Image& dial = load(R"({"color": [1, 0, 0, 1], "fillMethod": "Radial", "fillOrigin": 2, "fillAmount": 0.25})");
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    EXPECT_TRUE(red(25, 25));
    EXPECT_TRUE(red(45, 10));
    EXPECT_FALSE(red(-25, 25));
    EXPECT_FALSE(red(25, -25));
    EXPECT_FALSE(red(-25, -25));

    // Five eighths: everything but the part from the bottom-left corner round to the top.
    dial.fillAmount = 0.625f;
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    EXPECT_TRUE(red(25, -25));
    EXPECT_TRUE(red(-30, -40)) << "just past the bottom-left corner's diagonal, on the bottom side";
    EXPECT_FALSE(red(-40, -30)) << "just before it, on the left side";
    EXPECT_FALSE(red(-25, 25));
}

} // namespace
} // namespace sl
