// The hunting controller's kill tally and the level's outcome: the recount of targets every
// frame, the target check, completion onto the complete panel and failure, with its reason,
// onto the fail panel.
#include "hunt/game_manager.h"
#include "hunt/kill_replay.h"

#include "hunt/game_manager_detail.h"
#include "animals/damage_manager.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "state/levels.h"

using namespace ws;
using namespace gm_detail;

namespace {

/// The last target's round has already struck home: the slow-motion shot takes its life at the
/// press, and it keeps its tag until the film has played out.
bool lastTargetDown(Engine& world) {
    GameObject* t = world.findWithTag("Enemy");
    const auto* dm = t ? t->getComponent<DamageManager>() : nullptr;
    return dm && dm->hp <= 0;
}

struct Species {
    const char* object;
    const char* title;
};
// Looked up in this order; the first object that exists names the level's target species.
constexpr Species kSpecies[14] = {
    {"STAGB", "JUNGLE MOUNTAIN STAG"}, {"LION", "WILD LION "},        {"ELEPHENMENT", "COOL ELEPHENT"},
    {"CROCODILE", " ANGRY CROCODILE"}, {"WOLF", "WHITE WOLF"},       {"MOSSE", " FOREST MOOSE"},
    {"BEAR", " ASIAN BROWN BEAR"},     {"BABTSTAG", "BABY ROYAL DEER"}, {"TRICO", " TRICERATOPS"},
    {"WHITELEOPARD", " WHITE SNOW PUMA"}, {"BLACKLEOPARD", "BLACK MOUNTAIN PUMA"}, {"ZEBRAAa", "TANZANIA ZEBRA"},
    {"RINO", "RINO "},                 {"LIONQUEEN", "JUNGLE KINGS QUEEN"},
};

} // namespace

bool gameManager::panelShowing() const {
    return (LevelCompletePanel && LevelCompletePanel->activeInHierarchy()) ||
           (LevelFailPanel && LevelFailPanel->activeInHierarchy());
}

void gameManager::holdForOffers() {
    // Nothing may happen behind an offer: a runner reaching the exit while the player reads
    // it, or watches the video it asks for, would fail a hunt the player is paying to save.
    const bool up = (revivepannel && revivepannel->activeInHierarchy()) ||
                    (NEtworkerrorpannel && NEtworkerrorpannel->activeInHierarchy());
    if (up) world().time().hold(kPauseByOffer);
    else world().time().release(kPauseByOffer);
}

void gameManager::Enemycount() {
    // A level that could not be built stays on its fail panel: it neither completes nor pays.
    if (broken_) return;
    const int level = carry::currentLevel;
    setText(ammoText, plain(ammo));
    setText(wavecountstext, plain(levels::isWaveLevel(level) ? wavecount2 : Wavescount));
    if (modes::paysLevels(mode())) {
        const std::string title = "LEVEL " + plain(level);
        setText(levelnumber, title);
        setText(ldobletextt, title);
        show(ispannelendless, false);
        setText(istextcash, plain(istotalcashint));
    } else if (mode() == Mode::Endless) {
        setText(istextcash, plain(istotalcashint));
        show(levelfailnextfalse, false);
        setText(levelnumber, "Endless Level");
        setText(ldobletextt, "Endless Level");
    }
    setText(TotalTargetText, plain(totalTarget));
    setText(totalimhtarget, plain(totalTarget));
    setText(totalimhtargetmultiplayer, plain(totalTarget));

    const int n = world().countTag("Enemy");
    totalTarget = (mode() == Mode::HardHunt && (level == 3 || level == 6)) ? n - 1 : n;
    if (mode() == Mode::Endless && n > 0) endlessArmed_ = true;

    if (totalTarget <= 0) {
        if (mode() == Mode::Versus) {
            // The winning shot's body is removed before its result shows: no new target then.
            if (!versusDecided()) versusRefill();
        } else {
            LevelComplete();
            world().time().timeScale = 1;
        }
    }
    // Out of rounds with one target left the last round may still be on its way to it, so
    // no offer at once; but a target still standing a few seconds later would leave the
    // hunter stuck with an empty rifle for good, so then the offer comes after all.
    const bool lastDown = ammo <= 0 && totalTarget == 1 && lastTargetDown(world());
    const bool lastTargetStands = ammo <= 0 && totalTarget == 1 && !panelShowing() && !lastDown;
    if (!lastTargetStands) emptyRifleSince_ = -1;
    else if (emptyRifleSince_ < 0) emptyRifleSince_ = world().time().gameTime;
    const bool stuck = lastTargetStands && world().time().gameTime - emptyRifleSince_ >= kEmptyRifleGrace;
    if (ammo <= 0) {
        if (campaign() || mode() == Mode::Endless) {
            if (istruerevive && (totalTarget > 1 || stuck)) {
                show(isfailbeep, true);
                invoke("gameverendless", campaign() ? 2.0 : 1.5);
                istruerevive = false;
            }
        } else if (mode() == Mode::WildTrack && totalTarget > 0 && !lastDown) {
            failLevel(FailReason::OutOfShots);
        }
    }
    if (PLAYERHEALTH && PLAYERHEALTH->value() <= 0 && istruerevive) {
        show(isfailbeep, true);
        invoke("gameverendleshealth", 1.5);
        istruerevive = false;
    }
}

