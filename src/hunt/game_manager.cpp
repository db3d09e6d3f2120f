#include "hunt/game_manager.h"

#include <cmath>

#include "hunt/level_up_closer.h"
#include "hunt/levels.h"
#include "hunt/store_links.h"
#include "hunt/stored_keys.h"
#include "menu/main_menu.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "weapon/gun.h"
#include "weapon/slow_motion.h"

using namespace ws;

Ref<gameManager> gameManager::instance;
int gameManager::ammo = 0;
bool gameManager::isLevelComplete = false;
int gameManager::Wavescount = 0;

namespace {

Engine& world() { return *Engine::current(); }
SettingsStore& store() { return world().store(); }
int mode() { return MainMenu::currentMode; }
bool campaign() { return MainMenu::currentMode <= 3; }

// The ad manager may be missing from a scene (tests, a broken build): every call is then
// skipped, as the game has always done.
namespace ads {
void call(const char* op, const Value& arg = Value()) { world().callRegistered("GoogleAdsNewHunting", op, arg); }
void smallBanner() { call("_test_banner_small"); }
void smartBanner() { call("_test_smart_banner"); }
void mediumRectangle() { call("test_MediumRectangle"); }
void interstitial() { call("LoadssssAd"); }
void rewardedVideo() { call("ShowRewardBasedVideo"); }
void hideMediumRectangle() { call("hideLargeBanner"); }
void hideBanner() { call("hideBanner", Value(false)); }
void hideBanners() {
    hideBanner();
    hideMediumRectangle();
}
} // namespace ads

void show(const Ref<GameObject>& o, bool on) { o->setActive(on); }
void setText(const Ref<Text>& t, const std::string& s) { t->text = s; }
std::string plain(int v) { return std::to_string(v); }

/// The rifle's scope back to its widest, as every end of a shooting phase wants.
void resetRifleZoom() {
    Gun* g = Gun::ins.get();
    if (!g) return;
    g->Zooming = false;
    if (g->zoomDelt) g->zoomDelt->setValue(0);
}

/// Switches on or off a registered behaviour on the player rig (the look-and-fire control).
void enablePlayerControl(GameObject* player, const char* typeName) {
    if (!player) return;
    const TypeInfo* t = Registry::get().find(typeName);
    if (!t) return;
    std::vector<GameObject*> stack{player};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            if (t->isInstance(c.get()))
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(true);
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

/// Writes a field of another part's registered instance, when that part exists.
void setRegistered(const char* typeName, const char* field, const Value& v) {
    const TypeInfo* t = Registry::get().find(typeName);
    if (!t) return;
    const FieldInfo* f = t->field(field);
    if (!f) return;
    Component* c = f->isStatic ? nullptr : world().registeredInstance(t);
    if (!f->isStatic && !c) return;
    std::string err;
    f->set(c, v, err);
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

struct VersusSpecies {
    const char* object;
    int index;
};
constexpr VersusSpecies kVersusSpecies[10] = {
    {"LION", 0}, {"BEAR", 1}, {"RHINOCEROS", 2}, {"STANDARD_WOLF", 3}, {"ELEPHANT", 4},
    {"STAG", 5}, {"SHEEP", 6}, {"GOAT", 7},      {"ZEBRA", 8},         {"LION ", 0},
};

} // namespace

// ---- level setup and clock --------------------------------------------------------------

void gameManager::switchAll(std::vector<Ref<GameObject>>& list, bool on, size_t count) {
    for (size_t i = 0; i < list.size() && i < count; ++i)
        if (list[i]) list[i]->setActive(on);
}

void gameManager::awake() {
    const int level = MainMenu::currentLevel;
    if (level >= 0 && size_t(level) < ANIMALS.size() && ANIMALS[size_t(level)]) {
        ANIMALS[size_t(level)]->setActive(true);
    } else if (MainMenu::currentMode <= 5) {
        markBroken("level " + plain(level) + " has no animal group (ANIMALS has " + plain(int(ANIMALS.size())) +
                   " entries)");
    }
    if (GameObject* nav = world().findWithTag("NAV")) {
        isnavi = nav;
        nav->setActive(false);
    }
    MainMenu::TotalUnlockedLevels = store().getInt(keys::TotalUnlockedLevels);
    instance = this;
    world().time().timeScale = 1;
    if (loadingPanal) loadingPanal->setActive(false);
    isAmo = false;
    isCashDoubler = false;
    if (mode() == 4) {
        Wavescount = 0;
        endlessArmed_ = false;
        endlessStepAt_ = world().time().gameTime;
        wavegenerator();
    }
    animalcheckall();
}

void gameManager::start() {
    if (GameObject* roar = world().find("Roar")) audio_ = roar->getComponent<AudioSource>();
    CheckForAnimalSound();
    show(HUD, false);
    ammo = MainMenu::currentAmmo + 3;
    world().time().timeScale = 1;
    isLevelComplete = false;
    if (campaign()) {
        if (levels::isWaveLevel(MainMenu::currentLevel)) ammo += 30;
        world().module<Audio>().setPaused(store().getInt(keys::sound) != 0);
    }
    const int targets = world().countTag("Enemy");
    if (campaign() && targets == 0)
        markBroken("level " + plain(MainMenu::currentLevel) + " has no targets (no active object tagged \"Enemy\")");
    if (campaign()) {
        setText(infoTargetText, plain(targets));
    } else if (mode() == 4) {
        setText(infoTargetText, plain(targets));
        show(wavepannel, true);
    }
    setText(infoRewardText, plain(MainMenu::currentCash) + " $");
    if (mode() != 4) {
        GameObject* spots = POSITIONS.get();
        GameObject* spot = spots ? spots->child(0) : nullptr;
        if (spot && Player) {
            Player->setPosition(spot->position());
            Player->setRotation(spot->localRotation());
        } else if (mode() == 6) {
            logWarning("HUNT: the versus level has no firing spot; the player stays where the scene put it");
        } else {
            markBroken("level " + plain(MainMenu::currentLevel) +
                       " has no firing spot (no object tagged \"level\" with a child)");
        }
    }
    // A versus hunt opens on the bets: the match starts once an opponent is "found".
    if (mode() == 6 && betselectionpannel) show(betselectionpannel, true);
    ads::hideBanners();
    writeAnimalPrices(false, true);
    if (broken_) showFailSafe();
}

void gameManager::markBroken(const std::string& why) {
    if (!broken_) logError("HUNT: " + why + "; the level cannot be played and shows its fail panel");
    broken_ = true;
    brokenWhy_ = why;
}

void gameManager::showFailSafe() {
    if (HUD) HUD->setActive(false);
    if (Player) Player->setActive(false);
    if (infoPanel) infoPanel->setActive(false);
    if (CanvasCamera) CanvasCamera->setActive(true);
    if (LevelFailPanel) LevelFailPanel->setActive(true);
}

void gameManager::update() {
    setText(scorenametext, plain(MainMenu::totalCash));
    setText(scorenametextcomplete, plain(MainMenu::totalCash));
    setText(scoreametextgameplay, plain(MainMenu::totalDiamonds));
    setText(scoreametextgameplaycomplete, plain(MainMenu::totalDiamonds));
    Enemycount();
    const std::string name = store().getString(keys::NAME);
    setText(usernametext, name);
    setText(usernametextgameplay, name);
}

void gameManager::writeAnimalPrices(bool completePanelTexts, bool introTexts) {
    int cash = 0, diamonds = 0;
    if (!MainMenu::chosenAnimalPrices(cash, diamonds)) return; // no menu ran in this process
    if (completePanelTexts) {
        setText(PriceTextanimals, plain(cash));
        setText(PriceDiamondsanimals, plain(diamonds));
    }
    if (introTexts) {
        setText(PriceTextanimalsint, plain(cash));
        setText(PriceDiamondsanimalsint, plain(diamonds));
    }
}

void gameManager::CheckForAnimalSound() {
    const int s = store().getInt(keys::SelectedLevel);
    if (s < 1 || s > 12) return;
    const size_t i = size_t((s - 1) % 6);
    if (i < AmimalDeathSounds.size()) audio_->clip = AmimalDeathSounds[i];
}

void gameManager::DisplayTime(float timeToDisplay) {
    const float t = timeToDisplay + 1;
    const double minutes = std::floor(t / 60.0f);
    const double seconds = std::floor(std::fmod(t, 60.0f));
    setText(timeText, "TIME LEFT: " + fmt::composite("{0:00}:{1:00}", {minutes, seconds}));
}

void gameManager::isload() { show(loadingPanal, false); }

void gameManager::gunna() { world().callRegistered("Gun", "Zoomone", Value()); }

void gameManager::BBBB() {
    if (Gun* g = Gun::ins.get()) g->isrunagain = true;
}

// ---- kill tally and outcome -------------------------------------------------------------

bool gameManager::panelShowing() const {
    return (LevelCompletePanel && LevelCompletePanel->activeInHierarchy()) ||
           (LevelFailPanel && LevelFailPanel->activeInHierarchy());
}

void gameManager::Enemycount() {
    // A level that could not be built stays on its fail panel: it neither completes nor pays.
    if (broken_) return;
    const int level = MainMenu::currentLevel;
    setText(ammoText, plain(ammo));
    setText(wavecountstext, plain(levels::isWaveLevel(level) ? wavecount2 : Wavescount));
    if (campaign()) {
        setText(levelnumber, "LEVEL ...  " + plain(level));
        setText(ldobletextt, plain(level));
        show(ispannelendless, false);
        setText(istextcash, plain(istotalcashint));
    } else if (mode() == 4) {
        setText(istextcash, plain(istotalcashint));
        show(levelfailnextfalse, false);
        setText(levelnumber, "Endless Level");
        setText(ldobletextt, "Endless Level");
    }
    setText(TotalTargetText, plain(totalTarget));
    setText(totalimhtarget, plain(totalTarget));
    setText(totalimhtargetmultiplayer, plain(totalTarget));

    const int n = world().countTag("Enemy");
    totalTarget = (mode() == 3 && (level == 3 || level == 6)) ? n - 1 : n;
    if (mode() == 4 && n > 0) endlessArmed_ = true;

    if (totalTarget <= 0) {
        if (mode() == 6) {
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
    const bool lastTargetStands = ammo <= 0 && totalTarget == 1 && !panelShowing();
    if (!lastTargetStands) emptyRifleSince_ = -1;
    else if (emptyRifleSince_ < 0) emptyRifleSince_ = world().time().gameTime;
    const bool stuck = lastTargetStands && world().time().gameTime - emptyRifleSince_ >= kEmptyRifleGrace;
    if (ammo <= 0) {
        if (campaign() || mode() == 4) {
            if (istruerevive && (totalTarget > 1 || stuck)) {
                show(isfailbeep, true);
                invoke("gameverendless", campaign() ? 2.0 : 1.5);
                istruerevive = false;
            }
        } else if (mode() == 5) {
            LevelFail();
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
        if (i < Animalshotminspannel.size() && Animalshotminspannel[i]) Animalshotminspannel[i]->setActive(true);
        setText(animalsnameintroCOMPLETE, kSpecies[i].title);
        return;
    }
}

void gameManager::LevelComplete() {
    const int level = MainMenu::currentLevel;
    if (campaign()) {
        show(isnavi, false);
        if (levels::isWaveLevel(level)) {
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
    } else if (mode() == 6) {
        versusWinPending_ = true;
        world().time().timeScale = 1;
        invoke("LevelCompleted", 0.5);
        show(iscircleobj, false);
    } else if (mode() == 4) {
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
    const int level = MainMenu::currentLevel;
    show(isdeathcam, false);
    if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
    writeAnimalPrices(true, false);

    if (mode() == 6) {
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
            if (!panelShowing()) completePanelAndPay();
        }
        iscompletwaves = false;
        switchAll(Animalshotminspannel, false, 14);
        switchAll(animalkillcominpannel, false, 14);
        animalcheckall();
        return;
    }
    if (panelShowing()) return;
    completePanelAndPay();
}

void gameManager::completePanelAndPay() {
    const int level = MainMenu::currentLevel;
    const bool wave = levels::isWaveLevel(level);
    if (GameObject* cam = world().findWithTag("MainCamera")) cam->setActive(true);
    show(HUD, false);
    show(LevelCompletePanel, true);
    show(Player, false);
    show(wavetextshow, false);

    SettingsStore& s = store();
    int paid = -1;
    if (campaign()) {
        s.setInt(keys::SelectedLevel, MainMenu::UnlockLevels);
        if (s.getInt(keys::SelectedLevel) < s.getInt(keys::levelsUnlock)) {
            paid = MainMenu::currentCash / 2;
        } else {
            s.setInt(keys::levelsUnlock, MainMenu::UnlockLevels);
            paid = MainMenu::currentCash;
            if (wave) s.setInt(keys::TotalUnlockedLevels, s.getInt(keys::SelectedLevel));
        }
    } else if (mode() == 5 && wave) {
        if (s.getInt(keys::SelectedLevelA) < s.getInt(keys::levelsUnlockunlock)) {
            paid = MainMenu::currentCash / 2;
        } else {
            s.setInt(keys::levelsUnlockunlock, MainMenu::UnlockLevelsA);
            paid = MainMenu::currentCash;
        }
    }
    if (paid >= 0) {
        s.setInt(keys::reward, s.getInt(keys::reward) + paid);
        setText(rewardText, "+" + plain(paid) + " $");
        const int last = s.getInt(mode() == 5 ? keys::SelectedLevelA : keys::SelectedLevel);
        if (last == (wave ? 24 : 39)) show(isnessstt, false);
        if (mode() == 3 && wave) {
            std::vector<GameObject*> left;
            world().findAllWithTag("Enemy", left);
            for (GameObject* o : left) world().destroy(o);
        }
    }
    ads::interstitial();
    ads::smallBanner();
    s.setInt(keys::Diamonds, s.getInt(keys::Diamonds) + 25);
}

void gameManager::levecomok() {
    LevelCompletePanel->child(0)->setActive(true);
    if (GameObject* c1 = LevelCompletePanel->child(1)) c1->setActive(false);
    if (GameObject* c0 = CanvasCamera->child(0)) c0->setActive(true);
}

void gameManager::LevelFail() {
    show(leveldeatheffect, true);
    show(ispannelendless, false);
    show(ispannelendless2cgf, false);
    invoke("LevelFailed", 2.0);
}

void gameManager::LevelFailed() {
    show(leveldeatheffect, false);
    if (totalTarget <= 0 || panelShowing()) return;
    show(HUD, false);
    show(Player, false);
    show(CanvasCamera, true);
    show(LevelFailPanel, true);
    ads::smallBanner();
    ads::mediumRectangle();
    ads::interstitial();
}

void gameManager::SkipFailLevel() {
    isAmo = false;
    isCashDoubler = false;
    isnextbool = true;
    ads::rewardedVideo();
}

void gameManager::isnextskipcomplete() {
    if (!campaign()) return;
    SettingsStore& s = store();
    if (s.getInt(keys::SelectedLevel) >= s.getInt(keys::levelsUnlock)) s.setInt(keys::levelsUnlock, MainMenu::UnlockLevels);
}

void gameManager::SkipRewardedAfterVideo() {
    if (campaign()) {
        isCashDoubler = false;
        SettingsStore& s = store();
        const std::string key = std::string(keys::levelsPrefix) + plain(MainMenu::currentMode);
        if (s.getInt(key) < MainMenu::currentLevel) {
            s.setInt(key, MainMenu::currentLevel);
            s.setInt(keys::levelsUnlock, MainMenu::UnlockLevels);
        }
    }
    ButtonsArgs("next");
}

void gameManager::CashDoubler() {
    isAmo = false;
    isCashDoubler = true;
    ads::rewardedVideo();
}

void gameManager::CashDoubler1() {
    if (GameObject* offer = LevelCompletePanel->child(1)) offer->setActive(false);
    // The balance may come from "TotalDoubleCash", but never goes down because of it.
    SettingsStore& s = store();
    const int doubled = s.getInt(keys::TotalDoubleCash);
    if (doubled > s.getInt(keys::reward)) s.setInt(keys::reward, doubled);
}

void gameManager::AmoRewardedVideoLoad() {
    isCashDoubler = false;
    isAmo = true;
    ads::rewardedVideo();
}

void gameManager::RecieveAmoReward() {
    isCashDoubler = false;
    isAmo = false;
    ammo += 10;
    ButtonsArgs("info");
}

void gameManager::Gunrewardvideo() { ads::rewardedVideo(); }

// ---- endless and versus -----------------------------------------------------------------

void gameManager::wavegenerator() {
    if (Wavescount < 0 || Wavescount > 11) return;
    const size_t i = size_t(Wavescount);
    if (i >= Waves.size() || !Waves[i]) {
        logWarning("HUNT: endless wave " + plain(Wavescount) + " has no wave object (Waves has " +
                   plain(int(Waves.size())) + " entries); the wave is skipped");
    } else {
        show(Waves[i], true);
    }
    if (Wavescount == 0 && !Animalshotminspannel.empty()) show(Animalshotminspannel[0], true);
}

bool gameManager::endlessWaveExists(int index) const {
    return index >= 0 && size_t(index) < Waves.size() && Waves[size_t(index)];
}

void gameManager::endlessNextWave() {
    // The wave being cleared is already on (wave 0 since the level's creation), so the
    // count moves on first and then brings in the wave it names; a wave without an object
    // is skipped (logged) to the next one, and from 12 on every wave is one spawn.
    while (true) {
        ++Wavescount;
        if (Wavescount <= 11) {
            if (!endlessWaveExists(Wavescount)) {
                wavegenerator(); // logs the skip
                continue;
            }
            wavegenerator();
            return;
        }
        if (!world().callRegistered("ENEMYBorn", "Spawn", Value()))
            logWarning("HUNT: endless wave " + plain(Wavescount) + ": the scene has no ENEMYBorn to spawn it");
        return;
    }
}

void gameManager::endlessStallCheck() {
    // A wave that brings no target at all (no actions, no template) would end the mode
    // quietly: after a while it is skipped and the next one comes in, unpaid.
    const double now = world().time().gameTime;
    if (now - endlessStepAt_ < kEndlessStallSeconds) return;
    logWarning("HUNT: endless wave " + plain(Wavescount) + " brought no target in " +
               plain(int(kEndlessStallSeconds)) + " s; skipping to the next wave");
    endlessStepAt_ = now;
    endlessNextWave();
}

void gameManager::endlessWaveStep() {
    show(HUD, false);
    show(Player, false);
    show(wavetextshow, false);
    if (Gun* g = Gun::ins.get(); g && g->zoomDelt) g->zoomDelt->setValue(0);
    LevelUpCloser::timeLeft = 5;
    show(waveshowpannel, true);
    endlessStepAt_ = world().time().gameTime;
    endlessNextWave();
    if (Gun* g = Gun::ins.get()) {
        g->Zooming = false;
        g->IndexZoom = 0;
    }
    ads::interstitial();
    ads::smallBanner();
    ads::mediumRectangle();
    SettingsStore& s = store();
    s.setInt(keys::reward, s.getInt(keys::reward) + MainMenu::currentCash);
    s.setInt(keys::Diamonds, s.getInt(keys::Diamonds) + 25);
}

void gameManager::gameverendless() {
    show(HUD, true);
    show(BUlletlowtext, true);
    show(revivepannel, true);
    show(healthlowtext, false);
    show(Player, false);
    show(ispannelendless, false);
    resetRifleZoom();
    show(isfailbeep, false);
    ads::interstitial();
    ads::smallBanner();
    ads::smartBanner();
}

void gameManager::gameverendleshealth() {
    show(HUD, true);
    show(revivepannel, true);
    show(healthlowtext, true);
    show(BUlletlowtext, false);
    resetRifleZoom();
    show(Player, false);
    show(ispannelendless, false);
    show(isfailbeep, false);
    ads::interstitial();
    ads::smallBanner();
    ads::mediumRectangle();
}

void gameManager::startendlesswave() {
    show(isstartcamtrue, false);
    show(HUD, true);
    show(Player, true);
}

void gameManager::levelcom() { world().callRegistered("ENEMYBorn", "Spawnnormal", Value()); }

static void showMarker(std::vector<Ref<GameObject>>& list, int v) {
    if (v >= 0 && v <= 10 && size_t(v) < list.size() && list[size_t(v)]) list[size_t(v)]->setActive(true);
}

void gameManager::hundleinputdata() { showMarker(countryname, store().getInt(keys::vaule)); }
void gameManager::hundleinputdatagameplay() { showMarker(countrynamegameplay, store().getInt(keys::vaule)); }
void gameManager::opponentplayercount() { showMarker(oponentplayer, store().getInt(keys::oppoo)); }
void gameManager::opponentplayercountgameplay() { showMarker(oponentplayergameplay, store().getInt(keys::oppoo)); }

void gameManager::enableCameraTagged(const char* tag) {
    if (GameObject* o = world().findWithTag(tag))
        for (auto& c : o->components())
            if (std::string_view(c->typeName()) == "Camera")
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(true);
}

void gameManager::versusRefill() {
    show(isslowmotionfalse, false);
    show(isdeathcam, false);
    show(HUD, true);
    enableCameraTagged("MainCamera1");
    if (GameObject* match = Levels ? Levels->child(size_t(MainMenu::currentMode)) : nullptr)
        if (GameObject* first = match->child(0)) first->setActive(true);
    setRegistered("Animal_Controller", "isAlert", Value(false));
    setRegistered("Attack_AI", "isAlert", Value(false));
    if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
    switchAll(Animalshotminspannelmukltiplayer, false, 9);
    resetRifleZoom();
    world().callRegistered("ENEMYBorn", "Spawnnormal", Value());
    animalcheckallMiutiplayer();
    invoke("BBBB", 1.5);
}

void gameManager::animalcheckallMiutiplayer() {
    for (const VersusSpecies& s : kVersusSpecies) {
        GameObject* o = world().find(s.object);
        if (!o) continue;
        animalfindmultiplayer = o;
        if (size_t(s.index) < Animalshotminspannelmukltiplayer.size())
            show(Animalshotminspannelmukltiplayer[size_t(s.index)], true);
        if (size_t(s.index) < animalkillcominpannel.size()) show(animalkillcominpannel[size_t(s.index)], true);
        return;
    }
}

bool gameManager::versusDecided() const {
    auto up = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    return versusWinPending_ || up(ismultiplayercomplete) || up(ismultiplayerlevelfail);
}

bool gameManager::versusLost() {
    if (versusDecided()) return false;
    showVersusResult(ismultiplayerlevelfail);
    return true;
}

void gameManager::versusComplete() {
    versusWinPending_ = false;
    // The clock may have run out while the shot played out: one result only.
    if (ismultiplayerlevelfail && ismultiplayerlevelfail->activeInHierarchy()) return;
    showVersusResult(ismultiplayercomplete);
}

void gameManager::showVersusResult(const Ref<GameObject>& panel) {
    show(connectingpannel, true);
    show(panel, true);
    show(playerdetailecompleteandfail, true);
    show(HUD, false);
    show(Player, false);
    show(wavetextshow, false);
    ads::interstitial();
}

// ---- in-level commands ------------------------------------------------------------------

void gameManager::ButtonsArgs(const std::string& BtnName) {
    const std::string& c = BtnName;
    if (c == "pause") {
        show(Player, false);
        show(CanvasCamera, true);
        show(HUD, false);
        show(LevelPausePanel, true);
        show(ispannelendless, false);
        show(ispannelendless2cgf, false);
        // A paused hunt stands still: charging animals must not drain health behind the panel.
        paused_ = true;
        world().time().hold(kPauseByPlayer);
        ads::smallBanner();
        ads::mediumRectangle();
        ads::interstitial();
    } else if (c == "resume") {
        show(Player, true);
        show(CanvasCamera, false);
        show(LevelPausePanel, false);
        show(HUD, !slowMotionBulletImpact::lastShotOnScreen());
        show(ispannelendless, true);
        show(ispannelendless2cgf, true);
        if (paused_) {
            world().time().release(kPauseByPlayer);
            paused_ = false;
        }
        ads::hideBanners();
    } else if (c == "home") {
        returnToMenu();
        ads::mediumRectangle();
    } else if (c == "homemu") {
        MainMenu::ishomemu = true;
        returnToMenu();
        ads::hideMediumRectangle();
    } else if (c == "restart") {
        show(loadingPanal, true);
        world().time().timeScale = 1; // a paused level must not restart frozen
        world().scenes().load(world().scenes().activeIndex());
        ads::hideMediumRectangle();
        ads::smallBanner();
    } else if (c == "rateUs") {
        world().module<Device>().openUrl(storelinks::detailsPage());
    } else if (c == "nextt") {
        if (campaign()) {
            ButtonsArgs("next");
            show(loadingPanal, true);
        }
        ads::hideMediumRectangle();
    } else if (c == "next") {
        advance();
        ads::smallBanner();
        ads::mediumRectangle();
    } else if (c == "continue") {
        LevelCompletePanel->child(0)->setActive(true);
        if (GameObject* c1 = LevelCompletePanel->child(1)) c1->setActive(false);
        if (GameObject* c0 = CanvasCamera->child(0)) c0->setActive(true);
        ads::smallBanner();
        ads::mediumRectangle();
    } else if (c == "info") {
        startHunt();
    } else if (c == "reward") {
        const int d = 2 * MainMenu::currentCash;
        setText(rewardText, "+" + plain(d) + " $");
        SettingsStore& s = store();
        s.setInt(keys::reward, s.getInt(keys::reward) + d);
        show(MakeItDoubleUsingReward, false);
        enablePlayerControl(Player.get(), "FPSInputController");
    } else if (c == "networkvideopannelopen") {
        show(NEtworkerrorpannel, true);
    } else if (c == "networkvideopannelclose") {
        show(NEtworkerrorpannel, false);
    } else if (c == "Wavepannelshow") {
        show(isstartcamtrue, true);
        show(waveshowpannel, false);
        world().time().timeScale = 1;
        show(wavetextshow, true);
        setRegistered("Attack_AI", "isattackslowaaa", Value(true));
        switchAll(Animalshotminspannel, false, 14);
        switchAll(animalkillcominpannel, false, 9);
        animalcheckall();
        ads::hideBanners();
    } else if (c == "revivewatch") {
        iswatchrevive = true;
        ads::rewardedVideo();
        ads::hideMediumRectangle();
    } else if (c == "reviveclose") {
        world().time().timeScale = 1;
        show(revivepannel, false);
        LevelFail();
    } else if (c == "TAPTOSKIPREVIVE") {
        ammo += 30;
        PLAYERHEALTH->setValue(PLAYERHEALTH->value() + 1550);
        show(Player, true);
        show(revivepannel, false);
        show(ispannelendless, true);
        resetRifleZoom();
        show(taptoskip, false);
        istruerevive = true;
        ads::hideMediumRectangle();
        ads::hideBanner();
    } else if (c == "rematch") {
        show(betselectionpannel, true);
        show(connectingpannel, false);
        show(playerdetailecompleteandfail, false);
        // The last match's result must not stay up over the next one.
        show(ismultiplayercomplete, false);
        show(ismultiplayerlevelfail, false);
        versusWinPending_ = false;
    } else if (c == "rematchone") {
        world().time().timeScale = 1;
        if (GameObject* match = Levels ? Levels->child(size_t(std::max(0, MainMenu::currentMode))) : nullptr)
            if (GameObject* first = match->child(0)) first->setActive(true);
        ammo += 30;
        show(loadingPanal, true);
        show(ismultiplayerlevelfail, false);
        show(playerdetailecompleteandfail, false);
        show(connectingpannel, true);
        invoke("isload", 2.0);
    } else if (c == "one") {
        bet(100);
    } else if (c == "Two") {
        bet(500);
    } else if (c == "three") {
        bet(1000);
    } else if (c == "four") {
        bet(5000);
    } else if (c == "five") {
        bet(10000);
    } else if (c == "BETFALSE") {
        show(inapppannelbet, false);
        show(betselectionpannel, true);
    }
}

void gameManager::Command(const std::string& BtnName) {
    if (gameManager* gm = instance.get()) gm->ButtonsArgs(BtnName);
    else logWarning("HUNT: command \"" + BtnName + "\" with no hunting controller in the scene; ignored");
}

void gameManager::bet(int stake) {
    // The stake is checked against the stored balance it comes out of, so a bet can never
    // push the cash below zero; the menu's cached copy follows.
    SettingsStore& s = store();
    const int balance = s.getInt(keys::reward);
    if (balance < stake) {
        show(inapppannelbet, true);
        return;
    }
    s.setInt(keys::reward, balance - stake);
    MainMenu::totalCash = balance - stake;
    show(betselectionpannel, false);
    show(waitingpannel, true);
}

void gameManager::returnToMenu() {
    show(loadingPanal, true);
    SettingsStore& s = store();
    if (campaign() && s.getInt(keys::SelectedLevel) >= MainMenu::TotalUnlockedLevels) {
        MainMenu::TotalUnlockedLevels = s.getInt(keys::TotalUnlockedLevels);
        s.setInt(keys::TotalUnlockedLevels, MainMenu::TotalUnlockedLevels);
    }
    s.setInt(keys::TotalUnlockedLevels, MainMenu::TotalUnlockedLevels);
    world().time().timeScale = 1; // the menu must not open frozen after a pause
    world().scenes().load(levels::kMenuScene);
}

void gameManager::advance() {
    show(loadingPanal, true);
    isLevelComplete = true;
    writeAnimalPrices(true, true);
    if (!campaign()) return;
    ++MainMenu::UnlockLevels;
    ++MainMenu::currentLevel;
    const int scene = levels::sceneForLevel(MainMenu::currentLevel);
    if (scene < 0) return; // after the last level nothing loads; "home" is the way out
    world().time().timeScale = 1;
    world().scenes().load(scene);
}

void gameManager::startHunt() {
    show(HUD, true);
    if (mode() == 4) {
        show(wavetextshow, true);
        ammo += 50;
    } else if (campaign()) {
        show(isnavi, true);
    }
    show(infoPanel, false);
    show(isskiptrue, false);
    if (store().getInt(keys::SelectedLevel) == 19 && !MoveAblePath.empty() && MoveAblePath[0])
        Player->setParent(MoveAblePath[0].get());
    world().time().timeScale = 1;
    show(Player, true);
    enablePlayerControl(Player.get(), "FPSInputController");
    if (mode() > 3) {
        show(ispannelendless, true);
        show(ispannelendless2cgf, true);
    }
    ads::hideBanners();
    switchAll(Animalshotminspannel, false, 14);
    switchAll(animalkillcominpannel, false, 14);
    animalcheckall();
    show(ANIMALINTROALL, false);
    world().callRegistered("destroy", "isskipstart", Value());
}

void gameManager::starttextshotR() {
    if (timeLeft >= 0) {
        timeLeft -= float(world().time().deltaTime);
        setText(startText, fmt::number(double(timeLeft), "0"));
    }
    if (timeLeft <= 1) {
        show(istexxt, false);
        if (Gun* g = Gun::ins.get()) g->isstarttt = false;
    }
}

void gameManager::isactionwa() {
    if (mode() == 4 || mode() > 6) return;
    world().callRegistered("stopCam", "CameraObjOff", Value());
    Time& t = world().time();
    t.timeScale = 1;
    t.fixedDeltaTime = 0.045 * t.timeScale;
    invoke("LevelComplete", 1.9);
    show(isslowmotionfalse, false);
}

void gameManager::Amarket() { world().module<Device>().openUrl(storelinks::detailsPage()); }

// ---- registration -----------------------------------------------------------------------

void gameManager::bind(Registry& r) {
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
        .field("infoRewardText", &gameManager::infoRewardText)
        .field("infoTargetText", &gameManager::infoTargetText)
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
        .op("starttextshotR", &gameManager::starttextshotR)
        .op("isactionwa", &gameManager::isactionwa)
        .op("Amarket", &gameManager::Amarket)
        .op("DisplayTime", &gameManager::DisplayTime);
}
