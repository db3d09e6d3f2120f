// The hunting brief's rule line: how this level plays, in one line. Each level content
// carries its own line (LevelRule, written by tools/hunt_scenes.py from the level's kind);
// the endless arena and versus, which have no content, have theirs on the brief itself.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace ws {

class Registry;

/// A level's rule line and its rounds, on its level content.
class LevelRule : public Component {
public:
    std::string rule;
    /// Rounds the hunt starts with (waves included); 0: the level does not say.
    int rounds = 0;
    /// The armory index of the rifle and bullet the rounds were reckoned for (0-10).
    int kit = 0;
    static void bind(Registry& r);
};

/// The live level content's LevelRule, or null.
const LevelRule* liveLevelRule();

/// On the brief's rule text: writes the line whenever the brief shows.
class BriefRule : public Behaviour {
public:
    /// The line of the endless arena (mode 4) and of versus (mode 6).
    std::string endless, versus;

    /// The line for the current mode and level: the mode's own, else the live LevelRule's,
    /// else "" (a level without one shows no rule line).
    std::string line() const;
    void onEnable() override;

    static void bind(Registry& r);
};

} // namespace ws
