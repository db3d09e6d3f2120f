// The hunt's rules as plain functions: what a mode is, what a completed level pays and
// unlocks, what a versus match pays, which level comes next. No scene, no store: the
// controller reads the stored values, asks these, and writes the answers back.
#pragma once

#include <climits>
#include <cstdint>

/// The game's modes. carry::currentMode keeps the number (scenes, the console and scripts
/// read and write it), so the values stay as they are.
enum class Mode : int {
    Campaign = 0,  // 0, 1 and 2 play alike
    HardHunt = 3,  // the campaign with two twists (levels 3 and 6, wave levels)
    Endless = 4,   // waves of attackers in the arena
    WildTrack = 5, // the campaign's levels again; an empty rifle loses at once
    Versus = 6,    // a bet against a rival hunter
};

namespace modes {
/// The mode a stored number stands for; any number does (1 and 2 are campaign modes, a number
/// past Versus is none of them).
constexpr Mode of(int value) { return static_cast<Mode>(value); }
/// Modes 0-3 share the campaign's progress keys and rules.
constexpr bool isCampaign(Mode mode) { return mode <= Mode::HardHunt; }
/// Modes whose numbered levels end on the complete panel and pay.
constexpr bool paysLevels(Mode mode) { return isCampaign(mode) || mode == Mode::WildTrack; }
/// Modes whose last target is shot in slow motion and handed over to the death camera: every
/// mode but the endless arena (and numbers past Versus).
constexpr bool lastShotHandsOver(Mode mode) { return mode != Mode::Endless && mode <= Mode::Versus; }
} // namespace modes

namespace rules {

/// Why a hunt failed, as the fail panel says it.
enum class FailReason {
    Unknown,        // a designer's own fail call
    CivilianShot,   // the hunter's bullet hit the civilian
    CivilianKilled, // an attacker reached the civilian
    TargetEscaped,  // a runner reached the exit
    HealthGone,     // the hunter's health ran out (revive declined)
    OutOfShots,     // the rifle is empty with targets standing
};
/// The fail panel's line for a reason ("YOU SHOT THE CIVILIAN").
const char* failReasonLine(FailReason why);

/// Diamonds paid with every completed level and every cleared endless wave.
inline constexpr int kDiamondsPerCompletion = 25;
/// Balances and counters (cash, diamonds, score, energy) never pass this; a reward that would is
/// cut to it. Far below the 32-bit limit of the store, so no sum of two of them can wrap.
inline constexpr int kMaxBalance = 999'999'999;

/// What completing a numbered level pays and records.
struct Completion {
    /// Cash paid: the full reward the first time, half of it on a replay.
    int cash = 0;
    /// The level had not been completed on this track before.
    bool first = false;
    /// The track's "highest level completed" after this completion.
    int highestCompleted = 0;
};

/// `level` completed on a track whose stored highest completed level is `highestCompleted`,
/// for a level reward of `reward` cash.
Completion completeLevel(int level, int highestCompleted, int reward);

/// Rounds a hunt starts with: the level's own figure (`levelRounds`, from its content, waves
/// included) on the campaign's levels and the Wild Track's; otherwise, or when the level gives
/// none (0 or less), the carried ammunition plus 3, and 30 more on a campaign wave level.
int startingRounds(Mode mode, int levelRounds, int carriedAmmo, bool waveLevel);

/// The numbered level after `level`, or -1 after the last one (and for numbers outside 1-40).
int nextLevel(int level);

/// What a versus match pays back into the balance for a `stake` already taken: a win returns
/// the stake and as much again, a loss nothing.
int versusReturn(int stake, bool won);

/// `balance + amount`, kept within 0 and kMaxBalance: the one way any balance or counter is paid
/// into or out of (level rewards, menu and daily rewards, purchases, ad rewards).
int addToBalance(int balance, int64_t amount);

} // namespace rules
