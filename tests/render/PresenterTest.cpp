// A frame of a running scene through the presenter: cameras in order, renderers whose colours change at run
// time, the immediate-mode layer after the 3D scene, scene files naming the render components.
#include "GlTestContext.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalBatch.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/window/DebugOverlay.h"
#include "engine/window/ScenePresenter.h"

namespace sl {
namespace {

// Runs whole frames of a scene through the presenter and judges them mostly by pixels read back
// from the hidden window. The fixture ties a runtime, a presenter and an empty scene to the GL
// context of its base class, and its helpers add cameras with a black background and unlit boxes,
// so that expected colours are exact. A test sets up objects, calls the runtime's frame and then
// reads pixels; changes to components show in the next frame. The camera mapping test is pure
// arithmetic and draws nothing.
class PresenterTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base class returns from that SetUp only. Without this check the code below
        // would use a renderer that was never made.
        if (IsSkipped())
            return;
        // Scene files name components by type, so the types must be registered before one is
        // loaded. This runs again for each test, on the same global registry.
        registerRenderTypes(TypeRegistry::global());
        presenter_ = std::make_unique<ScenePresenter>(renderer());
        presenter_->setScreenSize(size().x, size().y);
        runtime_.setPresenter(presenter_.get());
        scene_ = &runtime_.scenes().startEmptyScene("Test");
    }
    // Also runs after a skipped SetUp, so it must work with no presenter made. The scenes are
    // unloaded before the base class destroys the renderer and the window.
    void TearDown() override {
        runtime_.setPresenter(nullptr);
        runtime_.scenes().unloadAll();
        GlTest::TearDown();
    }
    Camera& addCamera(const char* name, glm::vec3 position, int order) {
        SceneObject& o = scene_->createObject(name);
        o.transform().setLocalPosition(position);
        auto& c = o.addComponent<Camera>();
        c.order = order;
        c.clearMode = ClearMode::Color;
        c.clearColor = {0, 0, 0, 1};
        return c;
    }
    MeshDrawer& addBox(const char* name, glm::vec3 position, glm::vec4 color) {
        SceneObject& o = scene_->createObject(name);
        o.transform().setLocalPosition(position);
        auto& r = o.addComponent<MeshDrawer>();
        r.mesh = "box";
        r.material.color = color;
        // Without lighting the pixel is the material colour itself, so tests can compare for
        // equality.
        r.material.unlit = true;
        return r;
    }
    // Each call reads the whole frame back into frame_, replacing what was there.
    glm::ivec3 middle() { return readPixel(size().x / 2, size().y / 2); }

    Runtime runtime_;
    std::unique_ptr<ScenePresenter> presenter_;
    Scene* scene_ = nullptr;
};

TEST_F(PresenterTest, DrawsTheSceneAndFollowsRunTimeColourChanges) {
    addCamera("MainCamera", {0, 0, 0}, 0);
    MeshDrawer& box = addBox("Box", {0, 0, 4}, {1, 0, 0, 1});
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(255, 0, 0));

    box.material.color = {0, 0, 1, 1}; // a wheel tint
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 0, 255));

    box.material.color.a = 0.0f; // a mark faded out
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 0, 0));

    box.object().setActive(false);
    // The new colour has full alpha again, so a black pixel now can come only from the object
    // being inactive, not from the fade above. Green after reactivation shows that a change made
    // meanwhile is kept.
    box.material.color = {0, 1, 0, 1};
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 0, 0)) << "an inactive object is not drawn";
    box.object().setActive(true);
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 255, 0));
}

