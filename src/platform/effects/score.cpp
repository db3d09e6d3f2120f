/*
 * Counts points and kills for one component and tracks the last and longest kill distance. add()
 * updates these fields first and then, if a store key is set and the object has a world, adds the
 * points to a stored integer too. Sums stop at the int limits instead of wrapping. reset() clears
 * the fields but leaves the stored sum and its key alone.
 */
#include <cmath>
#include <limits>

#include "platform/effects.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/store.h"

namespace ws {

namespace {
int saturatingAdd(int a, int b) {
    // Signed int overflow is undefined, hence the 64-bit sum: 2147483647 + 1 gives 2147483647.
    int64_t s = int64_t(a) + int64_t(b);
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int(s);
}
} // namespace

void ScoreKeeper::add(int points, float distance) {
    // An infinite distance would stay in longestDistance for good; the points are still counted.
    if (!std::isfinite(distance) || distance < 0) {
        logWarning("SCORE: ScoreKeeper on '" + gameObject()->path() + "': kill distance " + std::to_string(distance) +
                   " is not a distance; 0 is counted");
        distance = 0;
    }
    total = saturatingAdd(total, points);
    kills = saturatingAdd(kills, 1);
    lastPoints = points;
    lastDistance = distance;
    if (distance > longestDistance) longestDistance = distance;
    if (!storeKey.empty())
        if (Engine* w = gameObject()->world()) {
            SettingsStore& s = w->store();
            s.setInt(storeKey, saturatingAdd(s.getInt(storeKey), points));
        }
}

void ScoreKeeper::reset() {
    total = kills = lastPoints = 0;
    lastDistance = longestDistance = 0;
}

void ScoreKeeper::bind(Registry& r) {
    r.type<ScoreKeeper>("ScoreKeeper")
        .field("total", &ScoreKeeper::total)
        .field("kills", &ScoreKeeper::kills)
        .field("lastPoints", &ScoreKeeper::lastPoints)
        .field("lastDistance", &ScoreKeeper::lastDistance)
        .field("longestDistance", &ScoreKeeper::longestDistance)
        .field("storeKey", &ScoreKeeper::storeKey)
        .op("AddPoints", &ScoreKeeper::opAddPoints)
        .op("Reset", &ScoreKeeper::reset);
}

} // namespace ws
