// The hunting controller's commands: the names the scene's buttons send to ButtonsArgs, each
// one a function in the table below, and the operations that start, leave and advance a hunt.
#include "hunt/game_manager.h"
#include "hunt/kill_replay.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "animals/attack_ai.h"
#include "hunt/game_manager_detail.h"
#include "hunt/scene_flow.h"
#include "platform/device.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/registered.h"
#include "platform/scenes.h"
#include "state/journal.h"
#include "state/levels.h"
#include "state/store_links.h"
#include "state/stored_keys.h"
#include "weapon/fps_input.h"
#include "weapon/gun.h"
#include "weapon/slow_motion.h"

using namespace ws;
using namespace gm_detail;

// Names are matched exactly: "Pause" is not "pause".
const gameManager::ButtonCommand gameManager::kCommands[] = {
    {"pause", &gameManager::cmdPause},
    {"resume", &gameManager::cmdResume},
    {"home", &gameManager::cmdHome},
    {"homemu", &gameManager::cmdHomeToModes},
    {"restart", &gameManager::cmdRestart},
    {"killreplay", &gameManager::cmdKillReplay},
    {"rateUs", &gameManager::Amarket},
    {"nextt", &gameManager::cmdNextFromPanel},
    {"next", &gameManager::cmdNext},
    {"continue", &gameManager::cmdContinue},
    {"info", &gameManager::startHunt},
    {"reward", &gameManager::payDoubledReward},
    {"networkvideopannelopen", &gameManager::cmdNoVideoOpen},
    {"networkvideopannelclose", &gameManager::cmdNoVideoClose},
    {"Wavepannelshow", &gameManager::cmdNextWave},
    {"revivewatch", &gameManager::cmdReviveWatch},
    {"reviveclose", &gameManager::cmdReviveClose},
    {"TAPTOSKIPREVIVE", &gameManager::cmdRevived},
    {"rematch", &gameManager::cmdRematch},
    {"rematchone", &gameManager::cmdMatchStart},
    {"one", &gameManager::cmdBet100},
    {"Two", &gameManager::cmdBet500},
    {"three", &gameManager::cmdBet1000},
    {"four", &gameManager::cmdBet5000},
    {"five", &gameManager::cmdBet10000},
    {"BETFALSE", &gameManager::cmdBetClose},
};

// Searches the same table that ButtonsArgs dispatches from, with the same exact comparison, so a
// name accepted here is one ButtonsArgs will run.
bool gameManager::hasCommand(std::string_view name) {
    return std::any_of(std::begin(kCommands), std::end(kCommands),
                       [&](const ButtonCommand& c) { return name == c.name; });
}

// Built from the table at each call, in table order, so a new row in kCommands is reported here
// with no second list to keep in step. The strings are copies the caller owns.
std::vector<std::string> gameManager::commandNames() {
    std::vector<std::string> names;
    for (const ButtonCommand& c : kCommands) names.emplace_back(c.name);
    return names;
}

// Walks the table from the top and calls the first matching row's member function on this
// controller. The functions take no arguments, so whatever a command needs has to come from the
// controller or the shared state. An unknown name changes nothing and leaves a warning in the log.
void gameManager::ButtonsArgs(const std::string& BtnName) {
    for (const ButtonCommand& c : kCommands)
        if (BtnName == c.name) {
            (this->*c.run)();
            // Leaves the whole function, not just the loop; otherwise the warning below would also
            // be logged for commands that ran.
            return;
        }
    logWarning("HUNT: no command \"" + BtnName + "\"; the button does nothing");
}

void gameManager::Command(const std::string& BtnName) {
    // The controller is looked up at the moment of the press, so a button bound to this works with
    // whichever controller is current, and a press without one is only logged.
    if (gameManager* gm = instance.get()) gm->ButtonsArgs(BtnName);
    else logWarning("HUNT: command \"" + BtnName + "\" with no hunting controller in the scene; ignored");
}

// ---- pause ------------------------------------------------------------------------------------

