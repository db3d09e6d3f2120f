/*
 * Turns what happens in a hunt into entries of the settings store and gathers them again as one
 * Summary. Each record function reads the stored value, compares or adds to it, and writes it
 * back, so the store itself carries the totals from hunt to hunt. The tally behind hunt() lives
 * beside it in memory and is raised by the same shot and hit calls. Kills pass through encode() on
 * the way in and decode() on the way out, so those two must agree on the field order.
 */
#include "state/journal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/store.h"
#include "state/levels.h"
#include "state/stored_keys.h"

namespace journal {

namespace {

constexpr char kSep = '|';
constexpr const char* kVersion = "k1";

std::string levelKey(const char* prefix, int level) { return prefix + std::to_string(level); }
std::string slotKey(int slot) { return keys::JournalRecordPrefix + std::to_string(slot); }

// A counter that holds text or a negative number is damage: it reads as 0, and says so.
int readCount(const ws::SettingsStore& s, const std::string& key) {
    if (!s.hasKey(key)) return 0;
    // INT32_MIN stands for "no number here", so a stored INT32_MIN is reported as text too; either
    // way the result is 0.
    const int32_t v = s.getInt(key, INT32_MIN);
    if (v == INT32_MIN || v < 0) {
        ws::logWarning("JOURNAL: stored '" + key + "' is not a count (" +
                       (v == INT32_MIN ? "text \"" + s.getString(key) + "\"" : std::to_string(v)) +
                       "); reading it as 0");
        return 0;
    }
    return v;
}

void bump(ws::SettingsStore& s, const std::string& key) {
    const int v = readCount(s, key);
    // Stays at INT32_MAX, since one more would overflow. A damaged counter reads as 0 and so
    // restarts at 1.
    s.setInt(key, v == INT32_MAX ? v : v + 1);
}

// Titles become part of a record and of the species list: keep their separators out.
std::string clean(std::string t) {
    // Replaces instead of removing: "A|B,C" becomes "A B C". The unsigned cast keeps bytes of 128
    // and up, as in UTF-8 letters, from comparing as negative and being blanked.
    for (char& c : t)
        if (c == kSep || c == ',' || static_cast<unsigned char>(c) < 32) c = ' ';
    return t;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    // Empty pieces are kept, so n separators give n + 1 pieces: "a||b" yields "a", "" and "b".
    // decode() relies on this to count fields.
    for (;;) {
        size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

template <typename T>
bool number(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: from_chars reads 12 from "12x", but the end test refuses it.
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> speciesList(const ws::SettingsStore& s) {
    std::vector<std::string> out;
    if (!s.hasKey(keys::JournalSpecies)) return out;
    const std::string all = s.getString(keys::JournalSpecies);
    // recordKill() stores at least one title, so a key that is present but empty counts as damage.
    if (all.empty()) {
        ws::logWarning(std::string("JOURNAL: stored '") + keys::JournalSpecies + "' is not a list of species; skipping it");
        return out;
    }
    // A repeated title is dropped, or read() would list the species and its kills twice.
    for (const std::string& t : split(all, ','))
        if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    return out;
}

} // namespace

int Summary::accuracyPercent() const {
    if (shots <= 0) return 0;
    // Hits are capped at the shots, so the result stays within 0-100; 2 hits in 3 shots give 67.
    return int(std::lround(100.0 * std::min(hits, shots) / shots));
}

HuntTally& hunt() {
    static HuntTally tally;
    return tally;
}

std::string encode(const Kill& k) {
    char metres[32];
    const double m = std::isfinite(k.metres) ? std::clamp(k.metres, 0.0, 1e8) : 0.0;
    // Rounds halves up before printing, the way recordKill() forms its tenths: 0.25 becomes 0.3 in
    // both.
    std::snprintf(metres, sizeof metres, "%.1f", std::round(m * 10) / 10);
    std::string out = kVersion;
    // With the version in front this makes the ten fields decode() expects, for example
    // "k1|STAG|3|0|2|1|85.4|HEART|4|1000".
    for (const std::string& f :
         {clean(k.species), std::to_string(k.level), std::to_string(k.mode), std::to_string(k.rifle),
          std::to_string(k.bullet), std::string(metres), clean(k.zone), std::to_string(k.shots),
          std::to_string(k.time)})
        out += kSep + f;
    return out;
}

std::optional<Kill> decode(const std::string& text) {
    const std::vector<std::string> f = split(text, kSep);
    if (f.size() != 10 || f[0] != kVersion || f[1].empty() || f[7].empty()) return std::nullopt;
    Kill k;
    k.species = f[1];
    k.zone = f[7];
    if (!number(f[2], k.level) || !number(f[3], k.mode) || !number(f[4], k.rifle) || !number(f[5], k.bullet) ||
        !number(f[6], k.metres) || !number(f[8], k.shots) || !number(f[9], k.time))
        return std::nullopt;
    // from_chars also accepts "inf" and "nan" for a double, so a parsed distance still has to be
    // tested.
    if (!std::isfinite(k.metres) || k.metres < 0 || k.shots < 0) return std::nullopt;
    return k;
}

void recordShot(ws::SettingsStore& s) {
    hunt().shots += 1;
    bump(s, keys::JournalShots);
}

void recordHit(ws::SettingsStore& s) {
    hunt().hits += 1;
    bump(s, keys::JournalHits);
}

void recordKill(ws::SettingsStore& s, const Kill& given) {
    Kill k = given;
    // The title serves as list entry, key suffix and record field, so it is cleaned once, before
    // the first use.
    k.species = clean(k.species);
    if (k.species.empty()) k.species = "UNKNOWN";
    std::vector<std::string> known = speciesList(s);
    if (std::find(known.begin(), known.end(), k.species) == known.end()) {
        // New species go at the end, which keeps the list in the order first killed.
        known.push_back(k.species);
        std::string joined;
        for (const std::string& t : known) joined += (joined.empty() ? "" : ",") + t;
        s.setString(keys::JournalSpecies, joined);
    }
    bump(s, keys::JournalKillsPrefix + k.species);
    // The cap of 1e8 metres gives at most 1e9 tenths, which fits an int. The strict comparison
    // below lets the earlier shot keep its place on a tie.
    const int tenths = int(std::lround(std::clamp(std::isfinite(k.metres) ? k.metres : 0.0, 0.0, 1e8) * 10));
    if (tenths > readCount(s, keys::JournalLongest)) {
        s.setInt(keys::JournalLongest, tenths);
        s.setString(keys::JournalLongestSpecies, k.species);
    }
    // The count also picks the slot: n = 200 writes slot 0, over the oldest record. At n =
    // 2147483447 the next count becomes 248 instead of 2147483448; both lead to slot 48, and 248
    // still reads as a full ring.
    const int n = readCount(s, keys::JournalRecordCount);
    const std::string text = encode(k);
    s.setString(slotKey(n % kKillRing), text);
    ws::logInfo("JOURNAL: kill recorded: " + text);
    // Past the end of the count the ring keeps turning on its slots; the count stays in range.
    s.setInt(keys::JournalRecordCount, n >= INT32_MAX - kKillRing ? kKillRing + (n + 1) % kKillRing : n + 1);
}

void recordLevel(ws::SettingsStore& s, int level, int score, int seconds, int starCount) {
    // The endless arena, level 41, falls outside this range and leaves no entry.
    if (level < levels::kFirstLevel || level > levels::kLastLevel) return;
    const std::string scoreKey = levelKey(keys::JournalBestScorePrefix, level);
    const std::string timeKey = levelKey(keys::JournalBestTimePrefix, level);
    const std::string starKey = levelKey(keys::StarsPrefix, level);
    // Times are stored as at least 1 second, so a 0, absent or damaged, means no time yet.
    const bool first = !s.hasKey(timeKey) || readCount(s, timeKey) == 0;
    if (std::max(score, 0) > readCount(s, scoreKey) || !s.hasKey(scoreKey)) s.setInt(scoreKey, std::max(score, 0));
    seconds = std::max(seconds, 1);
    if (first || seconds < readCount(s, timeKey)) s.setInt(timeKey, seconds);
    starCount = std::clamp(starCount, 1, 3);
    if (starCount > starsOf(s, level)) s.setInt(starKey, starCount);
}

int starsOf(const ws::SettingsStore& s, int level) {
    const std::string key = levelKey(keys::StarsPrefix, level);
    const int v = readCount(s, key);
    if (v > 3) {
        ws::logWarning("JOURNAL: stored '" + key + "' is " + std::to_string(v) + ", not 0-3 stars; reading it as 0");
        return 0;
    }
    return v;
}

Summary read(const ws::SettingsStore& s) {
    Summary out;
    for (const std::string& t : speciesList(s))
        if (int kills = readCount(s, keys::JournalKillsPrefix + t); kills > 0) out.species.push_back({t, kills});
    out.shots = readCount(s, keys::JournalShots);
    out.hits = readCount(s, keys::JournalHits);
    out.longestMetres = readCount(s, keys::JournalLongest) / 10.0;
    if (out.longestMetres > 0) out.longestSpecies = s.getString(keys::JournalLongestSpecies);
    for (int level = levels::kFirstLevel; level <= levels::kLastLevel; ++level) {
        LevelBest b{level, readCount(s, levelKey(keys::JournalBestScorePrefix, level)),
                    readCount(s, levelKey(keys::JournalBestTimePrefix, level)), starsOf(s, level)};
        out.totalStars += b.stars;
        // A time or a star marks a level as completed; a score alone does not list it.
        if (b.seconds > 0 || b.stars > 0) out.levels.push_back(b);
    }
    const int n = readCount(s, keys::JournalRecordCount);
    const int kept = std::min(n, kKillRing);
    for (int i = 1; i <= kept; ++i) {
        // Walks back from the newest: with n = 203, i = 1 gives slot 2 and i = 200 gives slot 3,
        // the oldest kept.
        const int slot = ((n - i) % kKillRing + kKillRing) % kKillRing;
        const std::string key = slotKey(slot);
        // An absent slot is passed over silently, a damaged one with a log line, so `recent` can
        // be shorter than `kept`.
        if (!s.hasKey(key)) continue;
        const std::string text = s.getString(key);
        if (std::optional<Kill> k = decode(text)) out.recent.push_back(*k);
        else ws::logWarning("JOURNAL: stored '" + key + "' is not a kill record (\"" + text + "\"); skipping it");
    }
    return out;
}

} // namespace journal
