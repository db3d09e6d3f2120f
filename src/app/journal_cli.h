// `wildscope journal`: the hunting journal printed from the command line, as text or as a
// JSON document. It only reads the store (a private copy), so it runs beside a game.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "state/journal.h"

namespace ws {

/// The journal as a JSON document whose fields keep their names and order:
/// {"shots", "hits", "accuracyPercent", "longestShot": {"metres", "species"}, "totalStars",
///  "species": [{"title", "kills"}], "levels": [{"level", "score", "seconds", "stars"}],
///  "recentKills": [{"species", "level", "mode", "rifle", "bullet", "metres", "zone", "shots", "time"}]}
/// (recent kills newest first).
std::string journalJson(const journal::Summary& s);
/// The journal as the menu's panel shows it, under headings.
std::string journalText(const journal::Summary& s);
/// Prints the journal of the store in `dataDir` (the player's folder when empty). 0 always:
/// a missing or damaged store prints an empty journal, and the log says why.
int runJournal(const std::filesystem::path& dataDir, bool json, std::FILE* out);

} // namespace ws