void gameManager::animalcheckall() {
    for (size_t i = 0; i < std::size(kSpecies); ++i) {
        GameObject* o = world().find(kSpecies[i].object);
        if (!o) continue;
        animalfind = o;
        // An endless wave mixes species: no one name fits it, so the arena names none.
        if (mode() == Mode::Endless) return;
        if (i < Animalshotminspannel.size() && Animalshotminspannel[i]) Animalshotminspannel[i]->setActive(true);
        setText(animalsnameintroCOMPLETE, kSpecies[i].title);
        return;
    }
}

void gameManager::hideTargetNames() {
    switchAll(Animalshotminspannel, false, 14);
    switchAll(Animalshotminspannelmukltiplayer, false, 9);
}

void gameManager::LevelComplete() {
    const int level = carry::currentLevel;
    const bool pays = modes::paysLevels(mode()), waves = levels::isWaveLevel(level);
    if (!allPresent(*this, "LevelComplete",
                    {need("isnavi", isnavi, pays), need("deathcameera", deathcameera, pays && !waves),
                     need("ANIMALINTROALL", ANIMALINTROALL, pays && !waves),
                     need("iscircleobj", iscircleobj, mode() == Mode::Versus),
                     need("isslowmotionfalse", isslowmotionfalse, mode() != Mode::Endless)}))
        return;
    if (pays) KillReplay::of(world()).killed();
    if (pays) {
        show(isnavi, false);
        if (waves) {
            world().time().timeScale = 1;
            invoke("LevelCompleted", 0.5);
            iscompletwaves = true;
            invoke("BBBB", 1.5);
            resetRifleZoom();
        } else {
            show(deathcameera, true);
            show(ANIMALINTROALL, true);
            world().time().timeScale = 1;
            invoke("LevelCompleted", 0.5);
        }
    } else if (mode() == Mode::Versus) {
        versusWinPending_ = true;
        world().time().timeScale = 1;
        invoke("LevelCompleted", 0.5);
        show(iscircleobj, false);
    } else if (mode() == Mode::Endless) {
        // One wave step per cleared wave: while the next wave has not brought its first
        // target yet, the tally keeps finding none and must not step (and pay) again.
        if (!endlessArmed_) {
            endlessStallCheck();
            return;
        }
        endlessArmed_ = false;
        endlessWaveStep();
    }
    show(isslowmotionfalse, false);
    switchAll(Animalshotminspannel, false, 14);
}

