// The widgets in a running scene: the screen-point mapping, canvas scaling, the quads images and texts emit.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/ButtonScaleAnimation.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiResources.h"

namespace sl::test {
namespace {

// Compares the axes one by one, so a failure names the axis that is off. The tolerance is in the
// units of the values passed.
void expectVec(glm::vec2 a, glm::vec2 e, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, e.x, tol) << what;
    EXPECT_NEAR(a.y, e.y, tol) << what;
}

using ScreenMapping = UiFixture;

TEST_F(ScreenMapping, StickBackgroundWithItsPivotAtTheBottomRight) {
    // The two-wheeler's right stick: a 300 x 200 background in the bottom-right corner of the screen.
    SceneObject& bg = rect("bgImgJoyRight", nullptr, {{1, 0}, {1, 0}, {1, 0}, {300, 200}, {-40, 30}});
    frame();
    auto& rt = *bg.findComponent<AnchoredRect>();
    const glm::vec2 corner{1280.0f - 40.0f, 30.0f}; // the pivot on screen
    // Local points are measured from the pivot. With the pivot at the bottom right, the inside of
    // the rectangle runs from -300 to 0 in x and from 0 to 200 in y.
    struct Case {
        glm::vec2 screen, local;
    };
    const Case cases[] = {
        {corner, {0, 0}},                         // bottom-right corner: the pivot
        {corner + glm::vec2(-300, 0), {-300, 0}}, // bottom-left
        {corner + glm::vec2(-300, 200), {-300, 200}},
        {corner + glm::vec2(-150, 100), {-150, 100}}, // the middle
        {corner + glm::vec2(-500, 400), {-500, 400}}, // outside still maps
    };
    for (const Case& c : cases) {
        // A value no case expects, so a mapping that reports success without writing its output is
        // caught.
        glm::vec2 local{123.0f};
        ASSERT_TRUE(screenPointToLocal(rt, c.screen, local));
        expectVec(local, c.local, "screen point");
    }
    // The controls' deflection (2x/w + 1, 2y/h - 1) spans -1 ... 1 over the background.
    glm::vec2 l;
    // At local (-300, 0): 2 * -300 / 300 + 1 = -1 and 2 * 0 / 200 - 1 = -1.
    ASSERT_TRUE(screenPointToLocal(rt, corner + glm::vec2(-300, 0), l));
    expectVec({2 * l.x / 300 + 1, 2 * l.y / 200 - 1}, {-1, -1}, "deflection at bottom-left");
    // At local (0, 200): 0 + 1 = 1 and 2 * 200 / 200 - 1 = 1.
    ASSERT_TRUE(screenPointToLocal(rt, corner + glm::vec2(0, 200), l));
    expectVec({2 * l.x / 300 + 1, 2 * l.y / 200 - 1}, {1, 1}, "deflection at top-right");
}

TEST_F(ScreenMapping, PivotsAnchorsScaleAndTurn) {
    // A 2560 x 1440 screen doubles the 1280 x 720 reference: local units are half the pixels.
    runtime_.input().setScreenSize(2560, 1440);
    SceneObject& centred =
        rect("centred", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
    // Anchored along the whole top edge: width 1280 + 0, height 60, pivot in the middle of the
    // screen's top edge.
    SceneObject& topBar = rect("topBar", nullptr, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}});
    SceneObject& turned = rect("turned", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}});
    turned.transform().setLocalEulerAngles({0, 0, 90}); // counter-clockwise on screen
    // The mapping works from the last layout, so the new screen size and the turn count only after
    // a frame.
    frame();
    glm::vec2 l;
    // 200 and 100 pixels from the centre, at two pixels per unit, give (100, 50).
    ASSERT_TRUE(screenPointToLocal(*centred.findComponent<AnchoredRect>(), {1280 + 200, 720 + 100}, l));
    expectVec(l, {100, 50}, "centred: pixels halve into rect units");
    // The point is 1280 pixels left of the pivot and 120 below it, hence (-640, -60).
    ASSERT_TRUE(screenPointToLocal(*topBar.findComponent<AnchoredRect>(), {0, 1440 - 120}, l));
    expectVec(l, {-640, -60}, "top bar: pivot at its top middle");
    expectVec(topBar.findComponent<AnchoredRect>()->size(), {1280, 60}, "stretched to the canvas width");
    // Turned 90 degrees about its bottom-left pivot at (200, 200) px: local +x points up the screen.
    ASSERT_TRUE(screenPointToLocal(*turned.findComponent<AnchoredRect>(), {200, 200 + 2 * 50}, l));
    // The point is 100 pixels straight above the pivot, which is 50 units along the turned x axis.
    expectVec(l, {50, 0}, "turned");

    // No layout yet, or squashed to nothing: no mapping, and the output is left alone.
    SceneObject& fresh = rect("fresh", nullptr, {});
    // Marks the output; it is checked once after both failing calls, so neither may write to it.
    l = {7, 7};
    EXPECT_FALSE(screenPointToLocal(*fresh.findComponent<AnchoredRect>(), {0, 0}, l));
    // A zero scale in x puts all points of the rectangle on one line, so there is no way back from
    // the screen. The frame brings the scale into the layout.
    centred.transform().setLocalScale({0, 1, 1});
    frame();
    EXPECT_FALSE(screenPointToLocal(*centred.findComponent<AnchoredRect>(), {0, 0}, l));
    expectVec(l, {7, 7}, "untouched");
}

