/*
 * Table-driven checks of the reward text helpers, comparing countdown, tile and claim strings with
 * exact expected output.
 */
#include "menu/daily_rewards.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

TEST(RewardsTexts, CountdownShowsTheHoursOfTheDay) {
    struct Case {
        // Fractions are cut, not rounded: 86399.98 stays 23:59:59. Negative and NaN spans read as
        // zero.
        double seconds;
        const char* shown;
    } cases[] = {
        {86399.98, "23:59:59"}, {3661, "01:01:01"}, {59.999, "00:00:59"}, {0, "00:00:00"},
        {-5, "00:00:00"},       {86400 + 7200, "02:00:00"}, // a span past a day shows its hours component
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewards::countdown(c.seconds), c.shown) << c.seconds;
    // A span from a far-off stored date still reads as a time of day.
    std::string far = rewards::countdown(1e300);
    // ASSERT ends the test on a wrong length, so the indexing below stays within the string.
    ASSERT_EQ(far.size(), 8u) << far;
    EXPECT_EQ(far[2], ':');
    EXPECT_EQ(far[5], ':');
}

TEST(RewardsTexts, TileAndClaimTexts) {
    struct Case {
        Reward r;
        // False drops the name only when the amount is positive; with 0 or -3 the tile still shows
        // the name, without a number.
        bool showName;
        const char* tile;
        const char* claim;
    } cases[] = {
        {{"Cash", 100, ""}, true, "100 Cash", "You got 100 Cash!"},
        {{"Cash", 100, ""}, false, "100", "You got 100 Cash!"},
        {{"Rifle", 0, ""}, true, "Rifle", "You got Rifle!"},
        {{"Rifle", -3, ""}, false, "Rifle", "You got Rifle!"},
        {{"Cash", 1, ""}, true, "1 Cash", "You got 1 Cash!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewards::tileText(c.r, c.showName), c.tile);
        EXPECT_EQ(rewards::claimText(c.r), c.claim);
    }
}

