/*
 * Answers questions about level numbers from a fixed table and a few comparisons, giving -1 or
 * false for numbers it does not cover.
 */
#include "state/levels.h"

namespace levels {

namespace {
// Build index of the hunting scene of each level 1-40.
constexpr int kSceneOfLevel[41] = {
    -1,
    3, 4, 5, 4, 5, 3, 3, 3, 4, 4,  // 1-10
    4, 3, 3, 4, 3, 5, 4, 5, 4, 5,  // 11-20
    4, 5, 3, 4, 5, 5, 3, 4, 4, 5,  // 21-30
    3, 3, 4, 4, 5, 3, 4, 5, 4, 3,  // 31-40
};
} // namespace

int sceneForLevel(int level, bool fromMenu) {
    if (level == kEndlessArena) return fromMenu ? 5 : -1;
    if (level < kFirstLevel || level > kLastLevel) return -1;
    // Entry 0 is a filler, so the level number is the index: level 1 gives scene 3.
    return kSceneOfLevel[level];
}

int environmentForScene(int scene) { return scene >= 3 && scene <= 5 ? scene - 3 : -1; }

int contentIndexForLevel(int level) {
    if (level < kFirstLevel || level > kLastLevel) return -1;
    // These two trade places, so levels 1-40 still use each index 0-39 once.
    if (level == 27) return 27;
    if (level == 28) return 26;
    return level - 1;
}

bool isWaveLevel(int level) { return level == 6 || level == 21 || level == 35; }

} // namespace levels
