/*
 * Takes the game from splash to menu and runs the timed and tapped steps of a hunting scene's
 * intro and panels. The splash settles in awake whether it needs a network, and start or the retry
 * control then schedules one delayed load of the loading scene. There a second timer hands over to
 * the ad manager, or opens the menu when none is live. The hunting-scene handlers look up
 * gameManager::instance on each call and do nothing without it, so the state kept here is small:
 * pending timers, the registered intro and its ended flag.
 */
#include "hunt/scene_flow.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "animals/attack_ai.h"
#include "hunt/game_manager.h"
#include "state/hunt_rules.h"
#include "state/levels.h"
#include "platform/animation.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "state/adverts.h"
#include "state/carry_over.h"
#include "state/levels.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }
bool reachable() { return world().module<Device>().isReachable(); }
// An unassigned or expired reference is skipped, so callers pass optional panels without checking
// them.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

/// "splash.requireConnection" of the ad configuration (the data folder's ads.json before the
/// game's config/ads.json, as the ad SDK reads it); nothing when the file does not say.
std::optional<bool> splashNeedsConnection() {
    const EngineConfig& cfg = world().config();
    std::filesystem::path file = cfg.assetDir / "config" / "ads.json";
    std::error_code ec;
    // One file replaces the other as a whole; they are not merged. A data-folder file without a
    // "splash" entry gives no answer even when the game's own file has one. The error_code form of
    // exists returns false on a failed lookup instead of throwing, which leaves the packaged path
    // in place.
    if (!cfg.dataDir.empty() && std::filesystem::exists(cfg.dataDir / "ads.json", ec)) file = cfg.dataDir / "ads.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt; // the ad SDK reports a missing file
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into "no answer".
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("splash")) return std::nullopt;
    const nlohmann::json& s = j["splash"];
    if (!s.is_object() || !s.contains("requireConnection")) return std::nullopt;
    // Checked before get<bool>(), which throws on another type: the string "true" ends here with a
    // warning.
    if (!s["requireConnection"].is_boolean()) {
        logWarning("FLOW: " + file.string() +
                   ": \"splash.requireConnection\" must be true or false; the splash keeps its own setting");
        return std::nullopt;
    }
    return s["requireConnection"].get<bool>();
}

} // namespace

// ---- testsplash -------------------------------------------------------------------------------

void testsplash::awake() {
    // The test is whether the file gave an answer, not what it was, so a configured false also
    // overrides the designer field. It has to happen in awake because start reads the field.
    if (std::optional<bool> need = splashNeedsConnection()) isLoadingNet = *need;
}

// Leaves after 1.0 s with no network check, or after 0.8 s when a connection is needed and
// present. Otherwise nothing is scheduled, and the scene waits on the panel until TryAgainFunction
// is called. The names given to invoke match those in bind; change them together.
void testsplash::start() {
    if (!isLoadingNet) {
        invoke("levelloadssss", 1.0);
        return;
    }
    if (reachable()) {
        show(panel, false);
        invoke("levelloadssss", 0.8);
        world().time().timeScale = 1;
    } else {
        world().time().timeScale = 1;
        show(panel, true);
    }
}

void testsplash::TryAgainFunction() {
    if (isInvoking("levelloadssss")) return; // already on its way: a second tap must not load twice
    if (reachable()) {
        show(panel, false);
        invoke("levelloadssss", 0.2);
    } else {
        world().time().timeScale = 1;
        show(panel, true);
        // Offline taps at 0 s and 0.5 s leave a single check, at 1.4 s.
        cancelInvoke("Loadinggg"); // taps in a row check once, not once per tap
        invoke("Loadinggg", 0.9);
    }
}

// Does not schedule itself again: if the network is still away, the next attempt needs another
// tap.
void testsplash::Loadinggg() {
    if (reachable()) {
        show(panel, false);
        // A check may still be pending when a later tap succeeds. An offline tap at 0 s sets the
        // check for 0.9 s; an online tap at 0.8 s sets the load for 1.0 s, and the check must not
        // add a second one.
        if (!isInvoking("levelloadssss")) invoke("levelloadssss", 1.2);
    } else {
        world().time().timeScale = 1;
        show(panel, true);
    }
}

void testsplash::levelloadssss() { world().scenes().load(levels::kLoadingScene); }

void testsplash::bind(Registry& r) {
    r.type<testsplash>("testsplash")
        .field("panel", &testsplash::panel)
        .field("isLoadingNet", &testsplash::isLoadingNet)
        .op("TryAgainFunction", &testsplash::TryAgainFunction)
        .op("Loadinggg", &testsplash::Loadinggg)
        .op("levelloadssss", &testsplash::levelloadssss);
}

// ---- LevelLoad --------------------------------------------------------------------------------

void LevelLoad::start() { invoke("Loadleveeel", 6.2); }

void LevelLoad::Loadleveeel() {
    if (Adverts* a = Adverts::live()) {
        a->ShowAdIfReady();
        return;
    }
    // Without an ad manager nobody else would ever open the menu.
    logWarning("FLOW: no ad manager in this run; the loading scene opens the menu itself");
    world().scenes().load(levels::kMenuScene);
}

void LevelLoad::bind(Registry& r) { r.type<LevelLoad>("LevelLoad").op("Loadleveeel", &LevelLoad::Loadleveeel); }

// ---- destroy ----------------------------------------------------------------------------------