void gameManager::LevelCompleted() {
    const int level = carry::currentLevel;
    show(isdeathcam, false);
    if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
    writeAnimalPrices(true, false);

    if (mode() == Mode::Versus) {
        versusComplete();
        return;
    }
    if (levels::isWaveLevel(level)) {
        if (!iscompletwaves) return;
        const int w = wavecount2;
        if (w >= 0 && w <= 2) {
            world().time().timeScale = 1;
            show(wavetextshow, true);
            show(isslowmotionfalse, false);
            show(isdeathcam, false);
            show(HUD, true);
            enableCameraTagged("MainCamera1");
            if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
            if (size_t(w) < wavesse.size() && wavesse[size_t(w)]) world().instantiate(*wavesse[size_t(w)]);
            else logWarning("HUNT: level " + plain(level) + " has no scripted wave " + plain(w) + " in wavesse");
            wavecount2 = w + 1;
        } else if (w == 3) {
            show(deathcameera, true);
            auto swap = [&](size_t on, size_t off) {
                if (on < ANIMALS.size()) show(ANIMALS[on], true);
                if (off < ANIMALS.size()) show(ANIMALS[off], false);
            };
            if (level == 6) swap(2, 6);
            else if (level == 21) swap(10, 6);
            else if (level == 35) swap(3, 5);
            show(ANIMALINTROALL, true);
            if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
            if (!panelShowing()) showCompletePanel();
        }
        iscompletwaves = false;
        switchAll(Animalshotminspannel, false, 14);
        switchAll(animalkillcominpannel, false, 14);
        animalcheckall();
        return;
    }
    if (panelShowing()) return;
    showCompletePanel();
}

void gameManager::showCompletePanel() {
    if (!allPresent(*this, "complete",
                    {need("HUD", HUD), need("LevelCompletePanel", LevelCompletePanel), need("Player", Player),
                     need("wavetextshow", wavetextshow)}))
        return;
    // Paid first: the panel's offer and texts show what this level earned.
    payCompletion();
    if (GameObject* cam = world().findWithTag("MainCamera")) cam->setActive(true);
    show(HUD, false);
    show(LevelCompletePanel, true);
    KillReplay::of(world()).completePanelShown(LevelCompletePanel.get());
    show(Player, false);
    show(wavetextshow, false);
    // The doubling offer is there only when something was paid to double.
    if (levelPaid_ <= 0)
        if (GameObject* offer = LevelCompletePanel->child(1)) {
            offer->setActive(false);
            if (GameObject* view = LevelCompletePanel->child(0)) view->setActive(true);
        }
    ads::interstitial();
    ads::smallBanner();
}

void gameManager::levecomok() {
    if (!allPresent(*this, "levecomok", {need("LevelCompletePanel", LevelCompletePanel), need("CanvasCamera", CanvasCamera)}))
        return;
    if (GameObject* c0 = LevelCompletePanel->child(0)) c0->setActive(true);
    if (GameObject* c1 = LevelCompletePanel->child(1)) c1->setActive(false);
    if (GameObject* c0 = CanvasCamera->child(0)) c0->setActive(true);
}

// ---- failure ----------------------------------------------------------------------------------

void gameManager::LevelFail() { failLevel(FailReason::Unknown); }

void gameManager::failLevel(FailReason why) {
    // The first reason stands: a failure already on its way is not started again.
    if (failPending_ || panelShowing()) return;
    if (!allPresent(*this, "fail",
                    {need("leveldeatheffect", leveldeatheffect), need("ispannelendless", ispannelendless),
                     need("ispannelendless2cgf", ispannelendless2cgf)}))
        return;
    failPending_ = true;
    failReason_ = why;
    show(leveldeatheffect, true);
    show(ispannelendless, false);
    show(ispannelendless2cgf, false);
    invoke("LevelFailed", 2.0);
}

void gameManager::LevelFailed() {
    failPending_ = false;
    show(leveldeatheffect, false);
    if (totalTarget <= 0 || panelShowing()) return;
    if (!allPresent(*this, "failed",
                    {need("HUD", HUD), need("Player", Player), need("CanvasCamera", CanvasCamera),
                     need("LevelFailPanel", LevelFailPanel)}))
        return;
    show(HUD, false);
    show(Player, false);
    show(CanvasCamera, true);
    if (failReasonText) setText(failReasonText, rules::failReasonLine(failReason_));
    show(LevelFailPanel, true);
    ads::smallBanner();
    ads::mediumRectangle();
    ads::interstitial();
}
