// Stars for a completed level: one for finishing it, two and three for finishing it both
// accurately and quickly enough. Each level's thresholds come with its level data.
#pragma once

#include <string>

namespace stars {

struct Thresholds {
    int twoAccuracy = 50;  ///< percent of shots that hit, at least
    int twoSeconds = 180;  ///< completion time, at most
    int threeAccuracy = 80;
    int threeSeconds = 90;
};

/// 1-3 for a completed level: accuracy in percent (hits per shot), time in game seconds.
int earned(const Thresholds& t, int accuracyPercent, double seconds);
/// The brief's line: "2 STARS: 50% HITS IN 3:00    3 STARS: 80% HITS IN 1:30".
std::string describe(const Thresholds& t);

} // namespace stars
