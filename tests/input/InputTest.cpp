// Keys latched per frame, axis smoothing, pointer phases, scripted sources.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

TEST(Input, KeysWentDownAndUpOncePerFrameAndShortTapsCount) {
    sl::Input in;
    in.setKey(sl::key::C, true);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyDown(sl::key::C));
    EXPECT_TRUE(in.keyHeld(sl::key::C));
    in.beginFrame(0.016f);
    EXPECT_FALSE(in.keyDown(sl::key::C)); // true in the first frame only
    EXPECT_TRUE(in.keyHeld(sl::key::C));
    in.setKey(sl::key::C, false);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyUp(sl::key::C));
    EXPECT_FALSE(in.keyHeld(sl::key::C));

    // Pressed and released between two frames: down this frame, up the next.
    in.setKey(sl::key::Delete, true);
    in.setKey(sl::key::Delete, false);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyDown(sl::key::Delete));
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.keyUp(sl::key::Delete));

    in.setKey(9999, true); // no such key code: ignored
    in.setKey(-1, true);
    EXPECT_FALSE(in.keyHeld(9999));
}

TEST(Input, AxesSmoothTowardsTheKeysAndSnapOnReversal) {
    sl::Input in;
    in.setKey(sl::key::W, true);
    in.beginFrame(0.1f); // 3 units/s: 0.3 after 0.1 s
    EXPECT_NEAR(in.axis("Vertical"), 0.3f, 1e-5f);
    EXPECT_EQ(in.axisRaw("Vertical"), 1.0f);
    for (int i = 0; i < 10; ++i)
        in.beginFrame(0.1f);
    EXPECT_EQ(in.axis("Vertical"), 1.0f); // capped at 1
    in.setKey(sl::key::W, false);
    in.setKey(sl::key::DownArrow, true);
    in.beginFrame(0.1f); // reversal snaps through 0 first
    EXPECT_NEAR(in.axis("Vertical"), -0.3f, 1e-5f);
    in.setKey(sl::key::DownArrow, false);
    in.beginFrame(0.05f); // back towards 0 at 3 units/s
    EXPECT_NEAR(in.axis("Vertical"), -0.15f, 1e-5f);
    in.setAnalog("Horizontal", 0.6f); // a pad stick beats idle keys
    in.beginFrame(0.0f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.6f);
    EXPECT_EQ(in.axis("NoSuchAxis"), 0.0f);
}

TEST(Input, PointersReportDownMovedAndUpOnce) {
    sl::Input in;
    in.pointerDown(0, {100, 50});
    in.beginFrame(0.016f);
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Down);
    in.pointerMove(0, {120, 60});
    in.beginFrame(0.016f);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Moved);
    EXPECT_EQ(in.pointers()[0].delta, glm::vec2(20, 10));
    in.beginFrame(0.016f);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Held);
    in.pointerUp(0, {120, 60});
    in.beginFrame(0.016f);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Up);
    in.beginFrame(0.016f);
    EXPECT_TRUE(in.pointers().empty());

    // A tap within one frame: the press shows now, the release next frame.
    in.pointerDown(3, {5, 5});
    in.pointerUp(3, {5, 5});
    in.beginFrame(0.016f);
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Down);
    in.beginFrame(0.016f);
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers()[0].phase, sl::Pointer::Phase::Up);
}

TEST(Input, ScriptedSourceActsOnItsFrames) {
    sl::Input in;
    sl::ScriptedInput script;
    script.hold(1, 3, sl::key::Alpha2);
    in.setSource(&script);
    std::vector<bool> held;
    for (int f = 0; f < 5; ++f) {
        in.beginFrame(0.02f);
        held.push_back(in.keyHeld(sl::key::Alpha2));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
}

} // namespace
