/*
 * Pure arithmetic on values passed in, keeping no state, so callers must store the results
 * themselves. Payouts from a versus win go through the same capped addition as other balance
 * changes.
 */
#include "state/hunt_rules.h"

#include <algorithm>

#include "state/levels.h"

namespace rules {

const char* failReasonLine(FailReason why) {
    switch (why) {
    case FailReason::CivilianShot: return "YOU SHOT THE CIVILIAN";
    case FailReason::CivilianKilled: return "THE CIVILIAN WAS KILLED";
    case FailReason::TargetEscaped: return "A TARGET GOT AWAY";
    case FailReason::HealthGone: return "YOUR HEALTH RAN OUT";
    case FailReason::OutOfShots: return "NO SHOTS LEFT";
    case FailReason::Unknown: break;
    }
    return "THE HUNT IS OVER";
}

Completion completeLevel(int level, int highestCompleted, int reward) {
    Completion c;
    c.first = level > highestCompleted;
    // Integer halving rounds down, so replaying a 25-cash level pays 12.
    c.cash = c.first ? reward : reward / 2;
    c.highestCompleted = std::max(level, highestCompleted);
    return c;
}

int nextLevel(int level) {
    if (level < levels::kFirstLevel || level >= levels::kLastLevel) return -1;
    return level + 1;
}

// A 500 stake won returns 1000; a zero or negative stake returns 0.
int versusReturn(int stake, bool won) { return won && stake > 0 ? addToBalance(stake, stake) : 0; }

int addToBalance(int balance, int64_t amount) {
    // Neither operand can take the sum past 64 bits once amount is cut to a balance's reach.
    amount = std::clamp<int64_t>(amount, -int64_t(kMaxBalance) - INT32_MAX, int64_t(kMaxBalance) + INT32_MAX);
    const long long sum = static_cast<long long>(balance) + amount;
    // Spending 250 from a balance of 100 gives 0 with no sign of the shortfall, so affordability
    // has to be checked beforehand.
    return static_cast<int>(std::clamp<long long>(sum, 0, kMaxBalance));
}

int startingRounds(Mode mode, int levelRounds, int carriedAmmo, bool waveLevel) {
    const bool levels = modes::isCampaign(mode) || mode == Mode::WildTrack;
    if (levels && levelRounds > 0) return levelRounds;
    // Carrying 5 gives 8, or 38 on a campaign wave level; Wild Track never gets the extra 30.
    return carriedAmmo + 3 + (modes::isCampaign(mode) && waveLevel ? 30 : 0);
}

} // namespace rules
