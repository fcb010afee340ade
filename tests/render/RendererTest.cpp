// The renderer against a real GL context: what lands in the read-back frame.
#include <cmath>

#include "GlTestContext.h"
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace sl {
namespace {

using test::GlTest;

const MeshData& box() {
    static const MeshData mesh = primitives::box();
    return mesh;
}
const MeshData& plane() {
    static const MeshData mesh = primitives::plane();
    return mesh;
}

DrawItem item(const MeshData& mesh, glm::vec3 position, glm::vec4 color, glm::vec3 scale = glm::vec3(1.0f)) {
    DrawItem d;
    d.mesh = &mesh;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    d.color = color;
    d.blended = color.a < 0.999f;
    return d;
}

ViewSetup plainView() {
    ViewSetup v; // at the origin looking along +z
    v.clear = ClearMode::Color;
    v.clearColor = {0, 0, 0, 1};
    return v;
}

bool near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

TEST_F(GlTest, RedBoxInFrontOfTheCameraIsRedInTheMiddle) {
    DrawLists lists;
    lists.light.present = true;
    lists.light.direction = {0.2f, -0.3f, 1.0f}; // from behind the camera onto the box's front
    lists.environment.fog = false;
    lists.items.push_back(item(box(), {0, 0, 5}, {1, 0, 0, 1}));
    renderer().beginFrame(size().x, size().y);
    ViewSetup view = plainView();
    view.clear = ClearMode::Sky;
    renderer().drawView(view, lists);

    const glm::ivec3 middle = readPixel(size().x / 2, size().y / 2);
    EXPECT_GT(middle.r, 150) << "middle pixel " << middle.r << "," << middle.g << "," << middle.b;
    EXPECT_LT(middle.g, 30);
    EXPECT_LT(middle.b, 30);
    // The corner shows the sky gradient, not the box.
    const glm::ivec3 corner = pixel(frame_, 2, 2);
    EXPECT_GT(corner.b, 100);
    EXPECT_LT(corner.r, corner.b);
}

// The shaders as a phone compiles them: the same frame from an OpenGL ES 3.0 context.
class EsTest : public GlTest {
protected:
    void SetUp() override { open(true); }
};

TEST_F(EsTest, TheEsShadersDrawTheSameScene) {
    ASSERT_TRUE(window_->isEs());
    DrawLists lists;
    lists.light.present = true;
    lists.light.direction = {0.2f, -0.3f, 1.0f};
    lists.items.push_back(item(plane(), {0, -1, 0}, {1, 1, 1, 1}, glm::vec3(20, 1, 20)));
    lists.items.push_back(item(box(), {0, 0, 5}, {1, 0, 0, 1}));
    std::vector<Decal> decals(1);
    decals[0].position = {2, -0.98f, 4};
    lists.decals.push_back({&decals, 0});
    renderer().beginFrame(size().x, size().y);
    ViewSetup view = plainView();
    view.clear = ClearMode::Sky;
    renderer().drawView(view, lists);
    Quad q;
    q.position = {10, 10};
    q.size = {8, 8};
    q.fillSweepDegrees = 180.0f;
    renderer().drawQuads({q});
    const glm::ivec3 middle = readPixel(size().x / 2, size().y / 2);
    EXPECT_GT(middle.r, 150);
    EXPECT_LT(middle.g, 30);
}

TEST_F(GlTest, MirroredObjectsShowTheirOutside) {
    // A negative scale turns the triangles' winding round; the renderer must still cull the far side, so the
    // lit front face shows, as bright as on the unmirrored box.
    glm::ivec3 seen[2];
    for (int m = 0; m < 2; ++m) {
        DrawLists lists;
        lists.light.present = true;
        lists.light.shadows = false;
        lists.light.direction = {0, 0, 1}; // straight onto the faces the camera sees
        lists.environment.fog = false;
        lists.items.push_back(item(box(), {0, 0, 5}, {1, 1, 1, 1}, m ? glm::vec3(-1, 1, 1) : glm::vec3(1)));
        renderer().beginFrame(size().x, size().y);
        renderer().drawView(plainView(), lists);
        seen[m] = readPixel(size().x / 2, size().y / 2);
    }
    EXPECT_GT(seen[0].r, 200);
    EXPECT_TRUE(near(seen[0], seen[1], 2)) << seen[1].r;
}

TEST_F(GlTest, PlacesObjectsByTheLeftHandedAxes) {
    // x right, y up, z forward: an object to the right appears on the right half, one above in the top half,
    // one behind the camera not at all; a camera turned 90° about y (a right turn) sees what lies at +x.
    struct Case {
        const char* what;
        glm::vec3 position;
        float cameraYaw; // degrees
        int expectX, expectY; // pixel counted from the top-left, where the object must show
    };
    const int w = size().x, h = size().y;
    const Case cases[] = {
        {"right", {2.0f, 0, 6}, 0.0f, w * 3 / 4, h / 2},
        {"left", {-2.0f, 0, 6}, 0.0f, w / 4, h / 2},
        {"above", {0, 1.5f, 6}, 0.0f, w / 2, h / 4},
        {"turned right", {6.0f, 0, 0}, 90.0f, w / 2, h / 2},
    };
    for (const Case& c : cases) {
        DrawLists lists;
        DrawItem d = item(box(), c.position, {0, 1, 0, 1});
        d.unlit = true;
        lists.items.push_back(d);
        ViewSetup view = plainView();
        view.rotation = glm::angleAxis(glm::radians(c.cameraYaw), glm::vec3(0, 1, 0));
        renderer().beginFrame(w, h);
        renderer().drawView(view, lists);
        renderer().readPixels(frame_);
        EXPECT_TRUE(near(pixel(frame_, c.expectX, c.expectY), {0, 255, 0}, 2)) << c.what;
        // The mirrored spot stays dark.
        EXPECT_TRUE(near(pixel(frame_, w - 1 - c.expectX, h - 1 - c.expectY), {0, 0, 0}, 2) || c.cameraYaw != 0.0f)
            << c.what << " (mirror image)";
    }
    // Behind the camera: nothing.
    DrawLists lists;
    DrawItem d = item(box(), {0, 0, -5}, {0, 1, 0, 1});
    d.unlit = true;
    lists.items.push_back(d);
    renderer().beginFrame(w, h);
    renderer().drawView(plainView(), lists);
    EXPECT_TRUE(near(readPixel(w / 2, h / 2), {0, 0, 0}, 2));
    EXPECT_EQ(renderer().stats().drawCalls, 0) << "an object behind the camera is culled";
}

TEST_F(GlTest, BlendsByAlphaOverWhatIsBehind) {
    DrawLists lists;
    DrawItem back = item(box(), {0, 0, 12}, {0, 0, 1, 1}, glm::vec3(8));
    back.unlit = true;
    DrawItem front = item(box(), {0, 0, 4}, {1, 0, 0, 0.5f});
    front.unlit = true;
    lists.items = {front, back}; // order in the list must not matter: blended items draw after opaque ones
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(plainView(), lists);
    glm::ivec3 p = readPixel(size().x / 2, size().y / 2);
    EXPECT_TRUE(near(p, {128, 0, 127}, 3)) << p.r << "," << p.g << "," << p.b;

    // Two blended layers blend back to front whatever their order in the list.
    DrawItem middle = item(box(), {0, 0, 6}, {0, 1, 0, 0.5f});
    middle.unlit = true;
    lists.items = {front, back, middle};
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(plainView(), lists);
    // blue, then green at 0.5 → (0, 128, 128), then red at 0.5 → (128, 64, 64)
    p = readPixel(size().x / 2, size().y / 2);
    EXPECT_TRUE(near(p, {128, 64, 64}, 3)) << p.r << "," << p.g << "," << p.b;
}

TEST_F(GlTest, ThousandDecalsDrawAsOneInstancedBatch) {
    DrawLists lists;
    DrawItem ground = item(plane(), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, glm::vec3(40, 1, 40));
    ground.unlit = true;
    lists.items.push_back(ground);
    std::vector<Decal> decals;
    for (int i = 0; i < 1000; ++i) {
        Decal dc;
        dc.position = {-15.5f + (i % 32), 0.02f, -15.5f + (i / 32)};
        dc.size = {0.5f, 0.5f};
        dc.color = {0, 1, 0, 1};
        dc.forward = {std::sin(i * 0.1f), 0, std::cos(i * 0.1f)};
        decals.push_back(dc);
    }
    lists.decals.push_back({&decals, 0});
    lists.environment.fog = false;
    lists.environment.ambientSky = lists.environment.ambientGround = glm::vec3(1.0f);
    ViewSetup view = plainView();
    view.position = {0, 30, 0};
    view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)); // looking straight down
    view.fovDegrees = 70.0f;
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(view, lists);
    EXPECT_EQ(renderer().stats().drawCalls, 2) << "ground and one instanced call for all decals";
    EXPECT_EQ(renderer().stats().instances, 1001);

    renderer().readPixels(frame_);
    int green = 0, grey = 0;
    for (int y = 0; y < size().y; ++y)
        for (int x = 0; x < size().x; ++x) {
            const glm::ivec3 p = pixel(frame_, x, y);
            green += p.g > 200 && p.r < 60;
            grey += near(p, {128, 128, 128}, 4);
        }
    const int total = size().x * size().y;
    EXPECT_GT(green, total / 10) << "decals cover a good part of the view";
    EXPECT_GT(grey, total / 10) << "the ground shows between them";

    // A faded-out decal draws nothing.
    for (auto& dc : decals)
        dc.color.a = 0.0f;
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(view, lists);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
}

