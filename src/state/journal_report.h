// The journal as a player reads it: the lines the menu's JOURNAL panel shows and
// `wildscope journal` prints.
#pragma once

#include <string>

#include "state/journal.h"

namespace journal {

/// "STAG  3" a line per species, or "NO KILLS YET".
std::string speciesLines(const Summary& s);
/// Longest shot, accuracy, kills, stars and the best scores (the five best levels).
std::string recordLines(const Summary& s);
/// "LEVEL 1  3/3  0:48  200" for each completed level from `from` (an index into
/// `s.levels`), at most `count` of them; "NO LEVEL COMPLETED YET" when none is.
std::string levelLines(const Summary& s, size_t from = 0, size_t count = SIZE_MAX);
/// "M:SS" of whole seconds.
std::string clock(int seconds);

} // namespace journal
