// The hunting controller's level setup, its frame tick and clock, and its registration.
// The tally and outcome, payments, commands, and the endless and versus modes are in the
// other game_manager_*.cpp files.
#include "hunt/game_manager.h"
#include "hunt/kill_replay.h"

#include <cmath>

#include "hunt/game_manager_detail.h"
#include "platform/audio.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "state/journal.h"
#include "state/levels.h"
#include "state/stored_keys.h"
#include "weapon/gun.h"
#include "widgets/brief_rule.h"

using namespace ws;
using namespace gm_detail;

// Empty until awake() has run, so the code that reads it tests for null first.
Ref<gameManager> gameManager::instance;
// Static, so the value outlives a controller; start() clears it for the new hunt.
bool gameManager::isLevelComplete = false;
int gameManager::Wavescount = 0;

// ---- helpers shared by the controller's files -----------------------------------------------

namespace gm_detail {

// Clears the rifle's zoom flag and its slider together, so that the two agree. With no rifle in
// the scene it does nothing, and a rifle without a slider still has its flag cleared.
void resetRifleZoom() {
    Gun* g = Gun::ins.get();
    if (!g) return;
    g->Zooming = false;
    if (g->zoomDelt) g->zoomDelt->setValue(0);
}

} // namespace gm_detail

// ---- level setup ------------------------------------------------------------------------------

void gameManager::switchAll(std::vector<Ref<GameObject>>& list, bool on, size_t count) {
    // `count` is an upper limit, not a promise about the length: with 5 entries and a count of 3,
    // entries 0 to 2 are switched, and a count of 9 stops at the end of the list. Empty entries
    // are passed over.
    for (size_t i = 0; i < list.size() && i < count; ++i)
        if (list[i]) list[i]->setActive(on);
}

// Wakes what the scene already holds and publishes the controller. The environment placer wakes
// after this, so anything that depends on the copied level content, such as the target count and
// the firing spot, has to wait for start().
void gameManager::awake() {
    const int level = carry::currentLevel;
    // The level number is the index itself, with no shift: level 7 wakes entry 7. The sign is
    // tested before the cast to an unsigned size.
    if (level >= 0 && size_t(level) < ANIMALS.size() && ANIMALS[size_t(level)]) {
        ANIMALS[size_t(level)]->setActive(true);
    } else if (mode() <= Mode::WildTrack) {
        // The test above compares modes by their order in the enum: WildTrack and the modes before
        // it need an animal group, the ones after it go on without. Reordering `Mode` would change
        // which hunts count as broken.
        markBroken("level " + plain(level) + " has no animal group (ANIMALS has " + plain(int(ANIMALS.size())) +
                   " entries)");
    }
    // The reference is stored before the object is switched off, so the object can be reached
    // later without another search by tag.
    if (GameObject* nav = world().findWithTag("NAV")) {
        isnavi = nav;
        nav->setActive(false);
    }
    carry::TotalUnlockedLevels = store().getInt(keys::TotalUnlockedLevels);
    // Both unlock counters must be zero or below for the player to count as new: 0 and 0 gives
    // true, 0 and 1 gives false. The answer is taken once, so a counter stored later in the hunt
    // does not alter it.
    newPlayersFirstHunt_ = store().getInt(keys::levelsUnlock) <= 0 && store().getInt(keys::levelsUnlockunlock) <= 0;
    // Other behaviours find the controller from here on. The environment placer reads this in its
    // own awake() and can only log a problem, not mark the hunt broken, when it is still empty.
    instance = this;
    // The time scale belongs to the engine's clock, not to this controller, so a clock that was
    // slowed or stopped is set back to normal speed before the hunt begins.
    world().time().timeScale = 1;
    if (loadingPanal) loadingPanal->setActive(false);
    isAmo = false;
    isCashDoubler = false;
    if (mode() == Mode::Endless) {
        // The wave state is reset before wavegenerator() runs. The count is static, so without
        // this a second endless hunt would go on from the waves of the one before.
        Wavescount = 0;
        endlessArmed_ = false;
        endlessStepAt_ = world().time().gameTime;
        wavegenerator();
    }
    // Versus names its target by its own check; the level group's would stand beside it.
    if (mode() != Mode::Versus) animalcheckall();
}