void gameManager::cmdPause() {
    // All six parts are checked before the first one is switched, so a missing part leaves the
    // hunt running as it was instead of half paused. cmdResume asks for the same six, because it
    // switches each of them back.
    if (!allPresent(*this, "pause",
                    {need("Player", Player), need("CanvasCamera", CanvasCamera), need("HUD", HUD),
                     need("LevelPausePanel", LevelPausePanel), need("ispannelendless", ispannelendless),
                     need("ispannelendless2cgf", ispannelendless2cgf)}))
        return;
    show(Player, false);
    show(CanvasCamera, true);
    show(HUD, false);
    show(LevelPausePanel, true);
    show(ispannelendless, false);
    show(ispannelendless2cgf, false);
    // A paused hunt stands still: charging animals must not drain health behind the panel.
    paused_ = true;
    // The hold is taken under its own key and timeScale is left alone. cmdResume has to release
    // the same key, and paused_ remembers that there is something to release.
    world().time().hold(kPauseByPlayer);
    // No full-screen advert over a pause: the player wants the game back at a tap.
    ads::smallBanner();
    ads::mediumRectangle();
}

void gameManager::cmdResume() {
    if (!allPresent(*this, "resume",
                    {need("Player", Player), need("CanvasCamera", CanvasCamera), need("HUD", HUD),
                     need("LevelPausePanel", LevelPausePanel), need("ispannelendless", ispannelendless),
                     need("ispannelendless2cgf", ispannelendless2cgf)}))
        return;
    show(Player, true);
    show(CanvasCamera, false);
    show(LevelPausePanel, false);
    // The HUD stays away while the last shot's flight holds the screen.
    show(HUD, !slowMotionBulletImpact::lastShotOnScreen());
    show(ispannelendless, true);
    show(ispannelendless2cgf, true);
    // Only a pause taken by cmdPause is released. A "resume" with no pause before it still
    // switches the panels but leaves the clock's holds untouched.
    if (paused_) {
        world().time().release(kPauseByPlayer);
        paused_ = false;
    }
    ads::hideBanners();
}

// ---- leaving, replaying and advancing -----------------------------------------------------------

bool gameManager::mayLeaveMatch(void (gameManager::*leave)()) {
    // Nothing to ask when no stake is open or the player has already agreed to lose it. Otherwise
    // the question goes up and false tells the caller to stop. With a stake of 500, cmdHome gets
    // false the first time; a YES sets the stake to 0 and runs cmdHome again, which now gets true
    // and goes to the menu.
    if (versusStake_ <= 0 || leavingMatch_) return true;
    const int stake = versusStake_;
    world().module<Device>().showYesNo(
        "LEAVE THE MATCH?", "YOUR " + plain(stake) + " $ STAKE IS LOST",
        [leave] {
            // The handler captures only the leave function and finds the controller through
            // instance when it runs, so an answer that comes when no controller is left does
            // nothing.
            gameManager* g = instance.get();
            if (!g) return;
            logInfo("HUNT: the versus match was left; its stake of " + plain(g->versusStake_) + " $ is lost");
            // The stake is logged first and cleared after, and both fields change before the leave
            // runs again: that second run passes through mayLeaveMatch once more and would
            // otherwise put up the same question.
            g->versusStake_ = 0;
            g->leavingMatch_ = true;
            (g->*leave)();
        },
        nullptr, this);
    return false;
}

void gameManager::cmdHome() {
    // Checked before the stake question, so the player is not asked to give up a stake for a leave
    // that cannot go ahead. The other leaves keep this order too.
    if (!allPresent(*this, "home", {need("loadingPanal", loadingPanal)})) return;
    if (!mayLeaveMatch(&gameManager::cmdHome)) return;
    returnToMenu();
    ads::mediumRectangle();
}

void gameManager::cmdHomeToModes() {
    if (!allPresent(*this, "homemu", {need("loadingPanal", loadingPanal)})) return;
    if (!mayLeaveMatch(&gameManager::cmdHomeToModes)) return;
    // Set only once the leave is certain, so declining the forfeit does not leave the flag behind,
    // and before returnToMenu asks for the menu scene.
    carry::ishomemu = true;
    returnToMenu();
    ads::hideMediumRectangle();
}

void gameManager::cmdRestart() {
    if (!allPresent(*this, "restart", {need("loadingPanal", loadingPanal)})) return;
    if (!mayLeaveMatch(&gameManager::cmdRestart)) return;
    show(loadingPanal, true);
    world().time().timeScale = 1; // a paused level must not restart frozen
    // Loads the scene that is active now. carry::currentLevel is not touched on this path, so the
    // same level number carries into the reload.
    world().scenes().load(world().scenes().activeIndex());
    ads::hideMediumRectangle();
    ads::smallBanner();
}

void gameManager::cmdKillReplay() {
    std::string why;
    // start fills in why when it refuses; a refusal is only logged and the panel stays as it is.
    if (!KillReplay::of(world()).start(why)) logWarning("HUNT: REPLAY: " + why);
}