TEST_F(ScreenMapping, CornersOnScreenBeforeTheFirstFrame) {
    // The steering wheel finds its centre when it starts, before any frame has laid the canvas out.
    SceneObject& wheel = rect("wheel", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {250, 220}});
    glm::vec2 c[4];
    // Unlike screenPointToLocal, this needs no earlier frame. Index 0 is the bottom-left corner
    // and index 2 the opposite one.
    wheel.findComponent<AnchoredRect>()->screenCorners(c);
    expectVec(c[0], {150, 120}, "bottom-left");
    expectVec(c[2], {350, 320}, "top-right");
    // Half the diagonal from either corner: 150 + 100 = 250 and 320 - 100 = 220.
    expectVec({c[0].x + (c[2].x - c[0].x) / 2, c[2].y - (c[2].y - c[0].y) / 2}, {250, 220}, "centre");
}

using UiQuads = UiFixture;

TEST_F(UiQuads, CanvasScalesChildrenWithTheScreen) {
    canvas_->matchWidthOrHeight = 1.0f; // follow the height
    SceneObject& corner = rect("corner", nullptr, {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}});
    corner.addComponent<Image>();
    std::vector<Quad> quads;
    // The second screen has another shape than the reference, so following the height (1.5) and
    // following the width (1.875) give different sizes. With the first and third alone the two
    // could not be told apart.
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(640, 360)}) {
        runtime_.input().setScreenSize(screen.x, screen.y);
        quads.clear();
        // No frame is run in this test; collecting the quads brings the layout up to date for the
        // given size.
        collectUiQuads(runtime_, screen.x, screen.y, quads);
        ASSERT_EQ(quads.size(), 1u);
        const float s = screen.y / 720.0f;
        // At 2400 x 1080 the factor is 1.5 and the image measures 150 x 75 pixels.
        expectVec(quads[0].size, {100 * s, 50 * s}, "size scales with the height");
        // The top-right corner of the image sits 10 units in from the screen's corner.
        expectVec(quads[0].position + 0.5f * quads[0].size, glm::vec2(screen) - glm::vec2(10 * s), "corner");
    }
    // Constant pixel size ignores the screen.
    canvas_->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // With a factor of 1, units are pixels even on the larger screen.
    canvas_->scaleFactor = 1.0f;
    quads.clear();
    collectUiQuads(runtime_, 2400, 1080, quads);
    ASSERT_EQ(quads.size(), 1u);
    expectVec(quads[0].size, {100, 50}, "constant pixel size");
}

