// Rectangle layout inside a parent, and how canvases scale with the screen.
#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"

namespace {

using sl::layoutRect;
using sl::RectLayoutInput;
using sl::UiRect;

void expectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(RectLayout, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    // Parent: 800 x 600 with its pivot in the middle.
    const UiRect parent{{-400.0f, -300.0f}, {400.0f, 300.0f}};
    struct Case {
        const char* name;
        RectLayoutInput in;
        glm::vec2 parentMin, parentMax; // expected corners in the parent's frame
    };
    const Case cases[] = {
        {"centred 100x50",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}},
         {-50, -25},
         {50, 25}},
        {"bottom-left corner, pivot bottom-left, offset 10,20",
         {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}},
         {-390, -280},
         {-290, -230}},
        {"bottom-right corner, pivot bottom-right",
         {{1, 0}, {1, 0}, {1, 0}, {200, 200}, {0, 0}},
         {200, -300},
         {400, -100}},
        {"stretched over the parent with a 20 unit margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}},
         {-380, -280},
         {380, 280}},
        {"stretched along the top edge, 60 high",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}},
         {-400, 240},
         {400, 300}},
    };
    for (const Case& c : cases) {
        const sl::RectLayout l = layoutRect(parent, c.in);
        expectVec(l.toParent.apply(l.rect.min), c.parentMin, c.name);
        expectVec(l.toParent.apply(l.rect.max), c.parentMax, c.name);
        // The local origin is the pivot.
        expectVec(l.rect.min, -c.in.pivot * l.rect.size(), c.name);
    }
}

TEST(RectLayout, ScaleAndTurnHappenAboutThePivot) {
    const UiRect parent{{0, 0}, {1000, 1000}};
    RectLayoutInput in;
    in.anchorMin = in.anchorMax = {0, 0};
    in.pivot = {0, 0};
    in.anchoredPosition = {100, 100};
    in.sizeOffset = {100, 50};
    in.scale = {2, 2};
    in.angleDegrees = 90.0f; // counter-clockwise: local +x points up
    const sl::RectLayout l = layoutRect(parent, in);
    expectVec(l.toParent.apply({0, 0}), {100, 100}, "pivot stays");
    expectVec(l.toParent.apply({100, 0}), {100, 300}, "x axis turned up, doubled");
    EXPECT_NEAR(l.toParent.angleDegrees(), 90.0f, 1e-3f);
    expectVec(l.toParent.axisScale(), {2, 2}, "axis scale");

    sl::UiTransform2D inv;
    ASSERT_TRUE(l.toParent.inverse(inv));
    expectVec(inv.apply({100, 300}), {100, 0}, "inverse");
    in.scale = {0, 1};
    EXPECT_FALSE(layoutRect(parent, in).toParent.inverse(inv)) << "a squashed rectangle has no inverse";
}

TEST(CanvasScale, FollowsWidthHeightOrABlend) {
    const glm::vec2 reference{1280, 720};
    // Same aspect: every match gives the same factor.
    EXPECT_NEAR(sl::canvasScaleForScreen({2560, 1440}, reference, 0.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(sl::canvasScaleForScreen({2560, 1440}, reference, 1.0f), 2.0f, 1e-5f);
    // A wider phone screen, 2400 x 1080.
    EXPECT_NEAR(sl::canvasScaleForScreen({2400, 1080}, reference, 0.0f), 2400.0f / 1280.0f, 1e-5f);
    EXPECT_NEAR(sl::canvasScaleForScreen({2400, 1080}, reference, 1.0f), 1.5f, 1e-5f);
    // Half way: the geometric mean of both.
    EXPECT_NEAR(sl::canvasScaleForScreen({2400, 1080}, reference, 0.5f), std::sqrt(1.875f * 1.5f), 1e-5f);
    // Out-of-range match is held to 0 ... 1; a degenerate size gives 1 rather than infinity or NaN.
    EXPECT_NEAR(sl::canvasScaleForScreen({2400, 1080}, reference, 3.0f), 1.5f, 1e-5f);
    EXPECT_EQ(sl::canvasScaleForScreen({0, 1080}, reference, 0.0f), 1.0f);
    EXPECT_EQ(sl::canvasScaleForScreen({2400, 1080}, {0, 720}, 0.0f), 1.0f);
}

} // namespace