// Runs once the level content is in place: it fills the brief, sets the rounds, counts the targets
// and stands the player at the firing spot. A problem found on the way only marks the hunt as
// broken and lets the rest run; the fail panel is raised at the very end.
void gameManager::start() {
    // Has to come before CheckForAnimalSound(), which puts its clip on this source.
    if (GameObject* roar = world().find("Roar")) audio_ = roar->getComponent<AudioSource>();
    CheckForAnimalSound();
    show(HUD, false);
    const LevelRule* levelRule = liveLevelRule();
    // With no live rule for the level, 0 is passed as the rule's rounds, and startingRounds()
    // decides from that, the mode, the carried rounds and whether this is a wave level.
    ammo = rules::startingRounds(mode(), levelRule ? levelRule->rounds : 0, carry::currentAmmo,
                                 levels::isWaveLevel(carry::currentLevel));
    if (infoRoundsText) setText(infoRoundsText, plain(ammo)); // a brief may have no rounds line
    // Must be fresh before the first update(), which passes this record's shot count to the kill
    // replay on each frame.
    journal::hunt() = {0, 0, world().time().gameTime};
    KillReplay::of(world()).levelStarted();
    world().time().timeScale = 1;
    isLevelComplete = false;
    // The stored number works in reverse: anything but 0 under this key pauses the audio, and 0
    // lets it play. Hunts outside the campaign leave the audio as it is.
    if (campaign()) world().module<Audio>().setPaused(store().getInt(keys::sound) != 0);
    // Counted here and not in awake(), because the count takes in active objects only: the level's
    // animal group is switched on there, and the placer copies the level content after that.
    const int targets = world().countTag("Enemy");
    // Zero targets is an error only in the modes that pay by level. An endless hunt has none at
    // this point, as its waves come later.
    if (modes::paysLevels(mode()) && targets == 0)
        markBroken("level " + plain(carry::currentLevel) + " has no targets (no active object tagged \"Enemy\")");
    if (campaign() || mode() == Mode::WildTrack) {
        setText(infoTargetText, plain(targets));
    }
    setText(infoRewardText, plain(carry::currentCash) + " $");
    // The amount written to infoRewardText above stays, so the brief shows it with EACH WAVE PAYS
    // as its label. The table holds pointers to the references, and a text the scene leaves unset
    // is skipped.
    if (mode() == Mode::Endless) {
        // The waves come after the start, so a count of targets would read 0.
        for (auto [t, line] : {std::pair{&animalsnameintroCOMPLETE, "ENDLESS ARENA"}, {&infoTargetsLabel, "WAVES"},
                               {&infoTargetText, "NO END"}, {&infoRewardLabel, "EACH WAVE PAYS"}})
            if (*t) setText(*t, line);
    }
    if (mode() != Mode::Endless) {
        // POSITIONS was filled by the environment placer with the object tagged "level". Its first
        // child is the spot used; an endless hunt skips this block and leaves the player where the
        // scene has it.
        GameObject* spots = POSITIONS.get();
        GameObject* spot = spots ? spots->child(0) : nullptr;
        if (spot && Player) {
            Player->setPosition(spot->position());
            Player->setRotation(spot->localRotation());
        } else if (mode() == Mode::Versus) {
            // Versus can be played from the scene's own position, so here a missing spot is a
            // warning and does not break the hunt.
            logWarning("HUNT: the versus level has no firing spot; the player stays where the scene put it");
        } else {
            markBroken("level " + plain(carry::currentLevel) +
                       " has no firing spot (no object tagged \"level\" with a child)");
        }
    }
    // A versus hunt opens on the bets: the match starts once an opponent is "found".
    if (mode() == Mode::Versus && betselectionpannel) show(betselectionpannel, true);
    ads::hideBanners();
    // Fills the intro's price texts only; the complete panel's pair is left alone at this point.
    writeAnimalPrices(false, true);
    // Kept last so that it covers problems noted by awake(), by the placer and by the steps above,
    // and so that no later step here changes the panels it sets.
    if (broken_) showFailSafe();
}