TEST_F(GlTest, ABoxCastsAShadowOnTheGround) {
    DrawLists lists;
    lists.items.push_back(item(plane(), {0, 0, 0}, {1, 1, 1, 1}, glm::vec3(40, 1, 40)));
    lists.items.push_back(item(box(), {0, 2, 0}, {1, 1, 1, 1}, glm::vec3(2)));
    lists.light.present = true;
    lists.light.direction = {0, -1, 0.0001f};
    lists.light.shadowStrength = 1.0f;
    lists.environment.fog = false;
    ViewSetup view = plainView();
    view.position = {0, 12, -12};
    view.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(view, lists);
    EXPECT_GE(renderer().stats().drawCalls, 3) << "shadow pass and main pass";

    // Project the ground under the box, and a ground point well aside, into pixels.
    const glm::mat4 vp = Renderer::projectionMatrix(view, float(size().x) / size().y) * Renderer::viewMatrix(view);
    auto toPixel = [&](glm::vec3 p) {
        glm::vec4 c = vp * glm::vec4(p, 1);
        glm::vec2 n = glm::vec2(c) / c.w;
        return glm::ivec2(int((n.x * 0.5f + 0.5f) * size().x), int((0.5f - n.y * 0.5f) * size().y));
    };
    renderer().readPixels(frame_);
    // Under the box but in front of it as the camera sees it (z = −1.5 is hidden from nothing: the camera is at
    // z = −12 looking down at 45°, so the ground at z −1.5 … −1 is seen just before the box's front face).
    const glm::ivec2 shadowed = toPixel({0, 0, -0.8f});
    const glm::ivec2 lit = toPixel({6, 0, -0.8f});
    const glm::ivec3 s = pixel(frame_, shadowed.x, shadowed.y), l = pixel(frame_, lit.x, lit.y);
    EXPECT_LT(s.r + 60, l.r) << "shadowed " << s.r << " vs lit " << l.r;
}