TEST_F(PresenterTest, CamerasDrawInOrderAndDisabledOnesNot) {
    addBox("Red", {0, 0, 4}, {1, 0, 0, 1});
    // At z 104 the blue box is 4 units ahead of the camera at z 100, just as the red one is 4
    // ahead of the camera at the origin.
    addBox("Blue", {0, 0, 104}, {0, 0, 1, 1});
    // Created before the camera that must draw first, so the order numbers decide the result and
    // not the order of creation.
    Camera& second = addCamera("Overlay", {0, 0, 100}, 5); // sees blue; drawn last, over the first
    Camera& first = addCamera("MainCamera", {0, 0, 0}, 1);
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Camera::main(), &first) << "named MainCamera, none tagged";

    second.setEnabled(false);
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(255, 0, 0));

    second.setEnabled(true);
    second.object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &second) << "the tag wins over the name";
    second.viewport = {0.5f, 0.0f, 0.5f, 1.0f}; // right half only
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    const int w = size().x, h = size().y;
    // In a frame 160 pixels wide the three samples are columns 75, 85 and 120. Column 120 is the
    // centre of the right half, where the second camera's view axis now falls.
    EXPECT_EQ(pixel(frame_, w / 2 - 5, h / 2), glm::ivec3(255, 0, 0)) << "the first camera's left half stays";
    EXPECT_EQ(pixel(frame_, w / 2 + 5, h / 2), glm::ivec3(0, 0, 0)) << "the second camera cleared its half";
    EXPECT_EQ(pixel(frame_, w * 3 / 4, h / 2), glm::ivec3(0, 0, 255)) << "and sees the blue box in its middle";
}

TEST_F(PresenterTest, CameraMapsWorldPointsToScreenPixelsAndBack) {
    Camera& cam = addCamera("MainCamera", {0, 2, -10}, 0);
    cam.transform().setLocalEulerAngles({10, 30, 0});
    const glm::vec3 world(3, 1, 2);
    const glm::vec3 screen = cam.worldToScreenPoint(world, size().x, size().y);
    EXPECT_GT(screen.z, 0.0f) << "in front";
    glm::vec3 origin, dir;
    cam.screenPointToRay(glm::vec2(screen), size().x, size().y, origin, dir);
    // The ray through that pixel passes the point.
    const glm::vec3 toPoint = world - origin;
    // Subtracting the part of toPoint that lies along the ray leaves the perpendicular offset,
    // whose length is the distance from the point to the ray. This relies on dir having unit
    // length.
    EXPECT_LT(glm::length(toPoint - dir * glm::dot(toPoint, dir)), 1e-3f);
    // The screen's middle looks along the camera's forward axis.
    cam.screenPointToRay({size().x / 2.0f, size().y / 2.0f}, size().x, size().y, origin, dir);
    EXPECT_GT(glm::dot(dir, cam.transform().forward()), 0.9999f);
    // The camera stands at z -10 and, despite its turn, still faces mostly towards +z, so a point
    // at z -20 gets a negative depth.
    EXPECT_LT(cam.worldToScreenPoint({0, 2, -20}, size().x, size().y).z, 0.0f) << "behind";
}

// Draws a needle in the immediate-mode hook.
class NeedleDrawer : public Component {
public:
    void onDraw() override {
        Quad q;
        q.position = {20, 20};
        q.size = {10, 10};
        q.color = {1, 1, 0, 1};
        ImmediateLayer::instance().drawQuad(q);
    }
};

TEST_F(PresenterTest, ImmediateLayerDrawsOverTheSceneAndIsClearedEachFrame) {
    addCamera("MainCamera", {0, 0, 0}, 0);
    addBox("Wall", {0, 0, 2}, {1, 0, 0, 1}).object().transform().setLocalScale(glm::vec3(10));
    scene_->createObject("Dash").addComponent<NeedleDrawer>();
    // Several frames, so that quads left over from earlier ones would have time to pile up.
    for (int i = 0; i < 3; ++i)
        runtime_.frame(1.0f / 60.0f);
    // Quad positions count from the bottom-left and pixel rows from the top, so a quad at y 20 is
    // read at the height minus 20.
    EXPECT_EQ(readPixel(20, size().y - 20), glm::ivec3(255, 255, 0)) << "over the 3D scene";
    EXPECT_TRUE(ImmediateLayer::instance().quads().empty()) << "nothing carries over to the next frame";
}

