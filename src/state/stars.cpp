/*
 * Rates a finished level against its thresholds and words those thresholds for the player, keeping
 * no state.
 */
#include "state/stars.h"

#include <cstdio>

namespace stars {

int earned(const Thresholds& t, int accuracyPercent, double seconds) {
    auto meets = [&](int acc, int secs) { return accuracyPercent >= acc && seconds <= secs; };
    // The higher tier is tested first. With the default thresholds, 85% in 100 seconds misses
    // three stars on time alone and earns two.
    if (meets(t.threeAccuracy, t.threeSeconds)) return 3;
    if (meets(t.twoAccuracy, t.twoSeconds)) return 2;
    return 1;
}

std::string describe(const Thresholds& t) {
    auto clock = [](int s) {
        char b[16];
        std::snprintf(b, sizeof b, "%d:%02d", s / 60, s % 60);
        return std::string(b);
    };
    return "2 STARS: " + std::to_string(t.twoAccuracy) + "% HITS IN " + clock(t.twoSeconds) + "    3 STARS: " +
           std::to_string(t.threeAccuracy) + "% HITS IN " + clock(t.threeSeconds);
}

} // namespace stars
