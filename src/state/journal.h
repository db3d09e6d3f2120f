// The hunting journal: every shot and kill the player makes, kept in the settings store in a
// compact form that never grows without bound: whole-number counters (shots, hits, kills per
// species, the longest shot, each level's best), and a ring of the last kKillRing kill records
// as text. A damaged stored value is skipped with a log line; a store without journal keys
// reads as an empty journal.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ws {
class SettingsStore;
}

namespace journal {

/// Kill records kept; the oldest is overwritten once the ring is full.
inline constexpr int kKillRing = 200;

/// One kill as the ring keeps it.
struct Kill {
    std::string species; ///< display title ("STAG", "WHITE PUMA")
    int level = 0;
    int mode = 0;
    int rifle = 0;
    int bullet = 0;
    double metres = 0;   ///< from the hunter to the hit, one decimal kept
    std::string zone;    ///< the hit's zone word ("HEADSHOT", "HEART", "BODY", "LEG")
    int shots = 0;       ///< shots the hunt had taken when the kill landed
    long long time = 0;  ///< seconds since 1970 (UTC)
};

/// The stored text of a kill, and back; nullopt (and no log) for text that is not one.
std::string encode(const Kill& k);
std::optional<Kill> decode(const std::string& text);

/// A level's best result.
struct LevelBest {
    int level = 0;
    int score = 0;   ///< best sum of hit scores
    int seconds = 0; ///< fastest completion, whole seconds
    int stars = 0;   ///< best stars, 1-3
};

/// What the journal holds, read in one go.
struct Summary {
    struct Species {
        std::string title;
        int kills = 0;
    };
    std::vector<Species> species; ///< in the order first killed
    int shots = 0;
    int hits = 0;
    double longestMetres = 0;
    std::string longestSpecies;
    std::vector<LevelBest> levels; ///< completed levels, by number
    std::vector<Kill> recent;      ///< newest first, at most kKillRing
    int totalStars = 0;
    /// Hits per shot as a whole percentage, 0 without shots.
    int accuracyPercent() const;
};

/// The running hunt's own tally, for kill records and stars: reset when a hunt starts.
struct HuntTally {
    int shots = 0;
    int hits = 0;
    double startedAt = 0; ///< game seconds when the hunt began
};
HuntTally& hunt();

/// A round left the rifle.
void recordShot(ws::SettingsStore& s);
/// A round struck an animal (once per round).
void recordHit(ws::SettingsStore& s);
/// An animal died of a hit: counts it for its species, keeps the longest shot, adds the record.
void recordKill(ws::SettingsStore& s, const Kill& k);
/// A completed level: keeps the better score, the faster time and the more stars.
void recordLevel(ws::SettingsStore& s, int level, int score, int seconds, int stars);

/// The best stars of a level, 0 when it has none (or a damaged value, logged).
int starsOf(const ws::SettingsStore& s, int level);
Summary read(const ws::SettingsStore& s);

} // namespace journal
