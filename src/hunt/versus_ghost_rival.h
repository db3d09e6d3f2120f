// The versus opponent when the player has a ghost of the level (state/versus_ghost.h): the
// found panel names it "YOUR GHOST" with its best time, its kills rise by the match clock
// beside the player's in a HUD line ("GHOST 2 / YOU 1"), it wins when its finish time comes
// before the player's winning shot, and the result panels show both real kill counts.
//
// Every match the player plays to a result is recorded here too (its hits and kills by the
// match clock, its finish, the input tape's frames) and filed among the level's best ghosts.
// The ghost plays its timeline by the clock: a second world replaying its tape beside the
// player's is not possible while the game has one current world.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "state/versus_ghost.h"

namespace ws {
class Registry;
class Text;
class GameObject;
}

class VersusGhostRival : public ws::Behaviour {
public:
    /// The found panel's title and the best-time line under it.
    ws::Ref<ws::Text> foundTitle;
    ws::Ref<ws::Text> foundBest;
    /// The live HUD line, switched on only in a match against a ghost; when the template
    /// leaves it empty, the HUD's child "GhostLine" (the HUD lies outside the template).
    ws::Ref<ws::Text> scoreLine;
    /// The opponent's side of the player details ("OPPONENT", "GHOST" against a ghost).
    ws::Ref<ws::Text> themText;

    /// A ghost is this match's opponent.
    bool facing = false;
    /// Kills so far this match: the ghost's by the clock, the player's.
    int ghostKills = 0;
    int playerKills = 0;
    /// The opponent ghost's finish, seconds of match time; 0 when it never finished.
    float ghostFinish = 0;
    /// The opponent ghost's first kill, seconds of match time (0 when none), and all its kills.
    float ghostFirstKill = 0;
    int ghostTotalKills = 0;
    /// Match time of this match, seconds (it stands still from the winning shot on).
    float elapsed = 0;
    /// The opponent ghost's tape frames (0 when it has none).
    int ghostTapeFrames = 0;
    /// Ghosts stored for this level and account (read when the found panel comes up).
    int stored = 0;

    void update() override;
    void onDestroy() override;

    static void bind(ws::Registry& r);

private:
    void choose();
    void beginRecording();
    void fileResult(bool won);
    void writeLine();
    void writeResultScores();

    ghost::Run rival_;
    bool lineLookedFor_ = false;
    bool foundSeen_ = false, recording_ = false;
    int ms_ = 0;
    uint32_t tapeFirst_ = 0;
    bool tapeUsable_ = false;
    int lineGhost_ = -1, linePlayer_ = -1, scoresGhost_ = -1, scoresPlayer_ = -1;
};
