// The hunt's payment, unlock and mode rules, as tables of cases.
#include <gtest/gtest.h>

#include "state/hunt_rules.h"

TEST(HuntRules, CompletionPaysInFullOnceAndHalfOnEveryReplay) {
    struct Case {
        int level, highestCompleted, reward;
        int cash;
        bool first;
        int highestAfter;
    };
    const Case cases[] = {
        {1, 0, 1000, 1000, true, 1},    // a new player's first level
        {1, 1, 1000, 500, false, 1},    // the level just completed, again: a replay
        {2, 1, 1000, 1000, true, 2},    // the next one
        {3, 7, 1000, 500, false, 7},    // an earlier level: a replay, the record stays
        {12, 7, 1000, 1000, true, 12},  // past the record (levels unlocked by the store)
        {5, 4, 999, 999, true, 5},      // odd rewards are paid whole the first time
        {5, 5, 999, 499, false, 5},     // and halved down on a replay
        {40, 40, 1000, 500, false, 40}, // the last level replayed
    };
    for (const Case& c : cases) {
        const rules::Completion got = rules::completeLevel(c.level, c.highestCompleted, c.reward);
        EXPECT_EQ(got.cash, c.cash) << "level " << c.level << " after " << c.highestCompleted;
        EXPECT_EQ(got.first, c.first) << "level " << c.level << " after " << c.highestCompleted;
        EXPECT_EQ(got.highestCompleted, c.highestAfter) << "level " << c.level << " after " << c.highestCompleted;
    }
}

TEST(HuntRules, EveryNumberedLevelButTheLastHasANextOne) {
    struct Case { int level, next; };
    for (Case c : {Case{1, 2}, Case{19, 20}, Case{39, 40}, Case{40, -1}, Case{41, -1}, Case{0, -1}, Case{-3, -1}})
        EXPECT_EQ(rules::nextLevel(c.level), c.next) << c.level;
}

TEST(HuntRules, AWonMatchReturnsTheStakeAndAsMuchAgain) {
    struct Case { int stake; bool won; int back; };
    for (Case c : {Case{500, true, 1000}, Case{500, false, 0}, Case{10000, true, 20000}, Case{0, true, 0},
                   Case{-100, true, 0}})
        EXPECT_EQ(rules::versusReturn(c.stake, c.won), c.back) << c.stake << (c.won ? " won" : " lost");
}

TEST(HuntRules, BalancesStayBetweenZeroAndTheirCap) {
    struct Case { int balance; int64_t amount; int result; };
    const Case cases[] = {
        {200, 1000, 1200},
        {200, 100, 300},
        {0, INT64_MAX, 999999999},     // an amount far past any balance
        {2147483647, INT64_MIN, 0},
        {-2147483647 - 1, 1000, 0},
        {999999999, 0, 999999999},
        {2147483647, 1000, 999999999}, // a store edited by hand: capped, never wrapped negative
        {999999000, 5000, 999999999},
        {100, -500, 0},
        {-400, 1000, 600}, // an old negative balance recovers by what is paid
    };
    for (const Case& c : cases) EXPECT_EQ(rules::addToBalance(c.balance, c.amount), c.result) << c.balance;
}

TEST(HuntRules, ModesGroupAsTheHuntTreatsThem) {
    struct Case { int mode; bool campaign, paysLevels, handsOver; };
    for (Case c : {Case{0, true, true, true}, Case{2, true, true, true}, Case{3, true, true, true},
                   Case{4, false, false, false}, Case{5, false, true, true}, Case{6, false, false, true},
                   Case{7, false, false, false}}) {
        EXPECT_EQ(modes::isCampaign(modes::of(c.mode)), c.campaign) << c.mode;
        EXPECT_EQ(modes::paysLevels(modes::of(c.mode)), c.paysLevels) << c.mode;
        EXPECT_EQ(modes::lastShotHandsOver(modes::of(c.mode)), c.handsOver) << c.mode;
    }
}

TEST(HuntRules, EachFailReasonHasItsOwnLine) {
    using R = rules::FailReason;
    EXPECT_STREQ(rules::failReasonLine(R::CivilianShot), "YOU SHOT THE CIVILIAN");
    EXPECT_STREQ(rules::failReasonLine(R::CivilianKilled), "THE CIVILIAN WAS KILLED");
    EXPECT_STREQ(rules::failReasonLine(R::TargetEscaped), "A TARGET GOT AWAY");
    EXPECT_STREQ(rules::failReasonLine(R::HealthGone), "YOUR HEALTH RAN OUT");
    EXPECT_STREQ(rules::failReasonLine(R::OutOfShots), "NO SHOTS LEFT");
    EXPECT_STREQ(rules::failReasonLine(R::Unknown), "THE HUNT IS OVER");
}

TEST(HuntRules, AHuntStartsWithItsLevelsRoundsWhereTheLevelGivesThem) {
    struct Case { Mode mode; int levelRounds, carried; bool wave; int rounds; };
    const Case cases[] = {
        {Mode::Campaign, 12, 5, false, 12},  // the level's figure, whatever is carried
        {Mode::Campaign, 33, 5, true, 33},   // a wave level's figure holds its waves already
        {Mode::HardHunt, 7, 5, false, 7},
        {Mode::WildTrack, 18, 5, false, 18}, // the track plays the campaign's levels
        {Mode::Campaign, 0, 5, false, 8},    // a level that gives none: the carried 5 and 3
        {Mode::Campaign, -4, 5, true, 38},   // a nonsense figure reads as none; a wave level adds 30
        {Mode::WildTrack, 0, 5, true, 8},    // the track adds nothing for waves
        {Mode::Endless, 12, 5, false, 8},    // the arena and versus keep the carried rounds
        {Mode::Versus, 12, 5, false, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::startingRounds(c.mode, c.levelRounds, c.carried, c.wave), c.rounds)
            << "mode " << int(c.mode) << ", level rounds " << c.levelRounds << ", wave " << c.wave;
}