// Goes on only in the modes that pay numbered levels. In the other modes this button does no more
// than hide the advert rectangle.
void gameManager::cmdNextFromPanel() {
    if (!allPresent(*this, "nextt", {need("loadingPanal", loadingPanal)})) return;
    if (modes::paysLevels(mode())) cmdNext();
    // Has to follow cmdNext, which puts the rectangle up as its last step; hidden earlier, it
    // would be showing again.
    ads::hideMediumRectangle();
}

// Has no mode check of its own: advance decides whether there is a next level and otherwise takes
// the player to the menu.
void gameManager::cmdNext() {
    if (!allPresent(*this, "next", {need("loadingPanal", loadingPanal)})) return;
    advance();
    ads::smallBanner();
    ads::mediumRectangle();
}

void gameManager::cmdContinue() {
    // Only the panel and its first child are required. The second child and the canvas camera's
    // first child are switched when they exist and passed over when they don't.
    const bool hasPanel = LevelCompletePanel && LevelCompletePanel->child(0);
    if (!allPresent(*this, "continue", {{"LevelCompletePanel (with a first child)", hasPanel}})) return;
    LevelCompletePanel->child(0)->setActive(true);
    if (GameObject* c1 = LevelCompletePanel->child(1)) c1->setActive(false);
    if (GameObject* c0 = CanvasCamera ? CanvasCamera->child(0) : nullptr) c0->setActive(true);
    ads::smallBanner();
    ads::mediumRectangle();
}

void gameManager::returnToMenu() {
    show(loadingPanal, true);
    SettingsStore& s = store();
    // Decides which unlock count survives. With level 7 selected, a carried count of 7 and a
    // stored count of 8, the stored 8 is taken into the carry state; without this branch the write
    // below would put 7 over it. With level 3 selected and 7 carried, the branch is skipped and
    // the carried 7 is stored.
    if (campaign() && s.getInt(keys::SelectedLevel) >= carry::TotalUnlockedLevels) {
        carry::TotalUnlockedLevels = s.getInt(keys::TotalUnlockedLevels);
        s.setInt(keys::TotalUnlockedLevels, carry::TotalUnlockedLevels);
    }
    s.setInt(keys::TotalUnlockedLevels, carry::TotalUnlockedLevels);
    world().time().timeScale = 1; // the menu must not open frozen after a pause
    world().scenes().load(levels::kMenuScene);
}

void gameManager::advance() {
    isLevelComplete = true;
    writeAnimalPrices(true, true);
    // Only the numbered levels go on to a next one; where there is none (after level 40, or
    // in the endless arena and versus) the way on is the menu, never a loading screen that
    // waits for nothing.
    const int next = modes::paysLevels(mode()) ? rules::nextLevel(carry::currentLevel) : -1;
    // A negative scene stands for both dead ends, no next level and a next level without a scene,
    // so the single test below covers them.
    const int scene = next > 0 ? levels::sceneForLevel(next) : -1;
    if (scene < 0) {
        logInfo("HUNT: no level after " + plain(carry::currentLevel) + " in this mode; back to the menu");
        returnToMenu();
        return;
    }
    show(loadingPanal, true);
    // Comes after the way back to the menu has been ruled out, so the count rises only when a
    // campaign hunt really moves on to another level.
    if (campaign()) ++carry::UnlockLevels;
    // The carry state has to name the new level before its scene is loaded, as level setup works
    // from that state.
    carry::currentLevel = next;
    world().time().timeScale = 1;
    world().scenes().load(scene);
}

// ---- the start of the hunt -----------------------------------------------------------------------

