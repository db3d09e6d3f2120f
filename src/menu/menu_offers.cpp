/*
 * Relays the menu's reward buttons, keeps the video offers current and refills energy over time. A
 * relay uses the registered menu's own operation, or else the helpers here. The video helper only
 * sets a request flag on the menu and calls the ad manager; it pays nothing itself, while the cash
 * helper writes the new balance at once. Separately, a single counter that outlives scene loads
 * tops up low energy, with its wait held in a static and mirrored to the store.
 */
#include "menu/menu_offers.h"

#include <algorithm>
#include <cmath>

#include "menu/daily_rewards.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registered.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/adverts.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;

float spinReward::energyTime = 0;

namespace {

// The refill wait as stored, kept within one wait (a timer edited past it, or a value set from
// outside, would otherwise hold the refill for ever or overflow the conversion back).
float storedWait(double seconds) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 and
    // never reaches the int conversion in update().
    if (!(seconds > 0)) return 0;
    return float(std::min(seconds, double(spinReward::kSecondsPerPoint)));
}

} // namespace
bool spinReward::isEnergyTime = false;
ws::Ref<spinReward> spinReward::instance;

namespace {
Engine& world() { return *Engine::current(); }
SettingsStore& store() { return world().store(); }

// Falls back to a search of the scene for a menu that has not set its instance yet.
MainMenu* liveMenu() {
    if (MainMenu* m = MainMenu::instance.get()) return m;
    return world().findObjectOfType<MainMenu>(true);
}
} // namespace

namespace menuoffers {

bool showRewardedVideo() {
    Adverts* a = Adverts::live();
    if (a) a->ShowRewardBasedVideo();
    return a != nullptr;
}

bool requestVideo(bool MainMenu::*flag, const char* name) {
    MainMenu* menu = liveMenu();
    if (!menu) {
        logWarning(std::string("REWARDS: no menu with the request flag ") + name + "; the video is not shown");
        return false;
    }
    // The flag goes up before the video is asked for, because the ad manager pays by it. Without
    // an ad manager it stays up and the result is still true.
    menu->*flag = true;
    if (!showRewardedVideo()) logInfo("REWARDS: no ad manager; the video request waits");
    return true;
}

void addCash() {
    SettingsStore& s = store();
    s.setInt(keys::reward, rules::addToBalance(s.getInt(keys::reward), kCashButtonAmount));
    // Both carried balances are refreshed before Scoredisplay() writes them on screen; a stored
    // 500 then shows as 1500.
    carry::totalCash = s.getInt(keys::reward);
    carry::totalDiamonds = s.getInt(keys::Diamonds);
    if (MainMenu* m = registered<MainMenu>(world())) m->Scoredisplay();
}

} // namespace menuoffers

// ---- MenuOffers ---------------------------------------------------------------------------------

void MenuOffers::watchVideo() {
    if (MainMenu* m = registered<MainMenu>(world())) m->watchVideo();
    else menuoffers::requestVideo(&MainMenu::iswatchbool, "iswatchbool");
}
void MenuOffers::watchVideog() {
    if (MainMenu* m = registered<MainMenu>(world())) m->watchVideog();
    else menuoffers::requestVideo(&MainMenu::iswatchboolgun, "iswatchboolgun");
}
void MenuOffers::watchVideob() {
    if (MainMenu* m = registered<MainMenu>(world())) m->watchVideob();
    else menuoffers::requestVideo(&MainMenu::iswatchboolbullet, "iswatchboolbullet");
}
void MenuOffers::AddCash() {
    if (MainMenu* m = registered<MainMenu>(world())) m->AddCash();
    else menuoffers::addCash();
}

void MenuOffers::OpenCalendar() {
    DailyRewards* d = DailyRewards::instance.get();
    // A calendar hidden before its first frame has not registered yet.
    if (!d) d = world().findObjectOfType<DailyRewards>(true);
    if (d) d->gameObject()->setActive(true);
    else logWarning("REWARDS: no daily calendar to open");
}