Ref<destroy> destroy::INS;

void destroy::awake() { INS = this; }

void destroy::onDestroy() {
    // Cleared only by its current owner: if a newer intro has already registered itself, the old
    // one's removal must not wipe that entry.
    if (INS.get() == this) INS = nullptr;
}

// Hides the display and the player; endIntro does not itself bring either back.
void destroy::start() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    show(gm->isskiptrue, true);
    show(gm->HUD, false);
    show(gm->Player, false);
}

void destroy::isskipdemo() { endIntro(); }

void destroy::endIntro() {
    // The skip control and the intro's own end may both come: the intro ends once.
    if (ended_) return;
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    // Set after the controller check, so a call that finds no controller does not use up the
    // single ending.
    ended_ = true;
    // Versus goes straight to "info" without showing the intro panel.
    if (modes::of(carry::currentMode) == Mode::Versus) {
        gm->ButtonsArgs("info");
        return;
    }
    show(gm->infoPanel, true);
    show(gm->isskiptrue, false);
}

// Climbs at most two parents and stops early at a root, so a shallower rig loses its topmost
// object. This component goes with the rig, and onDestroy then clears INS.
void destroy::isskipstart() {
    GameObject* rig = gameObject();
    for (int up = 0; up < 2 && rig->parent(); ++up) rig = rig->parent();
    world().destroy(rig);
}

// The operation "start" maps to endIntro, not to the start() override, which would hide the
// display and player again.
void destroy::bind(Registry& r) {
    r.type<destroy>("destroy")
        .instanceField("INS", &destroy::INS)
        .op("isskipdemo", &destroy::isskipdemo)
        .op("start", &destroy::endIntro)
        .op("isskipstart", &destroy::isskipstart);
}

// ---- ADDNEWW ----------------------------------------------------------------------------------

void ADDNEWW::SHOWW() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    show(gm->scorebonouspannel, false);
    // Resets the flag that DestroyAfterSomeTime::DestroyFun sets to true. The panel is already
    // hidden by then, whether or not a counter is found.
    if (GameObject* cash = world().findWithTag("cash"))
        if (auto* a = cash->getComponent<Animator>()) a->setBool("play", false);
}

void ADDNEWW::Killpanel() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    // Covers indices 0 to 8 at most: a list of 12 has its first nine entries hidden, a list of 4
    // all four.
    for (size_t i = 0; i < gm->animalkillcominpannel.size() && i <= 8; ++i) show(gm->animalkillcominpannel[i], false);
}

void ADDNEWW::startgameend() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    gm->startendlesswave();
    show(gm->isnavi, true);
    show(gm->scorebonouspannel, false);
}

void ADDNEWW::showdeath() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    show(gm->isdeathefect, false);
    show(gm->iscircleobj, false);
    // Sets the flag on the one animal registered in Attack_AI::ins, if there is one.
    if (Attack_AI* a = Attack_AI::ins.get()) a->isattackslowaaa = true;
}

void ADDNEWW::wavefalse() {
    if (gameManager* gm = gameManager::instance.get()) show(gm->wavetextshow, false);
}

void ADDNEWW::bind(Registry& r) {
    r.type<ADDNEWW>("ADDNEWW")
        .op("SHOWW", &ADDNEWW::SHOWW)
        .op("Killpanel", &ADDNEWW::Killpanel)
        .op("startgameend", &ADDNEWW::startgameend)
        .op("showdeath", &ADDNEWW::showdeath)
        .op("wavefalse", &ADDNEWW::wavefalse);
}

// ---- panels -----------------------------------------------------------------------------------

void ADSPANNELSHOW::start() {
    if (Adverts* a = Adverts::live()) a->_test_banner_small();
    if (Adverts* a = Adverts::live()) a->test_MediumRectangle();
}

void ADSPANNELSHOW::bind(Registry& r) { r.type<ADSPANNELSHOW>("ADSPANNELSHOW"); }

void Additional_Ads_Scripts::onEnable() {
    // Switching the panel off does not bring the object back; that takes backPress_inApp, which
    // shows it whatever inAppActive says.
    if (inAppActive) show(gunObject, false);
}

void Additional_Ads_Scripts::backPress_inApp() { show(gunObject, true); }

void Additional_Ads_Scripts::bind(Registry& r) {
    r.type<Additional_Ads_Scripts>("Additional_Ads_Scripts")
        .field("gunObject", &Additional_Ads_Scripts::gunObject)
        .field("inAppActive", &Additional_Ads_Scripts::inAppActive)
        .op("backPress_inApp", &Additional_Ads_Scripts::backPress_inApp);
}

void LevelManager::LoadScene(const std::string& name) {
    world().scenes().load(std::string_view(name)); // an unknown name is logged and loads nothing
}

void LevelManager::QuitGame() { world().module<Device>().requestQuit(); }

void LevelManager::OptionsMenu(bool clicked) {
    show(optionsMenu, clicked);
    show(mainMenu, !clicked);
}

void LevelManager::bind(Registry& r) {
    r.type<LevelManager>("LevelManager")
        .field("mainMenu", &LevelManager::mainMenu)
        .field("optionsMenu", &LevelManager::optionsMenu)
        .op("LoadScene", &LevelManager::LoadScene)
        .op("QuitGame", &LevelManager::QuitGame)
        .op("OptionsMenu", &LevelManager::OptionsMenu);
}