void gameManager::startHunt() {
    // The mode decides which parts are compulsory: the third argument of need is the condition
    // under which a part counts. A campaign scene can do without wavetextshow, for instance, and
    // the endless arena without isnavi.
    const bool endless = mode() == Mode::Endless, versusPanels = mode() > Mode::HardHunt;
    if (!allPresent(*this, "info",
                    {need("HUD", HUD), need("wavetextshow", wavetextshow, endless),
                     need("isnavi", isnavi, !endless && campaign()), need("infoPanel", infoPanel),
                     need("isskiptrue", isskiptrue), need("Player", Player),
                     need("ispannelendless", ispannelendless, versusPanels),
                     need("ispannelendless2cgf", ispannelendless2cgf, versusPanels),
                     need("ANIMALINTROALL", ANIMALINTROALL)}))
        return;
    show(HUD, true);
    journal::hunt().startedAt = world().time().gameTime; // the clock for stars runs from here
    if (mode() == Mode::Endless) {
        show(wavetextshow, true);
        // Not before: it stands where the intro's "TAP TO SKIP" and the brief's button are.
        if (wavepannel) show(wavepannel, true);
        // Added on top of the ammunition already there, so 10 rounds become 60.
        ammo += 50;
    } else if (campaign()) {
        show(isnavi, true);
    }
    show(infoPanel, false);
    show(isskiptrue, false);
    // The ride is the level's own: the level being played decides it, whatever was completed last.
    if (modes::paysLevels(mode()) && carry::currentLevel == levels::kMovingSpotLevel && !MoveAblePath.empty() &&
        MoveAblePath[0])
        Player->setParent(MoveAblePath[0].get());
    world().time().timeScale = 1;
    show(Player, true);
    enablePlayerControl<FPSInputController>(Player.get());
    if (mode() > Mode::HardHunt) {
        show(ispannelendless, true);
        show(ispannelendless2cgf, true);
    }
    ads::hideBanners();
    // Every species panel goes off before animalcheckall runs, so a panel it switches on is not
    // cleared again. cmdNextWave keeps the same order.
    switchAll(Animalshotminspannel, false, 14);
    switchAll(animalkillcominpannel, false, 14);
    animalcheckall();
    show(ANIMALINTROALL, false);
    // The intro is told to stop last, and only if the scene has one.
    if (destroy* intro = registered<destroy>(world())) intro->isskipstart();
}

// ---- videos and their panels ----------------------------------------------------------------------

void gameManager::cmdNoVideoOpen() {
    if (allPresent(*this, "networkvideopannelopen", {need("NEtworkerrorpannel", NEtworkerrorpannel)}))
        show(NEtworkerrorpannel, true);
    // Called whether or not the panel was found: it settles the hold from what is showing now, so
    // it has to come after the switch.
    holdForOffers();
}
void gameManager::cmdNoVideoClose() {
    if (allPresent(*this, "networkvideopannelclose", {need("NEtworkerrorpannel", NEtworkerrorpannel)}))
        show(NEtworkerrorpannel, false);
    // Closing the notice does not by itself set the world going; if the revive offer is still up,
    // the hold stays.
    holdForOffers();
}

void gameManager::cmdReviveWatch() {
    // Marked before the video is requested, so the flag is already in place however soon the video
    // reports back. Nothing is granted here; cmdRevived does the reviving.
    iswatchrevive = true;
    ads::rewardedVideo();
    ads::hideMediumRectangle();
}

void gameManager::cmdReviveClose() {
    if (!allPresent(*this, "reviveclose", {need("revivepannel", revivepannel)})) return;
    world().time().timeScale = 1;
    show(revivepannel, false);
    // The panel is hidden first so that this call finds no offer standing and lets the world go,
    // and only then is the hunt failed, with the reason that brought the offer up.
    holdForOffers();
    failLevel(reviveReason_);
}

void gameManager::cmdRevived() {
    if (!allPresent(*this, "TAPTOSKIPREVIVE",
                    {need("PLAYERHEALTH", PLAYERHEALTH), need("Player", Player), need("revivepannel", revivepannel),
                     need("ispannelendless", ispannelendless), need("taptoskip", taptoskip)}))
        return;
    ammo += 30;
    // Ammunition and health are both topped up from what is left, not set: 0 rounds become 30, and
    // 1550 is added to the current health.
    PLAYERHEALTH->setValue(PLAYERHEALTH->value() + 1550);
    show(Player, true);
    show(revivepannel, false);
    holdForOffers();
    show(ispannelendless, true);
    resetRifleZoom();
    show(taptoskip, false);
    // Opens the way for another revive offer later in the same hunt.
    istruerevive = true;
    ads::hideMediumRectangle();
    ads::hideBanner();
}

// ---- endless waves and versus ---------------------------------------------------------------------

void gameManager::cmdNextWave() {
    if (!allPresent(*this, "Wavepannelshow",
                    {need("isstartcamtrue", isstartcamtrue), need("waveshowpannel", waveshowpannel),
                     need("wavetextshow", wavetextshow)}))
        return;
    show(isstartcamtrue, true);
    show(waveshowpannel, false);
    world().time().timeScale = 1;
    show(wavetextshow, true);
    if (Attack_AI* a = registered<Attack_AI>(world())) a->isattackslowaaa = true;
    switchAll(Animalshotminspannel, false, 14);
    switchAll(animalkillcominpannel, false, 9);
    // Runs after both panel lists have been cleared, for the new wave's targets.
    animalcheckall();
    ads::hideBanners();
}

