/*
 * Fills the journal's texts and star marks from the stored hunting journal. Each onEnable reads
 * the store anew and writes straight into the scene objects, so nothing is cached between openings
 * and progress made in a hunt shows at the next opening. The bind functions register the types and
 * their scene-set fields.
 */
#include "menu/journal_panel.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/registry.h"
#include "state/journal.h"
#include "state/journal_report.h"

using namespace ws;

namespace {
void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
} // namespace

void JournalPanel::onEnable() {
    const journal::Summary s = journal::read(Engine::current()->store());
    // Raised to at least 1 before the cast: a negative setting would turn into a huge size_t.
    const size_t column = size_t(std::max(levelsPerColumn, 1));
    setText(speciesText, journal::speciesLines(s));
    setText(recordsText, journal::recordLines(s));
    setText(levelsText, journal::levelLines(s, 0, column));
    // Starts where the first column ended: with 20 per column, at offset 20.
    setText(levelsText2, journal::levelLines(s, column, column));
}

void JournalPanel::bind(Registry& r) {
    r.type<JournalPanel>("JournalPanel")
        .field("speciesText", &JournalPanel::speciesText)
        .field("recordsText", &JournalPanel::recordsText)
        .field("levelsText", &JournalPanel::levelsText)
        .field("levelsText2", &JournalPanel::levelsText2)
        .field("levelsPerColumn", &JournalPanel::levelsPerColumn);
}

void LevelStarMarks::onEnable() {
    const int stars = journal::starsOf(Engine::current()->store(), level);
    // Mark i is lit when i < stars: 2 stars light marks 0 and 1 and switch mark 2 off.
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->setActive(int(i) < stars);
}

void LevelStarMarks::bind(Registry& r) {
    r.type<LevelStarMarks>("LevelStarMarks")
        .field("level", &LevelStarMarks::level)
        .field("marks", &LevelStarMarks::marks);
}

void StarsTotal::onEnable() {
    if (Text* t = gameObject()->getComponent<Text>())
        t->text = "STARS " + std::to_string(journal::read(Engine::current()->store()).totalStars) + " / 120";
}

void StarsTotal::bind(Registry& r) { r.type<StarsTotal>("StarsTotal"); }
