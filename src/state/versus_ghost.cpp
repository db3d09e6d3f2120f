/*
 * Keeps the best versus runs of each account and level as lines of text in the settings store,
 * with an optional input tape in base64 under a matching key. save() ranks the new run among the
 * stored ones and rewrites the slots in that order; load() returns the runs best first, and
 * loadTape() fetches the tape of one slot. Stored lines go through decode(), which checks each
 * field and gives a reason when it refuses one. During a match, noteHit() adds events to the
 * shared recording, in the form a Run holds them.
 */
#include "state/versus_ghost.h"

#include <algorithm>
#include <charconv>

#include "platform/input_record.h"
#include "platform/log.h"
#include "platform/store.h"

namespace ghost {

namespace {

constexpr std::string_view kLinePrefix = "VersusGhost";
constexpr std::string_view kTapePrefix = "VersusGhostTape";

// The pieces are views into `s` and hold only as long as its text does.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// A whole number of digits only (no sign, no spaces), at most `top`.
std::optional<long long> whole(std::string_view s, long long top) {
    if (s.empty() || s.size() > 12) return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > top) return std::nullopt;
    return v;
}

std::string suffix(const std::string& account) { return account.empty() ? std::string() : "@" + account; }

} // namespace

int Run::kills() const {
    return int(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kill; }));
}

int Run::killsAt(int ms) const {
    int n = 0;
    for (const Event& e : events) {
        // Stopping here relies on events being in time order, which decode() enforces. An event at
        // exactly `ms` still counts.
        if (e.ms > ms) break;
        if (e.kill) ++n;
    }
    return n;
}

// A win on level 3 might read "g1|3|won|61500|2|h4000,k4000,k52000|0-3690": level, result, finish
// in ms, kills, events, tape frames. A lost run has "-" for its finish.
std::string encode(const Run& run) {
    std::string s = "g1|" + std::to_string(run.level) + (run.won ? "|won|" + std::to_string(run.finishMs) : "|lost|-");
    s += "|" + std::to_string(run.kills()) + "|";
    for (size_t i = 0; i < run.events.size(); ++i) {
        if (i) s += ',';
        s += run.events[i].kill ? 'k' : 'h';
        s += std::to_string(run.events[i].ms);
    }
    s += run.hasTape() ? "|" + std::to_string(run.tapeFirst) + "-" + std::to_string(run.tapeEnd) : "|none";
    return s;
}

std::optional<Run> decode(std::string_view line, std::string& why) {
    const auto f = split(line, '|');
    // The version is tested before the field count, so a line in another format is reported as
    // unknown and not as malformed.
    if (f.empty() || f[0] != "g1") {
        why = "it is not a ghost this version knows (it starts '" + std::string(f.empty() ? "" : f[0].substr(0, 8)) + "')";
        return std::nullopt;
    }
    if (f.size() != 7) {
        why = "it has " + std::to_string(f.size()) + " fields, not 7";
        return std::nullopt;
    }
    Run run;
    const auto level = whole(f[1], 1000);
    if (!level) {
        why = "its level '" + std::string(f[1]) + "' is not a whole number from 0 to 1000";
        return std::nullopt;
    }
    run.level = int(*level);
    if (f[2] == "won") {
        const auto finish = whole(f[3], kMaxMs);
        if (!finish || *finish == 0) {
            why = "its finish time '" + std::string(f[3]) + "' is not 1 to " + std::to_string(kMaxMs) + " ms";
            return std::nullopt;
        }
        run.won = true;
        run.finishMs = int(*finish);
    } else if (f[2] == "lost") {
        if (f[3] != "-") {
            why = "a lost match has no finish time, but it names '" + std::string(f[3]) + "'";
            return std::nullopt;
        }
    } else {
        why = "its result '" + std::string(f[2]) + "' is neither 'won' nor 'lost'";
        return std::nullopt;
    }
    const auto kills = whole(f[4], long(kMaxEvents));
    if (!kills) {
        why = "its kills '" + std::string(f[4]) + "' are not a whole number up to " + std::to_string(kMaxEvents);
        return std::nullopt;
    }
    // An empty field means no events; splitting it would give one empty item, which the loop
    // refuses.
    if (!f[5].empty()) {
        const auto items = split(f[5], ',');
        if (items.size() > kMaxEvents) {
            why = "it holds " + std::to_string(items.size()) + " events, more than " + std::to_string(kMaxEvents);
            return std::nullopt;
        }
        int last = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string_view it = items[i];
            const auto ms = it.size() > 1 ? whole(it.substr(1), kMaxMs) : std::nullopt;
            if ((it.empty() || (it[0] != 'h' && it[0] != 'k')) || !ms) {
                why = "event " + std::to_string(i + 1) + " '" + std::string(it) + "' is not h or k and a time in ms";
                return std::nullopt;
            }
            // Equal times are allowed, because noteHit() stores a hit and its kill at the same
            // moment.
            if (int(*ms) < last) {
                why = "event " + std::to_string(i + 1) + " at " + std::to_string(*ms) + " ms comes before the one before it";
                return std::nullopt;
            }
            if (run.won && int(*ms) > run.finishMs) {
                why = "event " + std::to_string(i + 1) + " at " + std::to_string(*ms) + " ms comes after the finish";
                return std::nullopt;
            }
            last = int(*ms);
            run.events.push_back({last, it[0] == 'k'});
        }
    }
    // The kill count repeats what the events say and serves as a check on them: "3" beside two k
    // events refuses the line.
    if (run.kills() != int(*kills)) {
        why = "it says " + std::to_string(*kills) + " kills but its events hold " + std::to_string(run.kills());
        return std::nullopt;
    }
    if (f[6] != "none") {
        const auto range = split(f[6], '-');
        const auto first = range.size() == 2 ? whole(range[0], ws::InputRecord::kMaxFrames) : std::nullopt;
        const auto end = range.size() == 2 ? whole(range[1], ws::InputRecord::kMaxFrames) : std::nullopt;
        // A range must cover at least one frame, so "5-5" is refused.
        if (!first || !end || *end <= *first) {
            why = "its tape frames '" + std::string(f[6]) + "' are not 'none' or FIRST-END with FIRST below END";
            return std::nullopt;
        }
        run.tapeFirst = uint32_t(*first);
        run.tapeEnd = uint32_t(*end);
    }
    return run;
}