// Only returns the player to the choice of stake. The match itself is started by cmdMatchStart.
void gameManager::cmdRematch() {
    if (!allPresent(*this, "rematch",
                    {need("betselectionpannel", betselectionpannel), need("connectingpannel", connectingpannel),
                     need("playerdetailecompleteandfail", playerdetailecompleteandfail),
                     need("ismultiplayercomplete", ismultiplayercomplete),
                     need("ismultiplayerlevelfail", ismultiplayerlevelfail)}))
        return;
    show(betselectionpannel, true);
    show(connectingpannel, false);
    show(playerdetailecompleteandfail, false);
    // The last match's result must not stay up over the next one.
    show(ismultiplayercomplete, false);
    show(ismultiplayerlevelfail, false);
    // While this is set the match counts as decided, which stops the refill of targets and the
    // match clock; left over from the last win, it would freeze the next match.
    versusWinPending_ = false;
}

void gameManager::cmdMatchStart() {
    if (!allPresent(*this, "rematchone",
                    {need("loadingPanal", loadingPanal), need("ismultiplayerlevelfail", ismultiplayerlevelfail),
                     need("playerdetailecompleteandfail", playerdetailecompleteandfail),
                     need("connectingpannel", connectingpannel)}))
        return;
    world().time().timeScale = 1;
    // Levels has one child per mode. The clamp matters because a mode of -1 cast to size_t would
    // become a huge index; it picks child 0 instead.
    if (GameObject* match = Levels ? Levels->child(size_t(std::max(0, carry::currentMode))) : nullptr)
        if (GameObject* first = match->child(0)) first->setActive(true);
    ammo += 30;
    // The last match's winning shot left the rifle waiting for its slow motion to end.
    BBBB();
    show(loadingPanal, true);
    show(ismultiplayerlevelfail, false);
    show(playerdetailecompleteandfail, false);
    show(connectingpannel, true);
    // isload is run by name two seconds later, so the connecting and loading panels are up in the
    // meantime. Renaming that method means changing this string too.
    invoke("isload", 2.0);
}

// The command table holds functions without arguments, so each fixed stake needs its own small
// function: "one" stakes 100 and "five" stakes 10000.
void gameManager::cmdBet100() { bet(100); }
void gameManager::cmdBet500() { bet(500); }
void gameManager::cmdBet1000() { bet(1000); }
void gameManager::cmdBet5000() { bet(5000); }
void gameManager::cmdBet10000() { bet(10000); }

// Goes back to the choice of stake without placing a bet.
void gameManager::cmdBetClose() {
    if (!allPresent(*this, "BETFALSE",
                    {need("inapppannelbet", inapppannelbet), need("betselectionpannel", betselectionpannel)}))
        return;
    show(inapppannelbet, false);
    show(betselectionpannel, true);
}

// ---- small operations of the hunt ------------------------------------------------------------------

void gameManager::starttextshotR() {
    // Meant to be called once per frame, as each call takes off one frame's time. Counting stops
    // after the first step below zero, while the check below still runs on every call.
    if (timeLeft >= 0) {
        timeLeft -= float(world().time().deltaTime);
        setText(startText, fmt::number(double(timeLeft), "0"));
    }
    // The count ends at 1, not 0: going from 1.01 to 0.99 hides istexxt in that same call and
    // clears the rifle's isstarttt.
    if (timeLeft <= 1) {
        show(istexxt, false);
        if (Gun* g = Gun::ins.get()) g->isstarttt = false;
    }
}

void gameManager::isactionwa() {
    // The endless arena and the modes past Versus are left out, so LevelComplete is not scheduled
    // for them from here.
    if (mode() == Mode::Endless || mode() > Mode::Versus) return;
    if (!allPresent(*this, "isactionwa", {need("isslowmotionfalse", isslowmotionfalse)})) return;
    if (stopCam* flight = registered<stopCam>(world())) flight->CameraObjOff();
    Time& t = world().time();
    t.timeScale = 1;
    // The physics step is set along with the time scale; at a scale of 1 it comes to 0.045
    // seconds.
    t.fixedDeltaTime = 0.045 * t.timeScale;
    // Completion is delayed by 1.9 seconds and called by name, so the string must match the
    // method.
    invoke("LevelComplete", 1.9);
    show(isslowmotionfalse, false);
}

void gameManager::Amarket() { world().module<Device>().openUrl(storelinks::detailsPage()); }
