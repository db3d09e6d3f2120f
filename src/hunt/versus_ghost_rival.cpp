/*
 * Runs a versus match against a stored ghost and records the player's own match as a future one.
 * When the found panel appears the rival is loaded; once the panels are gone a recording starts,
 * stamped with the time of the match clock on the same game object; a result panel ends it and
 * files the run. Hits and kills arrive through the shared ghost::recording(), which this code
 * switches on and off and reads back each frame. The order of steps inside update matters, because
 * the clock returns to its full length as soon as a panel shows.
 */
#include "hunt/versus_ghost_rival.h"

#include <algorithm>

#include "hunt/game_manager.h"
#include "hunt/spawners.h"
#include "hunt/versus_clock.h"
#include "platform/engine.h"
#include "platform/input_record.h"
#include "platform/input_tape.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }

bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Assigns only on a difference, so calling it every frame leaves an unchanged text alone.
void put(const Ref<Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

void turn(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

std::string account() { return world().store().getString(keys::LoggedInUser); }

} // namespace

// Takes the first stored ghost of this account and level as the rival and resets what is shown
// about it. With none stored the rival is an empty run, so the figures of an earlier ghost do not
// linger.
void VersusGhostRival::choose() {
    const auto ghosts = ghost::load(world().store(), account(), carry::currentLevel);
    stored = int(ghosts.size());
    facing = !ghosts.empty();
    rival_ = facing ? ghosts.front() : ghost::Run{};
    // Milliseconds to seconds: a finish at 93500 is shown as 93.5, and 0 stands for a ghost that
    // did not win.
    ghostFinish = rival_.won ? float(rival_.finishMs) / 1000.0f : 0.0f;
    ghostTapeFrames = int(rival_.tapeEnd - rival_.tapeFirst);
    ghostKills = 0;
    ghostTotalKills = rival_.kills();
    ghostFirstKill = 0;
    // Takes the first kill in the order of the list; hits before it are passed over.
    for (const ghost::Event& e : rival_.events)
        if (e.kill) {
            ghostFirstKill = float(e.ms) / 1000.0f;
            break;
        }
    // No kill count is -1, so the next call of writeResultScores is sure to write.
    scoresGhost_ = scoresPlayer_ = -1;
    put(foundTitle, facing ? "YOUR GHOST" : "OPPONENT FOUND");
    if (facing)
        put(foundBest, rival_.won ? "BEST TIME " + ghost::clockText(rival_.finishMs)
                                  : "NO FINISH YET, " + std::to_string(rival_.kills()) + " DOWN");
    if (foundBest) turn(foundBest->gameObject(), facing);
    put(themText, facing ? "GHOST" : "OPPONENT");
    if (gameManager* gm = gameManager::instance.get()) {
        // A drawn name beside the ghost would say there is someone else.
        if (facing)
            for (auto* list : {&gm->oponentplayer, &gm->oponentplayergameplay})
                for (const Ref<GameObject>& o : *list) turn(o, false);
    }
    if (facing)
        logInfo("GHOST: versus level " + std::to_string(carry::currentLevel) + " against the player's ghost (" +
                (rival_.won ? "finished at " + ghost::clockText(rival_.finishMs) : std::string("no finish")) + ", " +
                std::to_string(rival_.kills()) + " kills)");
}

// Empties the shared event list and notes where on the input tape the match begins. The run is
// later cut and judged from these marks, so they must be taken on the first frame of the match.
void VersusGhostRival::beginRecording() {
    recording_ = true;
    ms_ = 0;
    elapsed = 0;
    ghost::Recording& rec = ghost::recording();
    rec.on = true;
    rec.nowMs = 0;
    rec.events.clear();
    const InputTape& tape = world().module<InputTape>();
    // A tape started in another scene could not set this match up again, so its frames count only
    // if it is recording and began in the active scene.
    tapeUsable_ = tape.phase() == InputTape::Phase::Recording && tape.record().start.scene == world().scenes().activeIndex();
    tapeFirst_ = uint32_t(tape.framesRecorded());
    lineGhost_ = linePlayer_ = -1;
}

// Turns the recording into a run, attaches the input tape if it covers the whole match, and hands
// both to the store. Recording is switched off first, so a result panel that stays up files the
// match once.
void VersusGhostRival::fileResult(bool won) {
    recording_ = false;
    ghost::Recording& rec = ghost::recording();
    rec.on = false;
    ghost::Run run;
    run.level = carry::currentLevel;
    run.won = won;
    // A win at 0 ms is filed as 1, because 0 is the value a lost match carries.
    run.finishMs = won ? std::max(1, ms_) : 0;
    run.events = rec.events;
    // No event may lie after the finish: in a win at 60000 ms, a kill stamped 60016 becomes 60000.
    // A lost match has no finish, so the general limit applies.
    for (ghost::Event& e : run.events) e.ms = std::min(e.ms, won ? run.finishMs : ghost::kMaxMs);
    std::string tapeText;
    const InputTape& tape = world().module<InputTape>();
    const size_t end = tape.framesRecorded();
    // The state is asked again here because the tape may have stopped or filled up during the
    // match. At least one frame must have been added since the start.
    if (tapeUsable_ && tape.phase() == InputTape::Phase::Recording && !tape.record().full && end > tapeFirst_) {
        // The tape from the scene's start up to the result: the frames before the match set
        // the world up for it. Ghost keys stay out of its copy of the store.
        InputRecord copy = tape.record();
        copy.frames.resize(end);
        size_t keys = 0;
        // Frames refer to ranges in one common key list, so the list may be cut only behind the
        // furthest range. Frames with (first 0, count 2) and (first 2, count 3) need 5 keys.
        for (const InputRecord::Frame& f : copy.frames) keys = std::max(keys, size_t(f.keyFirst) + f.keyCount);
        copy.keys.resize(std::min(keys, copy.keys.size()));
        copy.events.erase(std::remove_if(copy.events.begin(), copy.events.end(),
                                         [&](const InputRecord::Event& e) { return e.frame >= end; }),
                          copy.events.end());
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        for (auto it = copy.start.store.begin(); it != copy.start.store.end();)
            it = ghost::isGhostKey(it->first) ? copy.start.store.erase(it) : std::next(it);
        tapeText = ghost::base64(copy.serialize());
        run.tapeFirst = tapeFirst_;
        run.tapeEnd = uint32_t(end);
    } else {
        logInfo("GHOST: the match on versus level " + std::to_string(run.level) +
                " is kept without its tape (the input tape did not hold all of it)");
    }
    // Slots count from 0 and the log from 1; a negative slot means the run was not kept.
    const int slot = ghost::save(world().store(), account(), run, tapeText);
    logInfo("GHOST: versus level " + std::to_string(run.level) + ": " + ghost::encode(run) +
            (slot >= 0 ? " kept as ghost " + std::to_string(slot + 1) : " is not among the best three"));
}

void VersusGhostRival::writeLine() {
    // beginRecording sets both remembered counts to -1, so a new match writes its line even at 0
    // to 0.
    if (!scoreLine || (ghostKills == lineGhost_ && playerKills == linePlayer_)) return;
    lineGhost_ = ghostKills;
    linePlayer_ = playerKills;
    scoreLine->text = "GHOST " + std::to_string(ghostKills) + " / YOU " + std::to_string(playerKills);
}

void VersusGhostRival::writeResultScores() {
    // Both panels, every frame: the panel that comes up shows the scores from its first frame.
    auto* scores = gameObject()->getComponent<Randomscore>();
    if (!scores || (ghostKills == scoresGhost_ && playerKills == scoresPlayer_)) return;
    scoresGhost_ = ghostKills;
    scoresPlayer_ = playerKills;
    // The panel's own labels say whose each score is.
    const std::string you = std::to_string(playerKills) + " DOWN", them = std::to_string(ghostKills) + " DOWN";
    put(scores->levelcompleteplayer, you);
    put(scores->levelfailplayer, you);
    put(scores->levelcompleteopponent, them);
    put(scores->levelfailopponent, them);
}

void VersusGhostRival::update() {
    gameManager* gm = gameManager::instance.get();
    if (!gm || modes::of(carry::currentMode) != Mode::Versus) return;
    if (!scoreLine && gm->HUD && !lineLookedFor_) {
        // Set before the search, so a HUD without the child is searched and warned about once, not
        // every frame.
        lineLookedFor_ = true;
        if (GameObject* o = gm->HUD->findChild("GhostLine")) scoreLine = o->getComponent<Text>();
        if (!scoreLine) logWarning("GHOST: the HUD has no GhostLine text; a match against a ghost shows no live score");
    }
    const bool found = up(gm->foundoppnentpannel);
    // Only the frame in which the panel appears loads the ghosts; while it stays up the rival does
    // not change.
    if (found && !foundSeen_) choose();
    foundSeen_ = found;

    const bool won = up(gm->ismultiplayercomplete), lost = up(gm->ismultiplayerlevelfail);
    const bool between = up(gm->betselectionpannel) || up(gm->waitingpannel) || found || won || lost ||
                         up(gm->loadingPanal);
    auto* clock = gameObject()->getComponent<VersusMatchClock>();
    // A replayed tape plays a match that was already played, so no new recording starts during it.
    const bool replaying = world().module<InputTape>().replaying();

    // A match runs from the first frame out of the panels to its result.
    if (!between && up(gm->Player) && !recording_ && !replaying) beginRecording();
    // The clock stands still from the winning shot on, so its time then is the finish.
    if (recording_ && !between && clock) {
        // Read only with no panel up. Under a result panel the clock is back at its full length
        // and would give 0, while ms_ must keep the finish time until the run is filed.
        ms_ = clock->elapsedMs();
        ghost::recording().nowMs = ms_;
        elapsed = float(ms_) / 1000.0f;
    }
    // Counted afresh from the events rather than added up. After filing, the last count stays for
    // the result panels.
    if (recording_) playerKills = int(std::count_if(ghost::recording().events.begin(), ghost::recording().events.end(),
                                                    [](const ghost::Event& e) { return e.kill; }));
    // During the match and on its result panels the ghost's kills follow the match time; before
    // that they are taken at 0 ms.
    if (facing) ghostKills = rival_.killsAt(recording_ || won || lost ? ms_ : 0);

    // The ghost's finish before the player's winning shot wins it the match.
    if (facing && recording_ && rival_.won && !between && ms_ >= rival_.finishMs && !gm->versusDecided()) {
        logInfo("GHOST: the ghost finished at " + ghost::clockText(rival_.finishMs) + ", before the player's winning shot");
        // won and lost were read before this call, so the run is filed in a later update, once the
        // fail panel is seen.
        gm->versusLost();
    }
    // Comes after the kill counts, which are taken from the recording only while recording_ is
    // set.
    if (recording_ && (won || lost)) fileResult(won);

    const bool inMatch = facing && !between && up(gm->HUD);
    if (scoreLine) {
        turn(scoreLine->gameObject(), inMatch);
        if (inMatch) writeLine();
    }
    if (facing) writeResultScores();
}

void VersusGhostRival::onDestroy() {
    // A match left before its result is no ghost.
    if (recording_) ghost::recording().on = false;
}

void VersusGhostRival::bind(Registry& r) {
    r.type<VersusGhostRival>("VersusGhostRival")
        .field("foundTitle", &VersusGhostRival::foundTitle)
        .field("foundBest", &VersusGhostRival::foundBest)
        .field("scoreLine", &VersusGhostRival::scoreLine)
        .field("themText", &VersusGhostRival::themText)
        .field("facing", &VersusGhostRival::facing)
        .field("ghostKills", &VersusGhostRival::ghostKills)
        .field("playerKills", &VersusGhostRival::playerKills)
        .field("ghostFinish", &VersusGhostRival::ghostFinish)
        .field("ghostFirstKill", &VersusGhostRival::ghostFirstKill)
        .field("ghostTotalKills", &VersusGhostRival::ghostTotalKills)
        .field("elapsed", &VersusGhostRival::elapsed)
        .field("ghostTapeFrames", &VersusGhostRival::ghostTapeFrames)
        .field("stored", &VersusGhostRival::stored);
}
