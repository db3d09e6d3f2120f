// `wildscope validate`: plays campaign levels headless with the autoplayer and prints what
// happened, so a level that cannot be completed is found before a player finds it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"

namespace ws {

struct ValidateOptions {
    /// Levels played, inclusive.
    int first = 1, last = 40;
    /// Game seconds a level may take before it counts as not completed.
    double maxSeconds = 900;
    /// Wall-clock seconds a level may take; below 0, the same number as maxSeconds (headless
    /// play runs far faster than real time, so a level slower than that is stuck in its frames).
    double maxWallSeconds = -1;
    /// Campaign mode written to the carry-over state (0, the first track).
    int mode = 0;
    /// Also play the endless arena (level 41, mode 4) until this wave is reached; 0 skips it.
    int arenaWave = 0;
    /// Also play one versus match (mode 6) to its result.
    bool versus = false;
    /// Play only the extra runs above, no campaign levels.
    bool extrasOnly = false;
    /// Where the autoplayer aims.
    AimStyle aim = AimStyle::Heart;
    /// The rifle and bullet (one armory index, 0-10) every level is played with; below 0, the
    /// kit each level's rounds were reckoned for (its LevelRule's `kit`), as a player who
    /// bought the rifles it could afford.
    int kit = -1;
};

/// One played level.
struct LevelRun {
    int level = 0;
    int scene = -1;
    int environment = -1;
    /// Targets the level started with.
    int targets = 0;
    int shots = 0, hits = 0;
    /// Rounds the hunt started with and those left at its end (-1: not read).
    int rounds = -1, roundsLeft = -1;
    /// The rifle and bullet (one armory index) the level was played with.
    int kit = 0;
    double gameSeconds = 0;
    /// Health the hunter lost to attackers over the run (every drop of the health slider,
    /// added up; a revive's refill does not count against it), of the slider's 2000.
    double healthLost = 0;
    /// "completed", "reached wave N", "won", "lost", "failed", "broken: …" or "timed out".
    std::string outcome;
    /// Most animals tagged "Enemy" alive at once during the run.
    int peakAnimals = 0;
    /// Heap in use when the arena reached wave 5 and when it reached its goal wave, kB (0: not
    /// reached, or not an arena run).
    double heapAtWave5Kb = 0, heapAtGoalKb = 0;
    bool sawWave5 = false;
    /// The run reached its goal (a versus match lost by score still played to its result).
    bool ok = false;
    bool completed() const { return ok; }
};

/// What ends a run well.
enum class ValidateGoal { Complete, ArenaWave, VersusResult };

/// Plays one level in a fresh world on a temporary data folder, in `mode`, until `goal`.
/// `afterFrame`, when given, runs after every frame of the hunt.
LevelRun validateLevel(const RunOptions& run, const ValidateOptions& v, int level, int mode,
                       ValidateGoal goal = ValidateGoal::Complete,
                       const std::function<void(Engine&)>& afterFrame = {});

/// The main command where no window can open: plays level 1 with the autoplayer headless on a
/// temporary data folder (the player's progress is left alone), prints the outcome and,
/// where an offscreen GL context can be made, writes the moment of the last kill to
/// `picture` (PNG). Returns 0 when the level was completed.
int playHeadlessDemo(const RunOptions& run, const std::string& picture);

/// Plays every level of the range, printing the table to `out` as it goes; returns 0 when
/// all were completed, 1 otherwise.
int runValidate(const RunOptions& run, const ValidateOptions& v, std::FILE* out);

} // namespace ws
