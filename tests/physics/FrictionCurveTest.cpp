// The wheel's slip-to-force curve: zero at no slip, the peak at the extremum, the sliding value beyond.
#include <gtest/gtest.h>

#include "engine/physics/WheelCollider.h"

namespace {

TEST(FrictionCurve, PassesThroughItsKeyPointsAndStaysSmooth) {
    const sl::WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.4f), 1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(5.0f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(-0.4f), 1.0f); // by magnitude
    // Rises to the peak, falls to the asymptote, without jumps.
    float last = 0.0f;
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
        EXPECT_GT(c.evaluate(s), last);
        last = c.evaluate(s);
    }
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
        EXPECT_LE(c.evaluate(s), last + 1e-6f);
        EXPECT_LT(std::abs(c.evaluate(s) - last), 0.05f);
        last = c.evaluate(s);
    }
}

TEST(FrictionCurve, DegenerateKeysDoNotBreakIt) {
    // An extremum at 0 slip jumps straight to the peak; an asymptote before the extremum holds the sliding value.
    const sl::WheelFrictionCurve jump{0.0f, 1.0f, 0.5f, 0.6f, 1.0f};
    EXPECT_FLOAT_EQ(jump.evaluate(0.0f), 1.0f);
    const sl::WheelFrictionCurve inverted{0.5f, 1.0f, 0.2f, 0.3f, 1.0f};
    EXPECT_FLOAT_EQ(inverted.evaluate(0.25f), 0.75f); // still the rise: q = 0.5, q·(2 - q)
    EXPECT_FLOAT_EQ(inverted.evaluate(0.6f), 0.3f);
}

} // namespace
