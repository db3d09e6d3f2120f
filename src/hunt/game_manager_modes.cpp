// The hunting controller's endless waves and versus matches: the wave switch and step, the
// revive offers of every mode, the versus refill, target check, markers and result.
#include "hunt/game_manager.h"

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/endless_enemy.h"
#include "hunt/game_manager_detail.h"
#include "hunt/level_up_closer.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/registered.h"
#include "state/stored_keys.h"
#include "weapon/gun.h"

using namespace ws;
using namespace gm_detail;

namespace {

struct VersusSpecies {
    const char* object;
    int index;
};
constexpr VersusSpecies kVersusSpecies[10] = {
    {"LION", 0}, {"BEAR", 1}, {"RHINOCEROS", 2}, {"STANDARD_WOLF", 3}, {"ELEPHANT", 4},
    {"STAG", 5}, {"SHEEP", 6}, {"GOAT", 7},      {"ZEBRA", 8},         {"LION ", 0},
};

} // namespace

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
        if (ENEMYBorn* born = registered<ENEMYBorn>(world())) born->Spawn();
        else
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
    if (!allPresent(*this, "wave",
                    {need("HUD", HUD), need("Player", Player), need("wavetextshow", wavetextshow),
                     need("waveshowpannel", waveshowpannel)}))
        return;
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
    ads::smallBanner();
    ads::mediumRectangle();
    payEndlessWave();
}

void gameManager::gameverendless() {
    // A failure on its way (the player gave up, a runner got away) or a result on screen wins:
    // a late offer over it would hold the hunt behind a panel nobody can answer.
    if (failPending_ || panelShowing()) return;
    if (!allPresent(*this, "out of shots",
                    {need("HUD", HUD), need("BUlletlowtext", BUlletlowtext), need("revivepannel", revivepannel),
                     need("healthlowtext", healthlowtext), need("Player", Player),
                     need("ispannelendless", ispannelendless), need("isfailbeep", isfailbeep)}))
        return;
    reviveReason_ = FailReason::OutOfShots;
    show(HUD, true);
    show(BUlletlowtext, true);
    show(revivepannel, true);
    holdForOffers();
    show(healthlowtext, false);
    show(Player, false);
    show(ispannelendless, false);
    resetRifleZoom();
    show(isfailbeep, false);
    ads::smallBanner();
    ads::smartBanner();
}

void gameManager::gameverendleshealth() {
    // A failure on its way (the player gave up, a runner got away) or a result on screen wins:
    // a late offer over it would hold the hunt behind a panel nobody can answer.
    if (failPending_ || panelShowing()) return;
    if (!allPresent(*this, "health gone",
                    {need("HUD", HUD), need("BUlletlowtext", BUlletlowtext), need("revivepannel", revivepannel),
                     need("healthlowtext", healthlowtext), need("Player", Player),
                     need("ispannelendless", ispannelendless), need("isfailbeep", isfailbeep)}))
        return;
    reviveReason_ = FailReason::HealthGone;
    show(HUD, true);
    show(revivepannel, true);
    holdForOffers();
    show(healthlowtext, true);
    show(BUlletlowtext, false);
    resetRifleZoom();
    show(Player, false);
    show(ispannelendless, false);
    show(isfailbeep, false);
    ads::smallBanner();
    ads::mediumRectangle();
}

void gameManager::startendlesswave() {
    if (!allPresent(*this, "start wave", {need("isstartcamtrue", isstartcamtrue), need("HUD", HUD), need("Player", Player)}))
        return;
    show(isstartcamtrue, false);
    show(HUD, true);
    show(Player, true);
}

void gameManager::levelcom() {
    if (ENEMYBorn* born = registered<ENEMYBorn>(world())) born->Spawnnormal();
}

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
    if (!allPresent(*this, "versus refill",
                    {need("isslowmotionfalse", isslowmotionfalse), need("isdeathcam", isdeathcam), need("HUD", HUD)}))
        return;
    show(isslowmotionfalse, false);
    show(isdeathcam, false);
    show(HUD, true);
    enableCameraTagged("MainCamera1");
    if (GameObject* match = Levels ? Levels->child(size_t(carry::currentMode)) : nullptr)
        if (GameObject* first = match->child(0)) first->setActive(true);
    Animal_Controller::isAlert = false;
    Attack_AI::isAlert = false;
    if (GameObject* bbb = world().findWithTag("BBB")) world().destroy(bbb);
    switchAll(Animalshotminspannelmukltiplayer, false, 9);
    resetRifleZoom();
    if (ENEMYBorn* born = registered<ENEMYBorn>(world())) born->Spawnnormal();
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
        return;
    }
}

bool gameManager::versusDecided() const {
    auto up = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    return versusWinPending_ || up(ismultiplayercomplete) || up(ismultiplayerlevelfail);
}

bool gameManager::versusLost() {
    if (versusDecided()) return false;
    settleVersus(false);
    showVersusResult(ismultiplayerlevelfail);
    return true;
}

void gameManager::versusComplete() {
    versusWinPending_ = false;
    // The clock may have run out while the shot played out: one result only.
    if (ismultiplayerlevelfail && ismultiplayerlevelfail->activeInHierarchy()) return;
    settleVersus(true);
    showVersusResult(ismultiplayercomplete);
}

void gameManager::showVersusResult(const Ref<GameObject>& panel) {
    if (!allPresent(*this, "versus result",
                    {need("connectingpannel", connectingpannel), need("result panel", panel),
                     need("playerdetailecompleteandfail", playerdetailecompleteandfail), need("HUD", HUD),
                     need("Player", Player), need("wavetextshow", wavetextshow)}))
        return;
    show(connectingpannel, true);
    show(panel, true);
    show(playerdetailecompleteandfail, true);
    show(HUD, false);
    show(Player, false);
    show(wavetextshow, false);
    ads::interstitial();
}