TEST_F(UiQuads, FillAmountCutsTheImageInTheQuad) {
    SceneObject& bar = rect("FillBar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {400, 40}, {100, 100}});
    Image& img = bar.addComponent<Image>();
    img.color = {0.2f, 0.8f, 0.2f, 1.0f};
    // One fill setting and what it should draw. uv holds the lower u and v, then the upper ones;
    // the fields after drawn are not looked at when nothing is drawn.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        bool drawn;
        glm::vec2 min, max; // screen pixels of the drawn part
        glm::vec4 uv;
        float sweep;
    };
    // Origin 1 fills from the far side: 0.3 of 400 is 120, so the bar runs from 380 to 500 and its
    // u starts at 0.7. Vertically 0.25 of 40 is 10 pixels. A radial fill keeps the whole rectangle
    // and cuts by angle instead: half of 360 degrees, with a negative sign. The radial row has to
    // stay last, because the check after the loop reads its quad.
    const Case cases[] = {
        {FillMethod::None, 0, 0.3f, true, {100, 100}, {500, 140}, {0, 0, 1, 1}, 360},
        {FillMethod::Horizontal, 0, 0.3f, true, {100, 100}, {220, 140}, {0, 0, 0.3f, 1}, 360},
        {FillMethod::Horizontal, 1, 0.3f, true, {380, 100}, {500, 140}, {0.7f, 0, 1, 1}, 360},
        {FillMethod::Horizontal, 0, 1.7f, true, {100, 100}, {500, 140}, {0, 0, 1, 1}, 360}, // held to 1
        {FillMethod::Horizontal, 0, 0.0f, false, {}, {}, {}, 0},
        {FillMethod::Horizontal, 0, -0.5f, false, {}, {}, {}, 0},
        {FillMethod::Vertical, 0, 0.25f, true, {100, 100}, {500, 110}, {0, 0, 1, 0.25f}, 360},
        {FillMethod::Vertical, 1, 0.25f, true, {100, 130}, {500, 140}, {0, 0.75f, 1, 1}, 360},
        {FillMethod::Radial, 0, 0.5f, true, {100, 100}, {500, 140}, {0, 0, 1, 1}, -180},
    };
    std::vector<Quad> quads;
    for (const Case& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        quads.clear();
        collectUiQuads(runtime_, 1280, 720, quads);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // An amount of zero or below gives no quad at all rather than an empty one.
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << what;
        if (!c.drawn)
            continue;
        const Quad& q = quads[0];
        // A quad's position is where its pivot lies, so the corners are worked out from the pivot
        // and hold for whatever pivot the quad uses.
        expectVec(q.position - q.pivot * q.size, c.min, what + " min", 1e-2f);
        expectVec(q.position + (glm::vec2(1) - q.pivot) * q.size, c.max, what + " max", 1e-2f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(q.uv[k], c.uv[k], 1e-4f) << what << " uv " << k;
        EXPECT_NEAR(q.fillSweepDegrees, c.sweep, 1e-3f) << what;
        EXPECT_EQ(q.color, img.color) << what;
    }
    // The list still holds the quad of the table's last row.
    EXPECT_NEAR(quads[0].fillStartDegrees, -90.0f, 1e-3f) << "radial fill from the bottom";
    // Fully transparent: nothing to draw.
    img.color.a = 0.0f;
    // Alpha is 0 while the fill is still half, so the missing quad is due to the colour alone.
    quads.clear();
    collectUiQuads(runtime_, 1280, 720, quads);
    EXPECT_TRUE(quads.empty());
}

// A rounded panel drawn in nine parts: corners keep their size (border / pixels per unit) at any rectangle
// size, edges and middle stretch, u and v split at border / picture size; a rectangle smaller than its two
// borders shrinks them evenly; a horizontal fill cuts the slices instead of squashing the end caps.
TEST_F(UiQuads, SlicedPictureKeepsItsCorners) {
    // The name given here is the one setPicture() uses below. The store is shared by the whole
    // program, so the texture is released at the end of the test.
    const TextureId tex = TextureStore::instance().create(128, 128, 4, "ui-test-sliced");
    SceneObject& panel = rect("Panel", nullptr, {{0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100}});
    Image& img = panel.addComponent<Image>();
    img.setPicture("ui-test-sliced");
    img.sliceBorder = {48, 48, 48, 48};
    img.slicePixelsPerUnit = 2.0f; // 24-unit corners
    // Returns the lower-left and upper-right corners on screen.
    auto bounds = [](const Quad& q) {
        const glm::vec2 lo = q.position - q.pivot * q.size;
        return std::pair{lo, lo + q.size};
    };
    std::vector<Quad> quads;
    collectUiQuads(runtime_, 1280, 720, quads);
    // Three columns by three rows, counted from the bottom-left along each row: 0 is the first
    // corner, 4 the middle, 8 the top-right corner.
    ASSERT_EQ(quads.size(), 9u);
    auto [lo0, hi0] = bounds(quads[0]); // bottom-left corner
    expectVec(lo0, {100, 100}, "corner at the rectangle's corner");
    expectVec(hi0 - lo0, {24, 24}, "corner unstretched");
    // The right edge of the corner in the picture is 48 of 128 pixels, 0.375. slicePixelsPerUnit
    // changes the drawn size but not this share.
    EXPECT_NEAR(quads[0].uv.z, 48.0f / 128.0f, 1e-5f);
    auto [lo4, hi4] = bounds(quads[4]); // middle
    // Both 24-unit borders come off each side: 352 x 152.
    expectVec(hi4 - lo4, {400 - 48, 200 - 48}, "middle stretches");
    auto [lo8, hi8] = bounds(quads[8]); // top-right corner
    expectVec(hi8, {500, 300}, "last corner at the far corner");

    panel.findComponent<AnchoredRect>()->sizeOffset = {30, 200}; // narrower than two borders
    quads.clear();
    collectUiQuads(runtime_, 1280, 720, quads);
    // The borders take up the full width of 30, leaving two columns of three rows.
    ASSERT_EQ(quads.size(), 6u) << "the squeezed middle column is dropped";
    auto [slo, shi] = bounds(quads[0]);
    // The two borders want 48 units and get 30, a factor of 0.625, so 24 becomes 15. The height
    // shrinks with it although 200 would have room, which keeps the corner's shape.
    expectVec(shi - slo, {15, 15}, "borders shrink by the same factor");

    panel.findComponent<AnchoredRect>()->sizeOffset = {400, 200};
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.5f;
    quads.clear();
    collectUiQuads(runtime_, 1280, 720, quads);
    // Finds the right end of all slices together, since the fill cuts across several quads.
    float right = 0.0f;
    for (const Quad& q : quads)
        right = std::max(right, bounds(q).second.x);
    // 100 + 0.5 * 400.
    EXPECT_NEAR(right, 300.0f, 1e-3f) << "half filled";
    // The left column ends at 124 and the middle is cut at 300, while the right column would start
    // only at 476.
    EXPECT_EQ(quads.size(), 6u) << "left column and cut middle; the right column is not reached";
    TextureStore::instance().release(tex);
}

TEST_F(UiQuads, DrawOrderPicturesAndHiddenObjects) {
    // Anchored to all four sides with no extra size, so it fills the canvas.
    SceneObject& back = rect("back", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    back.addComponent<Image>().color = {0, 0, 1, 1};
    SceneObject& front = rect("front", &back, {});
    Image& frontImage = front.addComponent<Image>();
    frontImage.color = {1, 0, 0, 1};
    const TextureId tex = TextureStore::instance().create(4, 4, 4, "My/Textrues/ui-test-picture");
    {
        LogCapture log;
        frontImage.setPicture("My/Textrues/no-such-picture");
        std::vector<Quad> quads;
        // Collected twice on purpose: the second pass would repeat the message if it were not
        // remembered. The list is not cleared in between.
        collectUiQuads(runtime_, 1280, 720, quads);
        collectUiQuads(runtime_, 1280, 720, quads);
        int said = 0;
        for (const auto& l : log.lines())
            said += l.text.find("no-such-picture") != std::string::npos;
        EXPECT_EQ(said, 1) << "a missing picture is said once";
        // Two passes of two quads each, because collecting appends. That is also why the other
        // tests clear their list before drawing again.
        ASSERT_EQ(quads.size(), 4u);
        // Index 1 is the front image of the first pass; texture 0 stands for no picture.
        EXPECT_EQ(quads[1].texture, 0u) << "and drawn in its plain colour";
    }
    frontImage.setPicture("My/Textrues/ui-test-picture");
    std::vector<Quad> quads;
    collectUiQuads(runtime_, 1280, 720, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 1, 1)) << "parent first (behind)";
    EXPECT_EQ(quads[1].texture, tex);

    front.setActive(false);
    quads.clear();
    collectUiQuads(runtime_, 1280, 720, quads);
    EXPECT_EQ(quads.size(), 1u) << "an inactive object draws nothing";
    // The back image is still active here, so only the canvas can be the reason for the empty
    // list.
    canvas_->setEnabled(false);
    quads.clear();
    collectUiQuads(runtime_, 1280, 720, quads);
    EXPECT_TRUE(quads.empty()) << "nor does a disabled canvas";
    TextureStore::instance().release(tex);
}

TEST_F(UiQuads, TextGlyphsSitInTheRectangle) {
    // The font comes from the machine running the test, so without one the test is skipped, not
    // failed.
    if (!FontLibrary::instance().ready())
        GTEST_SKIP() << "the UI font is not installed";
    runtime_.input().setScreenSize(2560, 1440); // canvas scale 2: glyphs rasterised at twice the font size
    // In pixels, at scale 2, the box runs from 100 to 700 in x and from 100 to 300 in y; these are
    // the limits checked for each glyph.
    SceneObject& label = rect("levelText", nullptr, {{0, 0}, {0, 0}, {0, 0}, {300, 100}, {50, 50}});
    Text& t = label.addComponent<Text>();
    t.text = "关卡12 Level 12";
    t.fontSize = 24;
    t.alignment = TextAnchor::MiddleCenter;
    std::vector<Quad> quads;
    collectUiQuads(runtime_, 2560, 1440, quads);
    // The text has eleven characters besides its spaces. Only a lower limit is asked for, so it
    // does not matter whether a space gives a quad.
    ASSERT_GE(quads.size(), 10u);
    const TextureId atlas = FontLibrary::instance().atlas().texture();
    for (const Quad& q : quads) {
        EXPECT_EQ(q.texture, atlas);
        const glm::vec2 lo = q.position - q.pivot * q.size, hi = lo + q.size;
        EXPECT_GE(lo.x, 100.0f);
        EXPECT_LE(hi.x, 700.0f);
        EXPECT_GE(lo.y, 100.0f);
        EXPECT_LE(hi.y, 300.0f);
    }
    // layout() takes the canvas scale and answers in screen pixels, whereas metrics(24) is for the
    // unscaled size. One pixel of slack covers rounding.
    EXPECT_NEAR(t.layout(2.0f).lineHeight, 2.0f * FontLibrary::instance().metrics(24).lineHeight, 1.0f);
    // Narrow the box: the same text wraps onto more lines.
    const size_t oneLine = t.layout(2.0f).lines.size();
    // 80 units are 160 pixels, too narrow for the line that fitted into 600.
    label.findComponent<AnchoredRect>()->sizeOffset.x = 80;
    quads.clear();
    collectUiQuads(runtime_, 2560, 1440, quads);
    EXPECT_GT(t.layout(2.0f).lines.size(), oneLine);
}

TEST_F(UiQuads, TextLargerThanTheRasteriserStillDrawsAtItsSize) {
    if (!FontLibrary::instance().ready())
        GTEST_SKIP() << "the UI font is not installed";
    runtime_.input().setScreenSize(2560, 1440); // canvas scale 2
    SceneObject& title =
        rect("title", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 600}, {0, 0}});
    Text& t = title.addComponent<Text>();
    t.text = "中中";
    // Both sizes have to stay on one line, or the widths could not be compared.
    t.wrap = false;
    // Measures from the left edge of the first glyph to the right edge of the last, taking the
    // quad's position as its middle. lo and hi start far outside the screen so that the first quad
    // replaces both.
    auto inkWidth = [&](int fontSize) {
        t.fontSize = fontSize;
        std::vector<Quad> quads;
        collectUiQuads(runtime_, 2560, 1440, quads);
        EXPECT_EQ(quads.size(), 2u);
        float lo = 1e9f, hi = -1e9f;
        for (const Quad& q : quads) {
            lo = std::min(lo, q.position.x - 0.5f * q.size.x);
            hi = std::max(hi, q.position.x + 0.5f * q.size.x);
        }
        return hi - lo;
    };
    const float at100 = inkWidth(100); // 200 px on screen: rasterised as it is
    const float at200 = inkWidth(200); // 400 px: past the rasteriser's largest size, scaled up
    // A ratio needs no knowledge of the font's own widths. The slack allows for glyph sizes
    // rounded to pixels.
    EXPECT_NEAR(at200 / at100, 2.0f, 0.05f);
}

