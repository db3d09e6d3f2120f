// A versus ghost: the timeline one of the player's own earlier matches produced (match-clock
// time of each hit and kill, the kills, the finish time of a win), kept per account and
// versus level, the best three, with the input tape that played it.
//
// Stored text, one line a ghost (times in whole milliseconds of the match clock):
//   g1|LEVEL|won|FINISH|KILLS|EVENTS|TAPE     or     g1|LEVEL|lost|-|KILLS|EVENTS|TAPE
// EVENTS is "" or a comma list of "hMS" (a round's first hit on an animal) and "kMS" (a kill),
// in time order; TAPE is "none" or "FIRST-END", the match's frames in the tape stored beside it
// (base64 of the input record). A line that does not read is ignored with a log line naming the
// key and what is wrong; nothing else is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {
class SettingsStore;
struct InputRecord;
}

namespace ghost {

/// Ghosts kept per account and level.
inline constexpr int kKept = 3;
/// Events a ghost may hold; a match has far fewer.
inline constexpr size_t kMaxEvents = 400;
/// Longest match time a ghost may name, milliseconds (ten minutes).
inline constexpr int kMaxMs = 600000;

struct Event {
    int ms = 0;        ///< match-clock time, milliseconds from the start
    bool kill = false; ///< a kill; else a round's first hit
};

struct Run {
    int level = 0;
    bool won = false;
    int finishMs = 0; ///< the winning shot's match time (won only)
    std::vector<Event> events;
    /// The match's frames in its stored tape; both 0 when it has none.
    uint32_t tapeFirst = 0, tapeEnd = 0;

    int kills() const;
    /// Kills at match time `ms` (those at `ms` included).
    int killsAt(int ms) const;
    bool hasTape() const { return tapeEnd > tapeFirst; }
};

std::string encode(const Run& run);
/// The ghost in `line`, or nothing with `why` saying what is wrong and where in it.
std::optional<Run> decode(std::string_view line, std::string& why);

/// Whether `a` is a better ghost than `b`: a win beats a loss, a faster win a slower one,
/// more kills a loss with fewer.
bool better(const Run& a, const Run& b);

/// The store keys of slot `slot` (0 best) of `level` for `account` ("" when none logged in).
std::string lineKey(const std::string& account, int level, int slot);
std::string tapeKey(const std::string& account, int level, int slot);
/// Whether `key` is one of the ghosts' keys (a tape kept with a ghost leaves them out).
bool isGhostKey(std::string_view key);

/// The stored ghosts of `level`, best first. A line that does not read is skipped, logged
/// once ("GHOST: ...") with its key; an absent slot ends nothing.
std::vector<Run> load(const ws::SettingsStore& store, const std::string& account, int level);
/// Files `run` among the kept ghosts of its level with its tape's bytes (`tape` may be
/// empty); the worst drops out with its tape when there are more than kKept. A slot holding
/// a text of another version ("g2|...") is left alone; a damaged "g1" line is written over.
/// Returns the slot it took, or -1 when it is not among the best.
int save(ws::SettingsStore& store, const std::string& account, const Run& run, const std::string& tape);
/// The tape kept with slot `slot` of `level`, or nothing with `why`.
std::optional<ws::InputRecord> loadTape(const ws::SettingsStore& store, const std::string& account, int level,
                                        int slot, std::string& why);

std::string base64(std::string_view bytes);
/// Nothing when `text` is not base64.
std::optional<std::string> unbase64(std::string_view text);

/// The match being recorded now (one at a time in a process): the hunt sets `on` and the
/// match time each frame, the rifle's hits land in `events`.
struct Recording {
    bool on = false;
    int nowMs = 0;
    std::vector<Event> events;
};
Recording& recording();
/// A hit on an animal at the match time now: a round's first (`firstOfRound`) and/or a kill.
/// Nothing while no match records.
void noteHit(bool firstOfRound, bool killed);

/// "01:12" for 72.4 s: a best time as the found panel shows it.
std::string clockText(int ms);

} // namespace ghost