// A win beats a loss, two wins compare by the shorter time and two losses by the number of kills.
// Equal runs give false both ways, which sorting requires and save() uses to place ties.
bool better(const Run& a, const Run& b) {
    if (a.won != b.won) return a.won;
    if (a.won) return a.finishMs < b.finishMs;
    return a.kills() > b.kills();
}

// Level 3, slot 1 and account "abc" give "VersusGhost3_1@abc"; an empty account adds no suffix.
std::string lineKey(const std::string& account, int level, int slot) {
    return std::string(kLinePrefix) + std::to_string(level) + "_" + std::to_string(slot) + suffix(account);
}

std::string tapeKey(const std::string& account, int level, int slot) {
    return std::string(kTapePrefix) + std::to_string(level) + "_" + std::to_string(slot) + suffix(account);
}

// Matches tape keys too, as their prefix begins with the line prefix.
bool isGhostKey(std::string_view key) { return key.substr(0, kLinePrefix.size()) == kLinePrefix; }

namespace {

// A run together with the slot it was read from, which save() needs to find its tape.
struct Slot {
    Run run;
    int slot = 0;
};

std::vector<Slot> loadSlots(const ws::SettingsStore& store, const std::string& account, int level) {
    std::vector<Slot> out;
    for (int i = 0; i < kKept; ++i) {
        const std::string key = lineKey(account, level, i);
        if (!store.hasKey(key)) continue;
        std::string why;
        auto run = decode(store.getString(key), why);
        // The level is stored both in the key and in the line; when they differ, the run is left
        // out.
        if (run && run->level != level) {
            why = "it is a ghost of level " + std::to_string(run->level) + ", kept under level " + std::to_string(level);
            run.reset();
        }
        if (!run) {
            ws::logWarning("GHOST: the stored ghost '" + key + "' is ignored: " + why);
            continue;
        }
        out.push_back({std::move(*run), i});
    }
    // Runs that tie keep their slot order, which is the rank order save() wrote them in.
    std::stable_sort(out.begin(), out.end(), [](const Slot& a, const Slot& b) { return better(a.run, b.run); });
    return out;
}

} // namespace

std::vector<Run> load(const ws::SettingsStore& store, const std::string& account, int level) {
    std::vector<Run> out;
    for (Slot& s : loadSlots(store, account, level)) out.push_back(std::move(s.run));
    return out;
}

