// The menu's JOURNAL panel, the stars on each level button and the main menu's stars total:
// each reads the hunting journal (state/journal.h) from the store when it shows.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class JournalPanel : public ws::Behaviour {
public:
    /// Kills per species; records (longest shot, accuracy, best scores); levels in two columns.
    ws::Ref<ws::Text> speciesText, recordsText, levelsText, levelsText2;
    /// Levels listed in the first column before the second begins.
    int levelsPerColumn = 20;

    void onEnable() override;
    static void bind(ws::Registry& r);
};

/// On a level button: its earned-star marks ("On" children) show the level's best stars.
class LevelStarMarks : public ws::Behaviour {
public:
    int level = 0;
    /// The marks for one, two and three stars.
    std::vector<ws::Ref<ws::GameObject>> marks;

    void onEnable() override;
    static void bind(ws::Registry& r);
};

/// On a text: "STARS 12 / 120", the stars of every level added up.
class StarsTotal : public ws::Behaviour {
public:
    void onEnable() override;
    static void bind(ws::Registry& r);
};
