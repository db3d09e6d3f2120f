// The canvas's pixels per CSS pixel on high-density screens.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/window/backing_scale.h"

using namespace ws;

// The budget is 960 x 540 at scale 2, or 2073600 pixels. For 1280 x 800 that allows sqrt(2073600 /
// 1024000), about 1.423. For 2560 x 1440 the root is 0.75, so the result is raised to 1; only a
// screen ratio already below 1 goes lower.
TEST(BackingScale, FollowsTheScreenWithinTheCapAndThePixelBudget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double w, h, dpr, want;
        const char* what;
    } cases[] = {
        {960, 540, 1, 1, "an ordinary screen"},
        {960, 540, 2, 2, "twice the pixels, exactly the budget"},
        {960, 540, 3, 2, "capped at two"},
        {412, 915, 2.625, 2, "an upright phone: the cap, within the budget"},
        {1280, 800, 2, 1.4230249470757708, "a laptop's retina screen: the budget"},
        {1024, 1366, 2, 1.217551006685117, "a tablet held upright: the budget"},
        {2560, 1440, 1.5, 1, "a big window: never under one pixel per CSS pixel"},
        {960, 540, 0.5, 0.5, "a page zoomed out keeps its ratio"},
        {960, 540, 0, 1, "no ratio"},
        {960, 540, -2, 1, "a negative ratio"},
        {960, 540, nan, 1, "not a number"},
        {960, 540, inf, 1, "infinite"},
        {0, 0, 2, 2, "no size yet: the cap alone"},
    };
    // The tolerance covers rounding in the square root; cases without a usable ratio expect 1.
    for (const Case& c : cases) EXPECT_NEAR(backingScale(c.w, c.h, c.dpr), c.want, 1e-12) << c.what;
}
