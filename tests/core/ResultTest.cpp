/*
 * Checks that a Result holds either a value or an error message, and that taking the value of an
 * error ends the process.
 */
#include <gtest/gtest.h>

#include "engine/core/Result.h"

namespace {

sl::Result<int> parsePositive(int v) {
    if (v <= 0)
        return sl::makeError("value must be positive, got " + std::to_string(v));
    return v;
}

TEST(Result, CarriesValueOrError) {
    auto good = parsePositive(4);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    auto bad = parsePositive(-1);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "value must be positive, got -1");
    sl::Result<void> none;
    EXPECT_TRUE(none.ok());
}

TEST(ResultDeathTest, TakingTheValueOfAnErrorTellsTheFix) {
    auto bad = parsePositive(0);
    // The message is a regular expression, so its brackets are escaped.
    EXPECT_DEATH((void)bad.value(), "check ok\\(\\) before taking the value");
}

} // namespace
