#include "weapon/bullet_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(BulletChoice, EachArmoryBulletHasAFlightAndItsOwnModel) {
    struct Case {
        int bullet, flight;
        const char* model;
    };
    const Case cases[] = {{0, 0, "menu/bullet0"}, {3, 3, "menu/bullet3"},  {5, 5, "menu/bullet5"},
                          {6, 0, "menu/bullet6"}, {7, 1, "menu/bullet7"},  {10, 4, "menu/bullet10"},
                          // A damaged carry-over flies bullet 0 rather than nothing.
                          {-1, 0, "menu/bullet0"}, {11, 0, "menu/bullet0"}, {42, 0, "menu/bullet0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bullet);
        EXPECT_EQ(bulletchoice::flightOf(c.bullet), c.flight);
        EXPECT_EQ(bulletchoice::modelTemplate(c.bullet), c.model);
    }
}

} // namespace