// Records that the level cannot be played, without touching any panel, so it may be called before
// the scene is ready. Only the first call writes to the log, while brokenWhy_ takes the latest
// reason: if the animal group and the firing spot are both missing, the log names the group and
// brokenWhy_ the spot.
void gameManager::markBroken(const std::string& why) {
    if (!broken_) logError("HUNT: " + why + "; the level cannot be played and shows its fail panel");
    broken_ = true;
    brokenWhy_ = why;
}

// Switches the panels directly and does not go through LevelFail(), so none of that method's steps
// run for a level that could not be played. Each reference is tested, as a broken scene may lack
// some of them.
void gameManager::showFailSafe() {
    if (HUD) HUD->setActive(false);
    if (Player) Player->setActive(false);
    if (infoPanel) infoPanel->setActive(false);
    if (CanvasCamera) CanvasCamera->setActive(true);
    if (LevelFailPanel) LevelFailPanel->setActive(true);
}

// Refreshes the texts from the store on each frame instead of waiting to be told of a change. Code
// that pays or spends therefore only has to write the stored balance; it need not know which texts
// show it.
void gameManager::update() {
    // Receives the running total of shots, not the shots of this frame.
    KillReplay::of(world()).huntFrame(journal::hunt().shots);
    // Every balance on screen reads the stored one, so a payment shows the frame it lands.
    SettingsStore& s = store();
    // Formatted once and shared by the texts below, so the gameplay, pause and complete panels
    // cannot show different balances within one frame.
    const std::string cash = plain(s.getInt(keys::reward));
    const std::string diamonds = plain(s.getInt(keys::Diamonds));
    setText(scorenametext, cash);
    setText(scorenametextcomplete, cash);
    setText(scoreametextgameplay, diamonds);
    setText(scoreametextgameplaycomplete, diamonds);
    // This text and the next two are optional: a scene without them leaves the references unset.
    if (pauseCashText) setText(pauseCashText, cash);
    if (pauseDiamondsText) setText(pauseDiamondsText, diamonds);
    if (betBalanceText) setText(betBalanceText, "YOUR CASH " + cash + " $");
    Enemycount();
    const std::string name = s.getString(keys::NAME);
    setText(usernametext, name);
    setText(usernametextgameplay, name);
    holdForOffers();
}

// Writes the chosen animal's prices to the complete panel, the intro or both, as the two flags
// ask. When no prices were carried over from the menu it returns before any write, so the texts
// keep what they had and no zeros appear.
void gameManager::writeAnimalPrices(bool completePanelTexts, bool introTexts) {
    int cash = 0, diamonds = 0;
    if (!carry::chosenAnimalPrices(cash, diamonds)) return; // no menu ran in this process
    if (completePanelTexts) {
        setText(PriceTextanimals, plain(cash));
        setText(PriceDiamondsanimals, plain(diamonds));
    }
    if (introTexts) {
        setText(PriceTextanimalsint, plain(cash));
        setText(PriceDiamondsanimalsint, plain(diamonds));
    }
}

// Picks the clip from the stored selected level, not from carry::currentLevel. A selection outside
// 1 to 12 leaves the source's present clip in place.
void gameManager::CheckForAnimalSound() {
    const int s = store().getInt(keys::SelectedLevel);
    if (s < 1 || s > 12) return;
    // Twelve levels share six clips: levels 1 and 7 both give index 0, and levels 6 and 12 both
    // give index 5. A list with fewer than six entries is allowed; an index past its end changes
    // nothing.
    const size_t i = size_t((s - 1) % 6);
    if (i < AmimalDeathSounds.size()) audio_->clip = AmimalDeathSounds[i];
}

// ---- clock and small operations ---------------------------------------------------------------

void gameManager::DisplayTime(float timeToDisplay) {
    // The fraction is cut off below, so one second is added to keep a second that has begun on the
    // clock: 0.2 seconds left gives 1.2 and reads 00:01, and 59.5 gives 60.5 and reads 01:00.
    // Exactly 0 also reads 00:01.
    const float t = timeToDisplay + 1;
    const double minutes = std::floor(t / 60.0f);
    // The remainder within the minute, always below 60. With 125.4 seconds left, t is 126.4, which
    // gives 2 minutes and 6 seconds and reads 02:06.
    const double seconds = std::floor(std::fmod(t, 60.0f));
    setText(timeText, "TIME LEFT: " + fmt::composite("{0:00}:{1:00}", {minutes, seconds}));
}