TEST_F(GlTest, ScreenQuadsTurnAboutTheirPivot) {
    const int w = size().x, h = size().y;
    // A needle 40 px long and 6 px thick, pivot at the middle of its left edge, turned 90° counter-clockwise:
    // it must point up from the centre (origin bottom-left), not right.
    Quad needle;
    needle.position = {w / 2.0f, h / 2.0f};
    needle.size = {40, 6};
    needle.pivot = {0.0f, 0.5f};
    needle.angleDegrees = 90.0f;
    needle.color = {1, 1, 0, 1};
    renderer().beginFrame(w, h);
    renderer().drawQuads({needle});
    renderer().readPixels(frame_);
    // Top-left counting: "up" from the centre is a smaller row number.
    EXPECT_TRUE(near(pixel(frame_, w / 2, h / 2 - 30), {255, 255, 0}, 2));
    EXPECT_TRUE(near(pixel(frame_, w / 2 + 30, h / 2), {0, 0, 0}, 2));
    EXPECT_TRUE(near(pixel(frame_, w / 2, h / 2 + 10), {0, 0, 0}, 2));
}

TEST_F(GlTest, ScreenQuadsUseTheirTexturesAndShareDrawCalls) {
    const int w = size().x, h = size().y;
    TextureStore& store = TextureStore::instance();
    // Ten textures of one colour each, and a coverage (one-channel) texture that reads as white with alpha.
    std::vector<TextureId> ids;
    for (int i = 0; i < 10; ++i) {
        const TextureId id = store.create(1, 1, 4, "test colour " + std::to_string(i));
        const uint8_t px[4] = {uint8_t(20 * i), 100, 200, 255};
        store.write(id, 0, 0, 1, 1, px);
        ids.push_back(id);
    }
    const TextureId coverage = store.create(1, 1, 1, "test coverage");
    const uint8_t half = 128;
    store.write(coverage, 0, 0, 1, 1, &half);

    std::vector<Quad> quads;
    for (int i = 0; i < 10; ++i) {
        Quad q;
        q.position = {8.0f + 12.0f * i, 20.0f};
        q.size = {10, 10};
        q.texture = ids[i];
        quads.push_back(q);
    }
    Quad c;
    c.position = {w / 2.0f, h - 20.0f};
    c.size = {20, 20};
    c.texture = coverage;
    c.color = {1, 0, 0, 1};
    quads.push_back(c);
    renderer().beginFrame(w, h);
    renderer().drawQuads(quads);
    EXPECT_EQ(renderer().stats().drawCalls, 11) << "one call per run of quads with the same texture";
    renderer().readPixels(frame_);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(near(pixel(frame_, 8 + 12 * i, h - 20), {20 * i, 100, 200}, 2)) << "quad " << i << ": " << pixel(frame_, 8 + 12 * i, h - 20).r << "," << pixel(frame_, 8 + 12 * i, h - 20).g << "," << pixel(frame_, 8 + 12 * i, h - 20).b;
    EXPECT_TRUE(near(pixel(frame_, w / 2, 20), {128, 0, 0}, 2)) << "coverage 0.5 of red over black";
    // Quads in a row with one texture (a panel's pieces, a line of text) share one call.
    for (Quad& q : quads)
        q.texture = ids[3];
    renderer().beginFrame(w, h);
    renderer().drawQuads(quads);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    for (TextureId id : ids)
        store.release(id);
    store.release(coverage);
}

} // namespace
} // namespace sl

