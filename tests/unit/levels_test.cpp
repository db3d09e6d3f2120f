// The level-to-scene grouping the menu and the "next" command share.
#include <gtest/gtest.h>

#include <set>

#include "state/levels.h"

TEST(Levels, EachNumberedLevelBelongsToTheSceneTableGroups) {
    const std::set<int> scene3{1, 6, 7, 8, 12, 13, 15, 23, 27, 31, 32, 36, 40};
    const std::set<int> scene4{2, 4, 9, 10, 11, 14, 17, 19, 21, 24, 28, 29, 33, 34, 37, 39};
    const std::set<int> scene5{3, 5, 16, 18, 20, 22, 25, 26, 30, 35, 38};
    for (int l = 1; l <= 40; ++l) {
        int want = scene3.count(l) ? 3 : scene4.count(l) ? 4 : scene5.count(l) ? 5 : -1;
        EXPECT_EQ(levels::sceneForLevel(l), want) << "level " << l;
        // Environments count from 0 while these scenes start at 3, so scene 5 is environment 2.
        EXPECT_EQ(levels::environmentForScene(levels::sceneForLevel(l)), want - 3);
    }
    // Notices a level number added to or dropped from just one set.
    EXPECT_EQ(scene3.size() + scene4.size() + scene5.size(), 40u);
    struct Case { int level; bool fromMenu; int scene; };
    // Level 41 has a scene only when it is started from the menu; other numbers outside 1 to 40
    // give -1 here.
    for (Case c : {Case{41, true, 5}, Case{41, false, -1}, Case{0, true, -1}, Case{42, true, -1}, Case{-1, false, -1}})
        EXPECT_EQ(levels::sceneForLevel(c.level, c.fromMenu), c.scene) << c.level;
}

// The index is the level less one, except that 27 gives 27 and 28 gives 26. Levels outside 1 to 40
// give -1.
TEST(Levels, ContentIndexSwapsTwentySevenAndTwentyEight) {
    struct Case { int level, index; };
    for (Case c : {Case{1, 0}, Case{26, 25}, Case{27, 27}, Case{28, 26}, Case{29, 28}, Case{40, 39}, Case{0, -1},
                   Case{41, -1}})
        EXPECT_EQ(levels::contentIndexForLevel(c.level), c.index) << c.level;
    EXPECT_TRUE(levels::isWaveLevel(21));
    EXPECT_FALSE(levels::isWaveLevel(20));
}