namespace {
// Called every frame, so it writes only on a change. An empty item hides the button and leaves the
// old label text, which is out of sight until the next item replaces it.
void offer(const Ref<GameObject>& button, const Ref<Text>& label, const std::string& item) {
    if (!button) return;
    if (button->activeSelf() != !item.empty()) button->setActive(!item.empty());
    if (Text* t = label.get(); t && !item.empty()) {
        std::string v = "Watch video: " + item;
        if (t->text != v) t->text = std::move(v);
    }
}
} // namespace

void MenuOffers::update() {
    const MainMenu* m = registered<MainMenu>(world());
    if (!m) return; // outside the menu the column is not shown
    offer(rifleVideo, rifleVideoLabel, m->videoOffer(true));
    offer(bulletVideo, bulletVideoLabel, m->videoOffer(false));
}

void MenuOffers::bind(ws::Registry& r) {
    r.type<MenuOffers>("MenuOffers")
        .field("rifleVideo", &MenuOffers::rifleVideo)
        .field("bulletVideo", &MenuOffers::bulletVideo)
        .field("rifleVideoLabel", &MenuOffers::rifleVideoLabel)
        .field("bulletVideoLabel", &MenuOffers::bulletVideoLabel)
        .op("OpenCalendar", &MenuOffers::OpenCalendar)
        .op("watchVideo", &MenuOffers::watchVideo)
        .op("watchVideog", &MenuOffers::watchVideog)
        .op("watchVideob", &MenuOffers::watchVideob)
        .op("AddCash", &MenuOffers::AddCash);
}

// ---- spinReward ---------------------------------------------------------------------------------

void spinReward::awake() {
    SettingsStore& s = store();
    if (!s.hasKey(keys::energy)) s.setInt(keys::energy, 15);
    if (!s.hasKey(keys::gold)) s.setInt(keys::gold, 10);
    if (!s.hasKey(keys::cash)) s.setInt(keys::cash, 500);
    // This runs for a duplicate too, so the shared wait falls back to its stored whole seconds,
    // such as 57.8 to 57.
    energyTime = storedWait(s.getInt(keys::energyTimer, 0));
    if (spinReward* live = instance.get(); live && live != this) {
        // Keeps start() and update() from acting on an object that is already marked for
        // destruction, which would otherwise run the refill twice.
        duplicate_ = true;
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void spinReward::start() {
    if (duplicate_) return;
    // Only whole trees outlive a load.
    if (gameObject()->parent()) gameObject()->setParent(nullptr, true);
    gameObject()->setKeepOnLoad(true);
}

void spinReward::update() {
    if (duplicate_) return;
    SettingsStore& s = store();
    const int energy = s.getInt(keys::energy);
    // At 9 or more the wait is frozen, not reset, and goes on from the same value once energy
    // drops below 9.
    isEnergyTime = energy < kRefillBelow;
    if (!isEnergyTime) return;
    energyTime = storedWait(energyTime); // a bad value set from outside restarts or shortens the wait
    if (energyTime > 0) {
        energyTime -= float(world().time().deltaTime);
    } else {
        // Reached on the update after the wait runs out, or at once when no timer was stored.
        // Energy 8 becomes 9 and a full 120 s is set, which stays untouched until energy is spent.
        // Time past zero is not carried over.
        s.setInt(keys::energy, energy + 1);
        energyTime = kSecondsPerPoint;
    }
    // Whole seconds within one wait: a float near the 32-bit limit does not fit an int.
    s.setInt(keys::energyTimer, int(storedWait(energyTime)));
}

void spinReward::onDestroy() {
    // A duplicate being destroyed must not clear the live counter's reference.
    if (instance.get() == this) instance = nullptr;
}

void spinReward::bind(ws::Registry& r) {
    r.type<spinReward>("spinReward")
        .instanceField("instance", &spinReward::instance)
        .staticField("energyTime", &spinReward::energyTime)
        .staticField("isEnergyTime", &spinReward::isEnergyTime);
}

// ---- AddReward ----------------------------------------------------------------------------------

void AddReward::start() {
    SettingsStore& s = store();
    // The bonus goes into the stored score, so each object of this type that starts adds its own
    // again.
    s.setInt(keys::Score, rules::addToBalance(s.getInt(keys::Score), RewardValue));
}

void AddReward::bind(ws::Registry& r) {
    r.type<AddReward>("AddReward").field("RewardValue", &AddReward::RewardValue);
}