namespace sl {
namespace {

TEST_F(GlTest, ARenderScaleDrawsTheSceneSmallerAndTheScreenLayerAtFullResolution) {
    const int w = size().x, h = size().y;
    DrawLists lists;
    lists.environment.fog = false;
    DrawItem red = item(box(), {0, 0, 5}, {1, 0, 0, 1});
    red.unlit = true;
    lists.items.push_back(red);
    Quad line; // one pixel wide, on an odd column: a scaled-up layer would smear it over its neighbours
    line.position = {static_cast<float>(w / 4 * 2 + 1) + 0.5f, h / 2.0f};
    line.size = {1, 20};
    line.color = {0, 1, 0, 1};
    renderer().setRenderScale(0.5f);
    renderer().beginFrame(w, h);
    EXPECT_EQ(renderer().sceneSize(), glm::ivec2(w / 2, h / 2));
    renderer().drawView(plainView(), lists);
    renderer().endViews();
    renderer().drawQuads({line});
    renderer().readPixels(frame_);
    renderer().setRenderScale(1.0f);

    // The box is in the middle of the full frame, scaled up from the small target.
    EXPECT_TRUE(near(pixel(frame_, w / 2 - 8, h / 2), {255, 0, 0}, 8));
    EXPECT_TRUE(near(pixel(frame_, 2, 2), {0, 0, 0}, 2));
    // The line is sharp: its column is green, the next ones are the scene's.
    const int x = w / 4 * 2 + 1, y = h - 1 - h / 2; // rows counted from the top
    EXPECT_TRUE(near(pixel(frame_, x, y), {0, 255, 0}, 2));
    EXPECT_TRUE(near(pixel(frame_, x + 2, y), {255, 0, 0}, 8));
    EXPECT_EQ(renderer().renderScale(), 1.0f);
    renderer().setRenderScale(0.01f);
    EXPECT_EQ(renderer().renderScale(), 0.25f); // clamped
    renderer().setRenderScale(1.0f);
}

// The frame's clears are folded into the first drawing: whatever a frame's views cover, nothing of the last
// frame shows through.
TEST_F(GlTest, EveryFrameStartsBlackWhateverItsViewsCover) {
    const int w = size().x, h = size().y;
    DrawLists lists;
    lists.environment.fog = false;
    DrawItem red = item(box(), {0, 0, 5}, {1, 0, 0, 1});
    red.unlit = true;
    lists.items.push_back(red);
    auto whiteFrame = [&] {
        renderer().beginFrame(w, h);
        ViewSetup white = plainView();
        white.clearColor = {1, 1, 1, 1};
        renderer().drawView(white, lists);
    };
    struct Case {
        const char* name;
        float scale;
        ClearMode clear;
        float viewWidth; // of the frame, from the left; 0: no view
        bool quad;
    };
    const Case cases[] = {
        {"a depth-only view over the left half", 1.0f, ClearMode::DepthOnly, 0.5f, false},
        {"a view that clears nothing, over the left half", 1.0f, ClearMode::Nothing, 0.5f, false},
        {"a depth-only view over all of it", 1.0f, ClearMode::DepthOnly, 1.0f, false},
        {"screen quads only", 1.0f, ClearMode::Sky, 0.0f, true},
        {"nothing drawn", 1.0f, ClearMode::Sky, 0.0f, false},
        {"a scaled scene without views", 0.5f, ClearMode::Sky, 0.0f, true},
        {"a scaled depth-only view over the left half", 0.5f, ClearMode::DepthOnly, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whiteFrame();
        renderer().readPixels(frame_);
        ASSERT_TRUE(near(pixel(frame_, w - 3, 2), {255, 255, 255}, 2));
        renderer().setRenderScale(c.scale);
        renderer().beginFrame(w, h);
        if (c.viewWidth > 0.0f) {
            ViewSetup view = plainView();
            view.clear = c.clear;
            view.viewport = {0, 0, c.viewWidth, 1};
            renderer().drawView(view, lists);
        }
        renderer().endViews();
        if (c.quad) {
            Quad q;
            q.position = {w / 2.0f, h / 2.0f};
            q.size = {10, 10};
            q.color = {0, 1, 0, 1};
            renderer().drawQuads({q});
        }
        renderer().readPixels(frame_);
        renderer().setRenderScale(1.0f);
        EXPECT_TRUE(near(pixel(frame_, w - 3, 2), {0, 0, 0}, 2)) << "right top corner";
        EXPECT_TRUE(near(pixel(frame_, 2, h - 3), {0, 0, 0}, 2)) << "left bottom corner";
        if (c.viewWidth > 0.0f) { // the box, squeezed into the view's middle
            EXPECT_TRUE(near(pixel(frame_, static_cast<int>(w * c.viewWidth / 2), h / 2), {255, 0, 0}, 8));
        }
        if (c.quad) {
            EXPECT_TRUE(near(pixel(frame_, w / 2, h / 2), {0, 255, 0}, 2));
        }
    }
}

// A box whose left half follows bone 0 and right half bone 1: moving bone 1 to the right stretches it.
TEST_F(GlTest, SkinnedMeshFollowsItsBonePalette) {
    MeshData mesh = primitives::box();
    for (const glm::vec3& p : mesh.positions) {
        mesh.joints.push_back(glm::u16vec4(p.x < 0.0f ? 0 : 1, 0, 0, 0));
        mesh.weights.push_back(glm::vec4(1, 0, 0, 0));
    }
    mesh.inverseBind.assign(2, glm::mat4(1.0f));
    mesh.finish();
    const glm::mat4 palette[2] = {glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                  glm::translate(glm::mat4(1.0f), {1.5f, 0, 5})};
    DrawLists lists;
    lists.environment.fog = false;
    lists.light.present = true;
    lists.light.direction = {0.2f, -0.3f, 1.0f};
    SkinnedDrawItem s;
    s.mesh = &mesh;
    s.palette = palette;
    s.boneCount = 2;
    s.color = {1, 0, 0, 1};
    lists.skinned.push_back(s);
    renderer().beginFrame(size().x, size().y);
    renderer().drawView(plainView(), lists);
    renderer().readPixels(frame_);
    const int w = size().x, h = size().y;
    // A plain 1 m box at 5 m covers the middle; the stretched one reaches 2 m to the right of it.
    const glm::ivec3 middle = pixel(frame_, w / 2, h / 2), right = pixel(frame_, w / 2 + w / 6, h / 2),
                     farRight = pixel(frame_, w - 3, h / 2);
    EXPECT_GT(middle.r, 100);
    EXPECT_GT(right.r, 100) << "the right half followed its bone";
    EXPECT_LT(farRight.r, 20);
    EXPECT_GE(renderer().stats().drawCalls, 1);
}

} // namespace
} // namespace sl

namespace sl {
namespace {

// A frame as a menu or a level draws it: a 3D view with instances and decals, screen quads in runs of several
// textures, a radial fill, a text-like triangle list. What it costs the driver must stay flat from frame to frame:
// re-specifying a buffer's storage per draw, or uploading an unchanged picture, makes a software rasteriser that
// runs behind the application keep every old copy alive, and resident memory climbs by megabytes per frame.
TEST_F(GlTest, FramesOfTexturedUiAndSceneAllocateNothingOnceWarm) {
    const int w = size().x, h = size().y;
    TextureStore& store = TextureStore::instance();
    std::vector<TextureId> ids;
    for (int i = 0; i < 4; ++i) {
        const TextureId id = store.create(8, 8, i == 3 ? 1 : 4, "test picture " + std::to_string(i));
        const std::vector<uint8_t> px(8 * 8 * (i == 3 ? 1 : 4), uint8_t(60 * i + 30));
        store.write(id, 0, 0, 8, 8, px.data());
        ids.push_back(id);
    }
    std::vector<Quad> quads;
    for (int i = 0; i < 60; ++i) {
        Quad q;
        q.position = {4.0f + 3.0f * i, 10.0f + (i % 7)};
        q.size = {6, 6};
        q.texture = ids[static_cast<size_t>(i / 3) % ids.size()]; // runs of three quads per texture
        if (i % 10 == 9)
            q.fillSweepDegrees = 200.0f;
        quads.push_back(q);
    }
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < 40; ++i) {
        const float x = 4.0f * i;
        for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(3, 0), glm::vec2(3, 5), glm::vec2(0, 5)})
            vertices.push_back({glm::vec2(x, 40.0f) + c, c / 5.0f, 0xffffffffu});
        indices.insert(indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
    }
    DrawLists lists;
    lists.environment.fog = false;
    for (int i = 0; i < 20; ++i)
        lists.items.push_back(item(box(), {-4.0f + 0.4f * i, 0, 8}, {1, 0.5f, 0, 1}, glm::vec3(0.3f)));
    std::vector<Decal> decals(30);
    for (size_t i = 0; i < decals.size(); ++i)
        decals[i].position = {-3.0f + 0.2f * static_cast<float>(i), -1.0f, 6};
    lists.decals.push_back({&decals, 0});
    const ViewSetup view = plainView();

