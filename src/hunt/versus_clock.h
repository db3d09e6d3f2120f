// The versus match clock: the player races it (and a ghost, when there is one: versus_ghost_rival.h).
// While a match is on (the rifle up, no bet, search or result panel showing) it counts down
// and writes "TIME LEFT: mm:ss" into the HUD's time text; when it runs out before the
// player's winning shot, the opponent has won and the versus fail panel comes up. Any panel
// of the versus flow sets it back to the full match length, so each match starts afresh.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class VersusMatchClock : public ws::Behaviour {
public:
    /// Length of a match, seconds of game time.
    float matchSeconds = 150;
    /// Seconds left in the match now.
    float timeLeft = 150;

    /// Match time run so far, whole milliseconds.
    int elapsedMs() const;

    void start() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    int shownSecond_ = -1;
};