TEST_F(PresenterTest, DebugOverlayDrawsItsTextOnTop) {
    addCamera("MainCamera", {0, 0, 0}, 0);
    DebugOverlay overlay;
    presenter_->setOverlay(&overlay, 1.0f / 60.0f);
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    // A copy is needed because the next readPixels overwrites frame_.
    const std::vector<uint8_t> hidden = frame_;
    overlay.toggle();
    overlay.record({16.0, 1.0, 2.0, 1, 0.05});
    runtime_.frame(1.0f / 60.0f); // a fitted window shows from its second frame on
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    // Its text: bright pixels at the top-left.
    int bright = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < size().x / 2; ++x) {
            const glm::ivec3 p = pixel(frame_, x, y);
            // The condition adds 1 for a pixel with all three channels above 150 and 0 otherwise.
            // The scene holds no objects but the camera on black, so bright pixels come from the
            // overlay.
            bright += p.r > 150 && p.g > 150 && p.b > 150;
        }
    EXPECT_GT(bright, 20);
    overlay.toggle();
    runtime_.frame(1.0f / 60.0f);
    renderer().readPixels(frame_);
    EXPECT_EQ(frame_, hidden) << "hidden again, it leaves the frame as it was";
    // The overlay is a local variable, so the presenter must let go of its pointer before the test
    // returns.
    presenter_->setOverlay(nullptr, 0.0f);
}

TEST_F(PresenterTest, SceneFilesPlaceRenderComponents) {
    const auto doc = Json::parse(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 40, "clearMode": "Color", "clearColor": [0, 0, 0, 1]}}]},
      {"name": "Box", "position": [0, 0, 5], "components": [
        {"type": "MeshDrawer", "fields": {"mesh": "sphere",
          "material": {"color": [0, 1, 0, 1], "unlit": true}}}]},
      {"name": "Marks", "components": [
        {"type": "DecalBatch", "fields": {"capacity": 2,
          "decals": [{"position": [0, -1, 3], "size": [1, 1]}]}}]}
    ]})");
    // The scene is registered with a loader that runs when it is loaded. The loader refers to doc
    // by reference, so doc must still exist at that point.
    runtime_.scenes().addScene({"FromFile", "", [&](Scene& s) { return loadSceneJson(s, doc, "scenes/test.json"); }});
    ASSERT_TRUE(runtime_.scenes().loadSceneNow("FromFile").ok());
    Scene& s = *runtime_.scenes().activeScene();
    runtime_.frame(1.0f / 60.0f);
    EXPECT_EQ(middle(), glm::ivec3(0, 255, 0));
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 40.0f);

    DecalBatch* marks = s.find("Marks")->findComponent<DecalBatch>();
    ASSERT_EQ(marks->decals.size(), 1u);
    marks->add(Decal{});
    // With a capacity of 2, the decal from the file and the first add fill both slots. This one
    // overwrites slot 0, so the size stays 2 and the position (5, 0, 0) turns up at index 0 rather
    // than at the end.
    marks->add(Decal{{5, 0, 0}}); // the ring is full: the oldest gives way
    ASSERT_EQ(marks->decals.size(), 2u);
    EXPECT_EQ(marks->decals[0].position, glm::vec3(5, 0, 0));

    // The colour has two numbers where four are needed. The error must name both the file and the
    // field.
    const auto bad = Json::parse(R"({"objects": [{"name": "B", "components": [
        {"type": "MeshDrawer", "fields": {"material": {"color": [1, 0]}}}]}]})");
    // A scene built outside the runtime, so the failed load does not touch the one that is
    // running.
    Scene broken("Broken", -1);
    auto r = loadSceneJson(broken, bad, "scenes/bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("scenes/bad.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("color"), std::string::npos) << r.error();
}

} // namespace
} // namespace sl