TEST_F(UiQuads, ButtonScalePulseFromTheResourcePath) {
    // An unknown path gives null and no default animation.
    EXPECT_EQ(findUiAnimation("My/Animations/Controller/NoSuch"), nullptr);
    const UiAnimationResource* res = findUiAnimation("My/Animations/Controller/ButtonScale");
    ASSERT_NE(res, nullptr);
    SceneObject& button =
        rect("pulsing", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
    button.addComponent<Image>();
    Component& anim = res->attach(button);
    // Attaching again returns the component already there; a second one would drive the same scale
    // twice.
    EXPECT_EQ(&res->attach(button), &anim) << "attached once";
    // Stops scaled time, so a pulse that followed it would never leave 1.
    runtime_.time().timeScale = 0.0f; // pulses on real time, also while paused
    float largest = 0.0f;
    std::vector<Quad> quads;
    // Sixty frames of 1/60 second cover one full pulse.
    for (int i = 0; i < 60; ++i) {
        frame();
        quads.clear();
        collectUiQuads(runtime_, 1280, 720, quads);
        ASSERT_EQ(quads.size(), 1u);
        // The peak may fall between two frames, so the largest size seen is compared with some
        // slack below.
        largest = std::max(largest, quads[0].size.x);
        EXPECT_GE(quads[0].size.x, 100.0f - 1e-3f);
        // The pivot is in the middle of the 1280 pixel wide screen, so growing evenly leaves the
        // quad's position at 640.
        EXPECT_NEAR(quads[0].position.x, 640.0f, 1e-3f) << "grows about its pivot";
    }
    EXPECT_NEAR(largest, 110.0f, 0.2f) << "1.0 -> 1.1 -> 1.0";
    // The list still holds the quad of the last frame.
    EXPECT_NEAR(quads[0].size.x, 100.0f, 0.5f) << "back to 1 after a second";
    // Switching the animation off has to put the scale back by itself, with no further frame;
    // otherwise the button would stay at whatever size the pulse had reached.
    anim.setEnabled(false);
    EXPECT_EQ(button.findComponent<AnchoredRect>()->animationScale, glm::vec2(1.0f));
}

} // namespace
} // namespace sl::test
