/*
 * Formats a Summary that the caller has already read into blocks of text, without touching the
 * store. The block functions build their rows through line(), so a block has newlines between its
 * rows and none at the end.
 */
#include "state/journal_report.h"

#include <algorithm>
#include <cstdio>

namespace journal {

namespace {
std::string metres(double m) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f M", m);
    return b;
}
// An empty `out` marks the first row, which gets no newline before it.
void line(std::string& out, const std::string& l) { out += (out.empty() ? "" : "\n") + l; }
} // namespace

std::string clock(int seconds) {
    char b[24];
    // Negative input shows as 0:00, and minutes run on past an hour: 3725 gives 62:05.
    std::snprintf(b, sizeof b, "%d:%02d", std::max(seconds, 0) / 60, std::max(seconds, 0) % 60);
    return b;
}

std::string speciesLines(const Summary& s) {
    if (s.species.empty()) return "NO KILLS YET";
    std::string out;
    for (const Summary::Species& sp : s.species) line(out, sp.title + "  " + std::to_string(sp.kills));
    return out;
}

std::string recordLines(const Summary& s) {
    int kills = 0;
    for (const Summary::Species& sp : s.species) kills += sp.kills;
    std::string out;
    line(out, "LONGEST SHOT  " + (s.longestMetres > 0 ? metres(s.longestMetres) : "-"));
    if (s.longestMetres > 0) line(out, "  " + s.longestSpecies);
    line(out, "ACCURACY  " + std::to_string(s.accuracyPercent()) + "%");
    line(out, "  " + std::to_string(s.hits) + " HITS IN " + std::to_string(s.shots) + " SHOTS");
    line(out, "KILLS  " + std::to_string(kills));
    line(out, "STARS  " + std::to_string(s.totalStars) + " / 120");
    line(out, "BEST SCORES");
    std::vector<LevelBest> best = s.levels;
    // Sorts a copy, so `s.levels` stays in level order; the stable sort leaves equal scores in
    // that order too.
    std::stable_sort(best.begin(), best.end(), [](const LevelBest& a, const LevelBest& b) { return a.score > b.score; });
    if (best.empty()) line(out, "  -");
    for (size_t i = 0; i < best.size() && i < 5; ++i)
        line(out, "  LEVEL " + std::to_string(best[i].level) + "  " + std::to_string(best[i].score));
    return out;
}

std::string levelLines(const Summary& s, size_t from, size_t count) {
    if (s.levels.empty()) return from == 0 ? "NO LEVEL COMPLETED YET" : "";
    std::string out;
    // `i - from < count` cannot overflow, whereas `from + count` would wrap around with the
    // default count of SIZE_MAX.
    for (size_t i = from; i < s.levels.size() && i - from < count; ++i) {
        const LevelBest& b = s.levels[i];
        line(out, "LEVEL " + std::to_string(b.level) + "  " + std::to_string(b.stars) + "/3  " + clock(b.seconds) +
                      "  " + std::to_string(b.score));
    }
    return out;
}

} // namespace journal
