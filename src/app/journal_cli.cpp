/*
 * Turns the stored hunting journal into one string and writes it to a stream. runJournal picks the
 * folder, opens its settings.db read-only and reads a Summary from it, which journalJson or
 * journalText then formats. Both formatters work from the Summary alone and never touch the store.
 */
#include "app/journal_cli.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/paths.h"
#include "platform/store.h"
#include "state/journal_report.h"

namespace ws {

namespace {
// One decimal, as the journal keeps it, without the binary tail of a double.
double tenth(double m) { return std::round(m * 10) / 10; }
} // namespace

std::string journalJson(const journal::Summary& s) {
    using J = nlohmann::ordered_json;
    // An ordered_json keeps the order of insertion, so the order of the statements below is the
    // order of the printed fields; moving one changes the document.
    J doc;
    doc["shots"] = s.shots;
    doc["hits"] = s.hits;
    doc["accuracyPercent"] = s.accuracyPercent();
    // tenth turns 123.456 into 1234.56, rounds that to 1235 and gives 123.5.
    doc["longestShot"] = {{"metres", tenth(s.longestMetres)}, {"species", s.longestSpecies}};
    doc["totalStars"] = s.totalStars;
    // Set to an array before the loop, so that a journal without species prints [] and not a
    // missing field.
    doc["species"] = J::array();
    for (const auto& sp : s.species) doc["species"].push_back({{"title", sp.title}, {"kills", sp.kills}});
    doc["levels"] = J::array();
    for (const auto& b : s.levels)
        doc["levels"].push_back({{"level", b.level}, {"score", b.score}, {"seconds", b.seconds}, {"stars", b.stars}});
    doc["recentKills"] = J::array();
    for (const auto& k : s.recent)
        doc["recentKills"].push_back({{"species", k.species}, {"level", k.level}, {"mode", k.mode}, {"rifle", k.rifle},
                                      {"bullet", k.bullet}, {"metres", tenth(k.metres)}, {"zone", k.zone},
                                      {"shots", k.shots}, {"time", k.time}});
    // Text that is not UTF-8 (a damaged title) is replaced, never a thrown error.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string journalText(const journal::Summary& s) {
    return "KILLS\n" + journal::speciesLines(s) + "\n\nRECORDS\n" + journal::recordLines(s) + "\n\nLEVELS\n" +
           journal::levelLines(s) + "\n";
}

int runJournal(const std::filesystem::path& dataDir, bool json, std::FILE* out) {
    const std::filesystem::path dir = dataDir.empty() ? userDataDir() : dataDir;
    std::unique_ptr<SettingsStore> store = SettingsStore::openReadOnly(dir / "settings.db");
    const journal::Summary s = journal::read(*store);
    const std::string text = json ? journalJson(s) : journalText(s);
    std::fputs(text.c_str(), out);
    return 0;
}

} // namespace ws
