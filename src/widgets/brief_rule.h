// The hunting brief's rule line: how this level plays, in one line. Each level content
// carries its own line (LevelRule, written by tools/hunt_scenes.py from the level's kind);
// the endless arena and versus, which have no content, have theirs on the brief itself.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace ws {

class Registry;

/// A level's rule line, on its level content.
class LevelRule : public Component {
public:
    std::string rule;
    static void bind(Registry& r);
};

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
