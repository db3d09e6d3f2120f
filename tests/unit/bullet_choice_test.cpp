/*
 * Checks a table of bullet numbers against the flight and model template chosen for each. From 6
 * the flights start again at 0, so bullet 7 takes flight 1 with model 7, while -1, 11 and 42 get
 * bullet 0's pair.
 */
#include "weapon/bullet_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(BulletChoice, EachArmoryBulletHasAFlightAndItsOwnModel) {
    struct Case {
        int bullet, flight;
        const char* model;
    };
    const Case cases[] = {{0, 0, "weapon/projectile0"}, {3, 3, "weapon/projectile3"},  {5, 5, "weapon/projectile5"},
                          {6, 0, "weapon/projectile6"}, {7, 1, "weapon/projectile7"},  {10, 4, "weapon/projectile10"},
                          // A damaged carry-over flies bullet 0 rather than nothing.
                          {-1, 0, "weapon/projectile0"}, {11, 0, "weapon/projectile0"}, {42, 0, "weapon/projectile0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bullet);
        EXPECT_EQ(bulletchoice::flightOf(c.bullet), c.flight);
        EXPECT_EQ(bulletchoice::modelTemplate(c.bullet), c.model);
    }
}

} // namespace
