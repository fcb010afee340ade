// The numbering helpers every Part relies on.
#include <gtest/gtest.h>

#include "game/core/GameKeys.h"

namespace {

TEST(GameKeys, KeysNumbersAndBonuses) {
    EXPECT_EQ(game::busStatusKey(0), "Bus0Status");
    EXPECT_EQ(game::busStatusKey(10), "Bus10Status");
    EXPECT_EQ(game::videKey(7), "Vide7");
    EXPECT_EQ(game::scenes::numberedLevel(12), "12");
    // The pairs sit on both sides of each step: level 10 gives 0 and 11 gives 10, 13 gives 10 and
    // 14 gives 20, 20 still gives 20 and 21 drops back to 0.
    const int bonus[][2] = {{1, 0}, {10, 0}, {11, 10}, {13, 10}, {14, 20}, {15, 20}, {20, 20}, {21, 0}, {0, 0}};
    for (auto [level, seconds] : bonus)
        EXPECT_EQ(game::countdownBonusSeconds(level), seconds) << "level " << level;
    EXPECT_EQ(game::priceIndex(2), 0);
}

TEST(GameKeys, RoundedSpeedTakesHalvesToTheEvenNeighbour) {
    // 12.5 is midway between 12 and 13 and goes to the even 12, hence 1.2; rounding halves up
    // would give 1.3.
    EXPECT_FLOAT_EQ(game::roundHalfToEven(12.5f) * 0.1f, 1.2f);
    EXPECT_FLOAT_EQ(game::roundHalfToEven(13.5f) * 0.1f, 1.4f);
    EXPECT_FLOAT_EQ(game::roundedSpeedKmh(10.0f), 36.0f);
    EXPECT_FLOAT_EQ(game::roundedSpeedKmh(-10.0f), 36.0f); // the magnitude
    EXPECT_NEAR(game::roundedSpeedKmh(1.0f / 3.6f), 1.0f, 1e-6f);
}

} // namespace