int save(ws::SettingsStore& store, const std::string& account, const Run& run, const std::string& tape) {
    std::vector<Slot> kept = loadSlots(store, account, run.level);
    std::vector<std::string> tapes;
    // Tapes are read before anything is written, because the loop below writes over the same slots
    // and would destroy those it still has to move.
    for (const Slot& s : kept) tapes.push_back(store.getString(tapeKey(account, run.level, s.slot)));
    // A new ghost goes after those it ties with: the older one stays the opponent.
    size_t at = 0;
    while (at < kept.size() && !better(run, kept[at].run)) ++at;
    // The new run has no slot yet, hence -1; `kept` and `tapes` must stay in step, index by index.
    kept.insert(kept.begin() + long(at), Slot{run, -1});
    tapes.insert(tapes.begin() + long(at), tape);
    // A slot holding a later version's ghost is left as it is; a damaged one is written over.
    std::vector<int> free;
    // Slots of readable ghosts are listed here as well, since they are all rewritten in rank
    // order.
    for (int i = 0; i < kKept; ++i) {
        const std::string text = store.getString(lineKey(account, run.level, i));
        if (text.empty() || text.rfind("g1|", 0) == 0) free.push_back(i);
    }
    int took = -1;
    // Rank n goes to the nth usable slot. With two such slots holding A and B, a new run ranked
    // between them takes the second and B drops out. If the new run itself finds no slot, the
    // result is -1.
    for (size_t n = 0; n < free.size(); ++n) {
        const int i = free[n];
        const std::string lk = lineKey(account, run.level, i), tk = tapeKey(account, run.level, i);
        if (n < kept.size()) {
            Run r = kept[n].run;
            // Without a tape the frame range is cleared and the slot's former tape deleted, so the
            // line is not paired with another run's input.
            if (tapes[n].empty()) r.tapeFirst = r.tapeEnd = 0;
            store.setString(lk, encode(r));
            if (tapes[n].empty()) store.deleteKey(tk);
            else store.setString(tk, tapes[n]);
            if (n == at) took = i;
        } else {
            // Usable slots beyond the last rank are emptied, which also clears out damaged lines.
            store.deleteKey(lk);
            store.deleteKey(tk);
        }
    }
    return took;
}

std::optional<ws::InputRecord> loadTape(const ws::SettingsStore& store, const std::string& account, int level,
                                        int slot, std::string& why) {
    const std::string key = tapeKey(account, level, slot);
    if (!store.hasKey(key)) {
        why = "'" + key + "' is not stored";
        return std::nullopt;
    }
    const auto bytes = unbase64(store.getString(key));
    if (!bytes) {
        why = "'" + key + "' is not base64";
        return std::nullopt;
    }
    auto rec = ws::InputRecord::parse(*bytes, why);
    // The parser's reason gets the key put in front, so a caller can tell which entry failed.
    if (!rec) why = "'" + key + "': " + why;
    return rec;
}

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Going through uint8_t keeps bytes of 128 and up from being sign-extended over the other
        // bits. Three bytes fill 24 bits, cut into four digits of 6; "Hi" has only two bytes and
        // becomes "SGk=".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> unbase64(std::string_view text) {
    // Empty text passes and decodes to an empty string; line breaks and spaces are refused.
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group; an '=' anywhere else has no digit value and fails
        // the text.
        const int pad = last ? int(text[i + 3] == '=') + int(text[i + 2] == '=') : 0;
        if (pad == 1 && text[i + 2] == '=') return std::nullopt; // "x=y=" style
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded places count as zero bits, and the bytes they would make are left out below:
            // "SGk=" has one pad and gives two bytes.
            const int d = k >= 4 - pad ? 0 : value(text[i + size_t(k)]);
            if (d < 0) return std::nullopt;
            v = (v << 6) | uint32_t(d);
        }
        out += char((v >> 16) & 255);
        if (pad < 2) out += char((v >> 8) & 255);
        if (pad < 1) out += char(v & 255);
    }
    return out;
}

Recording& recording() {
    static Recording r;
    return r;
}

void noteHit(bool firstOfRound, bool killed) {
    Recording& r = recording();
    // One call can add two events, so room for both is required; this keeps a recording within the
    // kMaxEvents that decode() accepts.
    if (!r.on || r.events.size() + 2 > kMaxEvents) return;
    // The hit goes in before the kill. A further animal killed by the same round adds only a kill.
    if (firstOfRound) r.events.push_back({r.nowMs, false});
    if (killed) r.events.push_back({r.nowMs, true});
}

std::string clockText(int ms) {
    // Part seconds are cut off and negative times count as zero: 61500 gives "01:01".
    const int s = std::max(0, ms) / 1000;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(s / 60) + ":" + two(s % 60);
}

} // namespace ghost