// Takes the loading panel away, as awake() also does; it is registered below so that it can be
// called by name.
void gameManager::isload() { show(loadingPanal, false); }

// Passes the call on to the current rifle. The rifle is looked up each time and not kept, so a
// call made while there is none does nothing.
void gameManager::gunna() {
    if (Gun* g = Gun::ins.get()) g->Zoomone();
}

// Only raises a flag on the current rifle; any effect comes from the code that reads it.
void gameManager::BBBB() {
    if (Gun* g = Gun::ins.get()) g->isrunagain = true;
}

// ---- registration -----------------------------------------------------------------------

void gameManager::bind(Registry& r) {
    // Lets code that knows only HuntBoard reach the live controller. The hook reads `instance`
    // when it is called, not now, so it can be installed before any controller exists and gives
    // null until awake() has run.
    HuntBoard::liveHook = []() -> HuntBoard* { return instance.get(); };
    // The strings are the registry's own keys and are separate from the C++ names. Renaming a
    // member must leave its string as it is, odd spelling included, or whatever refers to it by
    // name no longer finds it. starsEarned has no setter and so is read-only, and ButtonsArgs and
    // Command take their argument lists from the same commandNames(), which keeps the two in step.
    r.type<gameManager>("gameManager")
        .instanceField("instance", &gameManager::instance)
        .staticField("ammo", &gameManager::ammo)
        .staticField("isLevelComplete", &gameManager::isLevelComplete)
        .staticField("Wavescount", &gameManager::Wavescount)
        .field("HUD", &gameManager::HUD)
        .field("LevelPausePanel", &gameManager::LevelPausePanel)
        .field("LevelFailPanel", &gameManager::LevelFailPanel)
        .field("LevelCompletePanel", &gameManager::LevelCompletePanel)
        .field("MakeItDoubleUsingReward", &gameManager::MakeItDoubleUsingReward)
        .field("CanvasCamera", &gameManager::CanvasCamera)
        .field("Player", &gameManager::Player)
        .field("AmimalDeathSounds", &gameManager::AmimalDeathSounds)
        .field("Levels", &gameManager::Levels)
        .field("totalTarget", &gameManager::totalTarget)
        .field("rewardText", &gameManager::rewardText)
        .field("starsText", &gameManager::starsText)
        .property<int>(
            "starsEarned", [](const gameManager& g) { return g.starsEarned(); }, nullptr)
        .field("infoRewardText", &gameManager::infoRewardText)
        .field("infoTargetText", &gameManager::infoTargetText)
        .field("infoRoundsText", &gameManager::infoRoundsText)
        .field("infoTargetsLabel", &gameManager::infoTargetsLabel)
        .field("infoRewardLabel", &gameManager::infoRewardLabel)
        .field("TotalTargetText", &gameManager::TotalTargetText)
        .field("totalimhtarget", &gameManager::totalimhtarget)
        .field("totalimhtargetmultiplayer", &gameManager::totalimhtargetmultiplayer)
        .field("ammoText", &gameManager::ammoText)
        .field("infoPanel", &gameManager::infoPanel)
        .field("iscashint", &gameManager::iscashint)
        .field("istotalcashint", &gameManager::istotalcashint)
        .field("CurrentEnemy", &gameManager::CurrentEnemy)
        .field("loadingPanal", &gameManager::loadingPanal)
        .field("isslowmotionfalse", &gameManager::isslowmotionfalse)
        .field("isCashDoubler", &gameManager::isCashDoubler)
        .field("isAmo", &gameManager::isAmo)
        .field("audio_", &gameManager::audio_)
        .field("isdeathcam", &gameManager::isdeathcam)
        .field("timeLeft", &gameManager::timeLeft)
        .field("startText", &gameManager::startText)
        .field("istexxt", &gameManager::istexxt)
        .field("isnavi", &gameManager::isnavi)
        .field("Waves", &gameManager::Waves)
        .field("PLAYERHEALTH", &gameManager::PLAYERHEALTH)
        .field("levelfailnextfalse", &gameManager::levelfailnextfalse)
        .field("wavetextshow", &gameManager::wavetextshow)
        .field("endlessenv", &gameManager::endlessenv)
        .field("ANIMALS", &gameManager::ANIMALS)
        .field("POSITIONS", &gameManager::POSITIONS)
        .field("isskipwatch", &gameManager::isskipwatch)
        .field("isskiptrue", &gameManager::isskiptrue)
        .field("Animalshotminspannel", &gameManager::Animalshotminspannel)
        .field("Animalshotminspannelmukltiplayer", &gameManager::Animalshotminspannelmukltiplayer)
        .field("istextcash", &gameManager::istextcash)
        .field("taptoskip", &gameManager::taptoskip)
        .field("animalfind", &gameManager::animalfind)
        .field("countryname", &gameManager::countryname)
        .field("countrynamegameplay", &gameManager::countrynamegameplay)
        .field("playerdetailecompleteandfail", &gameManager::playerdetailecompleteandfail)
        .field("animalfindmultiplayer", &gameManager::animalfindmultiplayer)
        .field("animalsnameintroCOMPLETE", &gameManager::animalsnameintroCOMPLETE)
        .field("ANIMALINTROALL", &gameManager::ANIMALINTROALL)
        .field("levelnumber", &gameManager::levelnumber)
        .field("ldobletextt", &gameManager::ldobletextt)
        .field("wavecountstext", &gameManager::wavecountstext)
        .field("indicatortext", &gameManager::indicatortext)
        .field("wavepannel", &gameManager::wavepannel)
        .field("scorebonouspannel", &gameManager::scorebonouspannel)
        .field("animalkillcominpannel", &gameManager::animalkillcominpannel)
        .field("revivepannel", &gameManager::revivepannel)
        .field("istruerevive", &gameManager::istruerevive)
        .field("ispannelendless", &gameManager::ispannelendless)
        .field("ispannelendless2cgf", &gameManager::ispannelendless2cgf)
        .field("pointsonhit", &gameManager::pointsonhit)
        .field("ACUU", &gameManager::ACUU)
        .field("isheadtexta", &gameManager::isheadtexta)
        .field("islungstext", &gameManager::islungstext)
        .field("isbodytext", &gameManager::isbodytext)
        .field("isdeathefect", &gameManager::isdeathefect)
        .field("isfailbeep", &gameManager::isfailbeep)
        .field("ismultiplayerlevelfail", &gameManager::ismultiplayerlevelfail)
        .field("ismultiplayercomplete", &gameManager::ismultiplayercomplete)
        .field("iscircleobj", &gameManager::iscircleobj)
        .field("timeText", &gameManager::timeText)
        .field("usernametext", &gameManager::usernametext)
        .field("usernametextgameplay", &gameManager::usernametextgameplay)
        .field("scorenametext", &gameManager::scorenametext)
        .field("scoreametextgameplay", &gameManager::scoreametextgameplay)
        .field("scorenametextcomplete", &gameManager::scorenametextcomplete)
        .field("scoreametextgameplaycomplete", &gameManager::scoreametextgameplaycomplete)
        .field("betselectionpannel", &gameManager::betselectionpannel)
        .field("waitingpannel", &gameManager::waitingpannel)
        .field("foundoppnentpannel", &gameManager::foundoppnentpannel)
        .field("inapppannelbet", &gameManager::inapppannelbet)
        .field("connectingpannel", &gameManager::connectingpannel)
        .field("oponentplayer", &gameManager::oponentplayer)
        .field("oponentplayergameplay", &gameManager::oponentplayergameplay)
        .field("NEtworkerrorpannel", &gameManager::NEtworkerrorpannel)
        .field("isstartcamtrue", &gameManager::isstartcamtrue)
        .field("iswatchrevive", &gameManager::iswatchrevive)
        .field("waveshowpannel", &gameManager::waveshowpannel)
        .field("BUlletlowtext", &gameManager::BUlletlowtext)
        .field("healthlowtext", &gameManager::healthlowtext)
        .field("deathcameera", &gameManager::deathcameera)
        .field("MoveAblePath", &gameManager::MoveAblePath)
        .field("isnessstt", &gameManager::isnessstt)
        .field("wavecount2", &gameManager::wavecount2)
        .field("wavesse", &gameManager::wavesse)
        .field("iscompletwaves", &gameManager::iscompletwaves)
        .field("PriceTextanimals", &gameManager::PriceTextanimals)
        .field("PriceDiamondsanimals", &gameManager::PriceDiamondsanimals)
        .field("PriceTextanimalsint", &gameManager::PriceTextanimalsint)
        .field("PriceDiamondsanimalsint", &gameManager::PriceDiamondsanimalsint)
        .field("isnextskip", &gameManager::isnextskip)
        .field("isnextbool", &gameManager::isnextbool)
        .field("leveldeatheffect", &gameManager::leveldeatheffect)
        .field("ishead", &gameManager::ishead)
        .field("islungs", &gameManager::islungs)
        .field("isbody", &gameManager::isbody)
        .field("timerIsRunning", &gameManager::timerIsRunning)
        .field("failReasonText", &gameManager::failReasonText)
        .field("rewardDiamondsText", &gameManager::rewardDiamondsText)
        .field("pauseCashText", &gameManager::pauseCashText)
        .field("pauseDiamondsText", &gameManager::pauseDiamondsText)
        .field("versusWinText", &gameManager::versusWinText)
        .field("betBalanceText", &gameManager::betBalanceText)
        .field("versusLossText", &gameManager::versusLossText)
        .op("CheckForAnimalSound", &gameManager::CheckForAnimalSound)
        .op("isload", &gameManager::isload)
        .op("gunna", &gameManager::gunna)
        .op("BBBB", &gameManager::BBBB)
        .op("Enemycount", &gameManager::Enemycount)
        .op("animalcheckall", &gameManager::animalcheckall)
        .op("LevelComplete", &gameManager::LevelComplete)
        .op("LevelCompleted", &gameManager::LevelCompleted)
        .op("levecomok", &gameManager::levecomok)
        .op("LevelFail", &gameManager::LevelFail)
        .op("LevelFailed", &gameManager::LevelFailed)
        .op("SkipFailLevel", &gameManager::SkipFailLevel)
        .op("isnextskipcomplete", &gameManager::isnextskipcomplete)
        .op("SkipRewardedAfterVideo", &gameManager::SkipRewardedAfterVideo)
        .op("CashDoubler", &gameManager::CashDoubler)
        .op("CashDoubler1", &gameManager::CashDoubler1)
        .op("AmoRewardedVideoLoad", &gameManager::AmoRewardedVideoLoad)
        .op("RecieveAmoReward", &gameManager::RecieveAmoReward)
        .op("Gunrewardvideo", &gameManager::Gunrewardvideo)
        .op("wavegenerator", &gameManager::wavegenerator)
        .op("startendlesswave", &gameManager::startendlesswave)
        .op("levelcom", &gameManager::levelcom)
        .op("gameverendless", &gameManager::gameverendless)
        .op("gameverendleshealth", &gameManager::gameverendleshealth)
        .op("animalcheckallMiutiplayer", &gameManager::animalcheckallMiutiplayer)
        .op("hundleinputdata", &gameManager::hundleinputdata)
        .op("hundleinputdatagameplay", &gameManager::hundleinputdatagameplay)
        .op("opponentplayercount", &gameManager::opponentplayercount)
        .op("opponentplayercountgameplay", &gameManager::opponentplayercountgameplay)
        .op("ButtonsArgs", &gameManager::ButtonsArgs)
        .staticOp("Command", &gameManager::Command)
        .opArgs("ButtonsArgs", commandNames())
        .opArgs("Command", commandNames())
        .op("starttextshotR", &gameManager::starttextshotR)
        .op("isactionwa", &gameManager::isactionwa)
        .op("Amarket", &gameManager::Amarket)
        .op("DisplayTime", &gameManager::DisplayTime);
}