    struct Cost {
        int storages, uploads;
        long long bytes;
    };
    auto frame = [&](const std::vector<Quad>& q) {
        renderer().beginFrame(w, h);
        renderer().drawView(view, lists);
        renderer().endViews();
        renderer().drawQuads(q);
        renderer().drawTriangles2D(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size()), ids[3], true, {});
        renderer().drawQuads(q); // a second layer through the same buffers, as the presenter draws two
        const RenderStats& s = renderer().stats();
        return Cost{s.bufferStorages, s.textureUploads, s.bytesStreamed};
    };

    const Cost first = frame(quads);
    EXPECT_GT(first.storages, 0) << "the first frame sizes the per-frame buffers";
    EXPECT_EQ(first.uploads, 4) << "each picture is uploaded once, on first use";
    EXPECT_GT(first.bytes, 0);
    for (int f = 0; f < 30; ++f) {
        const Cost c = frame(quads);
        ASSERT_EQ(c.storages, 0) << "frame " << f << " re-specified a buffer's storage";
        ASSERT_EQ(c.uploads, 0) << "frame " << f << " uploaded an unchanged picture";
        ASSERT_EQ(c.bytes, first.bytes) << "frame " << f << " streamed a different amount for the same frame";
    }

    // A picture that changes is uploaded once, in the frame after the change only.
    const uint8_t px[4] = {255, 0, 0, 255};
    store.write(ids[1], 0, 0, 1, 1, px);
    EXPECT_EQ(frame(quads).uploads, 1);
    EXPECT_EQ(frame(quads).uploads, 0);

    // Ten times the quads grows the buffers a few times (doubling), then the frames are flat again.
    std::vector<Quad> many;
    for (int r = 0; r < 10; ++r)
        many.insert(many.end(), quads.begin(), quads.end());
    const Cost bigger = frame(many);
    EXPECT_GE(bigger.storages, 1);
    EXPECT_LE(bigger.storages, 2) << "the screen buffers grow at once to the size they need";
    EXPECT_EQ(frame(many).storages, 0);
    EXPECT_EQ(frame(quads).storages, 0) << "a smaller frame fits in what is there";

    renderer().readPixels(frame_);
    EXPECT_FALSE(near(pixel(frame_, 5, h - 12), {0, 0, 0}, 10)) << "the quads are still drawn";
    for (TextureId id : ids)
        store.release(id);
}

// The window loop throttles after each swap: the driver may run behind the application by two frames, never
// more, however slow its rasteriser is. An offscreen surface's swap neither blocks nor waits, and without this a
// software rasteriser with threads queued frame after frame, holding each queued frame's data (megabytes per
// frame of a textured menu) until it got to it.
TEST_F(GlTest, ThrottledFramesNeverQueueMoreThanTwoBehind) {
    const int w = size().x, h = size().y;
    std::vector<Quad> layers(40); // forty full-screen blended layers: slow to rasterise, quick to record
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i].position = {w / 2.0f, h / 2.0f};
        layers[i].size = {static_cast<float>(w), static_cast<float>(h)};
        layers[i].color = {0.1f * static_cast<float>(i % 10), 0.5f, 0.2f, 0.3f};
    }
    for (int f = 0; f < 40; ++f) {
        renderer().beginFrame(w, h);
        renderer().drawQuads(layers);
        renderer().throttle();
        ASSERT_LE(renderer().framesInFlight(), Renderer::kFramesInFlight) << "frame " << f;
    }
    renderer().finish();
    EXPECT_EQ(renderer().framesInFlight(), 0);
}

} // namespace
} // namespace sl
