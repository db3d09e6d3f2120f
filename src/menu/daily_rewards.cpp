/*
 * Turns the stored time of the last claim and a running clock into the one day that can be
 * claimed, pays it, and draws the result as tiles and a countdown. DailyRewards::CheckRewards()
 * makes the decision; the panel calls it through UpdateUI() and reads back availableReward and
 * lastReward. A claim goes from the panel's button to ClaimPrize(), back to the panel through
 * onClaimPrize, on to DailyReward::pay(), and only then is the claimed day stored. The settings
 * store is the state these classes share, and checks do nothing until the calendar's start() has
 * set the clock.
 */
#include "menu/daily_rewards.h"

#include <climits>
#include <cmath>

#include "menu/main_menu.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registered.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;

ws::Ref<DailyRewards> DailyRewards::instance;
ws::Ref<DailyReward> DailyReward::instance;
ws::Ref<ShinnerLoadDailyReward> ShinnerLoadDailyReward::instance;

namespace {

constexpr double kDay = 24.0 * 3600.0;

// Dereferences the current engine without a test, so this and store() may only be used while an
// engine exists.
Engine& world() { return *Engine::current(); }
SettingsStore& store() { return world().store(); }

std::string roundTrip(double unixSeconds, int offsetMinutes) {
    return fmt::roundTripDate(fmt::fromUnixSeconds(unixSeconds, offsetMinutes));
}

// A stored text shown in a log line: short, and without control bytes that would break the line.
std::string quoted(const std::string& s) {
    std::string out;
    // The cast matters where plain char is signed: bytes of 0x80 and above would compare as
    // negative and every accented letter would turn into '?'.
    for (char c : s.substr(0, 64)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (s.size() > 64) out += "...";
    return "'" + out + "'";
}

} // namespace

namespace rewards {

// An amount of 0 or less marks a named prize, so the unit stands alone even when showRewardName is
// false; otherwise the tile would be blank or show a bare 0.
std::string tileText(const Reward& r, bool showRewardName) {
    if (r.reward <= 0) return r.unit;
    std::string amount = fmt::plain(int64_t(r.reward));
    return showRewardName ? amount + " " + r.unit : amount;
}

std::string claimText(const Reward& r) {
    if (r.reward >= 1) return "You got " + fmt::plain(int64_t(r.reward)) + " " + r.unit + "!";
    return "You got " + r.unit + "!";
}

// Hours wrap at 24 and whole days are dropped: 86392 seconds give "23:59:52", and 90061 seconds
// (25 h 1 min 1 s) give "01:01:01". The negated test also turns NaN into 0, and the upper limit
// keeps the conversion to int64_t in range.
std::string countdown(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    if (seconds > 1e12) seconds = 1e12;
    auto total = int64_t(seconds);
    double h = double((total / 3600) % 24), m = double((total / 60) % 60), s = double(total % 60);
    return fmt::composite("{0:00}:{1:00}:{2:00}", {h, m, s});
}

} // namespace rewards

void Reward::describe(ws::RecordBuilder<Reward>& b) {
    b.field("unit", &Reward::unit).field("reward", &Reward::reward).field("sprite", &Reward::sprite);
}

// ---- DailyRewards --------------------------------------------------------------------------------

void DailyRewards::syncClock() {
    Device& d = world().module<Device>();
    // Time and offset are read together, but only the time enters the day arithmetic. The offset
    // just decides how a moment is written as text, so a change of time zone does not alter the
    // gap since the last claim.
    nowSeconds = d.unixTime();
    nowOffsetMinutes = d.utcOffsetMinutes();
}

void DailyRewards::advance(double realSeconds) {
    // Zero, negative, infinite and NaN steps are dropped, so between two syncs the clock can only
    // move forward and never becomes NaN.
    if (std::isfinite(realSeconds) && realSeconds > 0) nowSeconds += realSeconds;
}

void DailyRewards::awake() {
    // The first calendar to wake stays the instance. A later copy marks itself as duplicate_,
    // which makes its start(), onEnable(), onApplicationPause() and update() do nothing, and then
    // asks for its own destruction.
    if (DailyRewards* live = instance.get(); live && live != this) {
        duplicate_ = true;
        // The menu of this scene points at this copy; let it drive the calendar that stays.
        if (MainMenu* menu = MainMenu::instance.get() ? MainMenu::instance.get() : world().findObjectOfType<MainMenu>(true))
            if (menu->dailyRewardsss.get() == gameObject()) menu->dailyRewardsss = live->gameObject();
        // This copy wakes only when shown (the menu may have hidden it first): show the kept one.
        live->gameObject()->setActive(true);
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void DailyRewards::start() {
    if (duplicate_) return;
    if (isSingleton) {
        // Only whole trees outlive a load: take the calendar out of the menu's tree.
        if (gameObject()->parent()) gameObject()->setParent(nullptr, true);
        gameObject()->setKeepOnLoad(true);
    }
    // Remembers the scene the calendar started in; update() hides the object as soon as a
    // different scene is active.
    homeScene_ = world().scenes().activeIndex();
    // The order matters: CheckRewards() returns at once while isInitialized is false, and it
    // compares against testNow(), which needs both the synced clock and the stored test offset.
    // onInitialize comes last so that the panel reads a finished result.
    syncClock();
    isInitialized = true;
    debugTimeHours = store().getInt(keys::DebugTime);
    CheckRewards();
    if (onInitialize) onInitialize(false, "");
}

void DailyRewards::onEnable() {
    // Shown again after being hidden (another scene, or the menu closed it): its clock stood
    // still meanwhile, so it reads the device again.
    if (isInitialized && !duplicate_) {
        syncClock();
        CheckRewards();
    }
}

void DailyRewards::onApplicationPause(bool paused) {
    // Acts only on the return from the background, when the frame-driven clock may have fallen
    // behind the device.
    if (paused || !isInitialized || duplicate_) return;
    syncClock();
    CheckRewards();
}

void DailyRewards::update() {
    if (isSingleton && !duplicate_ && world().scenes().activeIndex() != homeScene_) gameObject()->setActive(false);
}

void DailyRewards::onDestroy() {
    // A destroyed duplicate must not clear the reference to the calendar that stays, hence the
    // comparison.
    if (instance.get() == this) instance = nullptr;
}

// Decides by whole days of 24 hours since the last claim, not by calendar dates. With 7 rewards
// and lastReward 3, a gap of 20 hours offers nothing, 30 hours offers day 4, and 50 hours restarts
// at day 1 and also unlocks the weapons; from 72 hours on there is only the restart. Without a
// stored time day 1 is offered.
void DailyRewards::CheckRewards() {
    if (!isInitialized) return; // the clock is set on the first frame
    SettingsStore& s = store();
    lastReward = s.getInt(keys::LastReward);
    const std::string stored = s.getString(keys::LastRewardTime);
    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    auto parsed = fmt::parseRoundTripDate(stored);
    if (!parsed) {
        // The panel can repeat this check many times, so each distinct unreadable text is logged
        // once. The early return leaves availableReward as it was.
        if (stored != badStoredTime_) {
            logWarning("REWARDS: stored LastRewardTime " + quoted(stored) +
                       " is not a round-trip date; the calendar waits and keeps the day it had");
            badStoredTime_ = stored;
        }
        return;
    }
    badStoredTime_.clear();
    lastRewardSeconds = fmt::toUnixSeconds(*parsed);
    hasLastRewardTime = true;
    // The gap is taken as an absolute value, so days is never negative and one of the three
    // branches below always fits.
    const double hours = std::fabs(testNow() - lastRewardSeconds) / 3600.0;
    const double days = std::floor(hours / 24.0);
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        const int count = int(rewards.size());
        // The cycle is complete: after day 7 of 7 comes day 1. lastReward goes to 0 in memory
        // only, which makes UpdateUI() show the other tiles as still to come; the stored value
        // stays 7 until the next claim.
        if (lastReward == count) {
            availableReward = 1;
            lastReward = 0;
        } else if (lastReward < 0 || lastReward > count) {
            // The stored streak does not fit this list (the list got shorter): nothing to claim
            // until the streak restarts, rather than a day without a reward.
            if (badDayReported_ != lastReward) {
                logWarning("REWARDS: stored LastReward " + std::to_string(lastReward) + " is outside the " +
                           std::to_string(count) + " days of the calendar; nothing to claim");
                badDayReported_ = lastReward;
            }
            availableReward = 0;
        } else {
            availableReward = lastReward + 1;
            s.setInt(keys::NextReward, availableReward);
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        if (days == 2) grantUnlockAll();
    }
}

// Sets the two unlock flags and then grants the items, through the menu when one is registered and
// otherwise by writing 1 to the keys numbered 0 to 10 of each prefix. The menu is looked up again
// before every call, so no pointer is kept across them. Repeating the grant writes the same flags
// and ones again.
void DailyRewards::grantUnlockAll() {
    SettingsStore& s = store();
    Engine& w = world();
    s.setString(keys::UnlockAllWeapons, "True");
    // The menu owns the grant; without a live menu (or its armory) the keys are written here,
    // so the grant is never lost.
    if (MainMenu* m = registered<MainMenu>(w)) m->UnlockAllGunsFunc();
    else
        for (int i = 0; i <= 10; ++i) s.setInt(keys::gunPrefix + std::to_string(i), 1);
    s.setString(keys::UnlockAllWeaponsbul, "True");
    if (MainMenu* m = registered<MainMenu>(w)) m->UnlockAllbulletsFunc();
    else
        for (int i = 0; i <= 10; ++i) s.setInt(keys::bulPrefix + std::to_string(i), 1);
    // These menu operations run after both grants, in the listed order, and are skipped when no
    // menu is registered.
    for (void (MainMenu::*op)() : {&MainMenu::gunAssembler, &MainMenu::gunset, &MainMenu::guncheck,
                                   &MainMenu::BulletAssembler, &MainMenu::bulletset, &MainMenu::bulletcheck})
        if (MainMenu* m = registered<MainMenu>(w)) (m->*op)();
    logInfo("REWARDS: two days away: every rifle and bullet unlocked");
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        const int day = availableReward;
        // A day past the end of the list, such as day 1 of an empty calendar, is refused before
        // anything is paid or stored, so the streak stays as it is.
        if (day > int(rewards.size())) {
            logWarning("REWARDS: day " + std::to_string(day) + " has no reward in the " +
                       std::to_string(rewards.size()) + " days of the calendar; nothing claimed");
            return;
        }
        // Exactly one side pays: the panel's OnClaimPrize() while the panel is enabled, or this
        // method when no callback is set. Paying in both places would credit the reward twice.
        if (onClaimPrize) onClaimPrize(day);
        else if (rewards[size_t(day - 1)].reward >= 1) DailyReward::pay(rewards[size_t(day - 1)].reward);
        SettingsStore& s = store();
        s.setInt(keys::LastReward, day);
        // The stamp includes the test offset. The check at the end therefore finds a gap of about
        // zero and sets availableReward to 0, which closes the day just claimed.
        s.setString(keys::LastRewardTime, roundTrip(testNow(), nowOffsetMinutes));
        // The offset is stored with the claim because the stamp contains it; start() loads it
        // again, so the clock does not drop behind the stamp after a restart. Only whole hours are
        // kept (25.7 becomes 25), and the limits keep the conversion to int in range.
        double h = std::trunc(debugTimeHours);
        s.setInt(keys::DebugTime, int(std::fmax(std::fmin(h, double(INT_MAX)), double(INT_MIN))));
    }
    CheckRewards();
}

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > int(rewards.size())) {
        logWarning("REWARDS: no reward for day " + std::to_string(day) + " (the calendar has " +
                   std::to_string(rewards.size()) + " days)");
        return {};
    }
    return rewards[size_t(day - 1)];
}

// Falls to 0 exactly when CheckRewards() starts to count one full day, so countdown and claim
// agree. Eight seconds after a claim it returns 86392; once the day is over the result is
// negative.
double DailyRewards::GetTimeDifference() const { return lastRewardSeconds + kDay - testNow(); }

// Clears the stored claim but leaves availableReward, lastReward and debugTimeHours in memory
// until something else sets them; the next CheckRewards() finds no stored time and offers day 1.
void DailyRewards::Reset() {
    SettingsStore& s = store();
    s.deleteKey(keys::LastReward);
    s.deleteKey(keys::LastRewardTime);
    s.deleteKey(keys::DebugTime);
    hasLastRewardTime = false;
}

namespace {
std::string getNow(const DailyRewards& d) { return roundTrip(d.nowSeconds, d.nowOffsetMinutes); }
std::string getLast(const DailyRewards& d) {
    // The stored text carries the offset of the moment it was claimed; this one is written with
    // the clock's current offset, so the two may differ in text while naming the same moment.
    return d.hasLastRewardTime ? roundTrip(d.lastRewardSeconds, d.nowOffsetMinutes) : std::string();
}
double getDebug(const DailyRewards& d) { return d.debugTimeHours; }
void setDebug(DailyRewards& d, double h) {
    // Keeps NaN and infinity out of testNow(), where they would spoil every later comparison, and
    // bounds the offset to less than a million hours either way.
    if (std::isfinite(h) && std::fabs(h) < 1e6) d.debugTimeHours = h;
    else logWarning("REWARDS: debugTime must be a finite number of hours");
}
} // namespace

void DailyRewards::bind(ws::Registry& r) {
    r.type<DailyRewards>("DailyRewards")
        .instanceField("instance", &DailyRewards::instance)
        .field("isSingleton", &DailyRewards::isSingleton)
        .property<std::string>("now", &getNow, nullptr)
        .field("isInitialized", &DailyRewards::isInitialized)
        .field("rewards", &DailyRewards::rewards)
        .property<std::string>("lastRewardTime", &getLast, nullptr)
        .field("availableReward", &DailyRewards::availableReward)
        .field("lastReward", &DailyRewards::lastReward)
        .property<double>("debugTime", &getDebug, &setDebug)
        .op("ClaimPrize", &DailyRewards::ClaimPrize)
        .op("CheckRewards", &DailyRewards::CheckRewards)
        .op("GetReward", &DailyRewards::GetReward)
        .op("GetTimeDifference", &DailyRewards::GetTimeDifference)
        .op("Reset", &DailyRewards::Reset);
}

// ---- DailyRewardUI -------------------------------------------------------------------------------

void DailyRewardUI::Initialize() {
    // Reads day and reward, so buildTiles() fills both before it calls this. Each reference is
    // optional, and a tile may leave any of them empty.
    if (Text* t = textDay.get()) t->text = "Day " + fmt::plain(int64_t(day));
    if (Text* t = textReward.get()) t->text = rewards::tileText(reward, showRewardName);
    if (Image* i = imageReward.get()) i->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    // States 0 and 2 share one colour; only the mark tells a claimed day from the claimable one.
    if (Image* bg = imageRewardBackground.get()) bg->color = state == 1 ? colorUnclaimed : colorClaim;
    if (GameObject* mark = claimedMark.get()) mark->setActive(state == 2);
}

void DailyRewardUI::bind(ws::Registry& r) {
    r.type<DailyRewardUI>("DailyRewardUI")
        .field("showRewardName", &DailyRewardUI::showRewardName)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .field("imageReward", &DailyRewardUI::imageReward)
        .field("colorClaim", &DailyRewardUI::colorClaim)
        .field("colorUnclaimed", &DailyRewardUI::colorUnclaimed)
        .field("claimedMark", &DailyRewardUI::claimedMark)
        .field("day", &DailyRewardUI::day)
        .field("reward", &DailyRewardUI::reward)
        .field("state", &DailyRewardUI::state)
        .op("Initialize", &DailyRewardUI::Initialize)
        .op("Refresh", &DailyRewardUI::Refresh);
}

// ---- DailyRewardsInterface -----------------------------------------------------------------------

void DailyRewardsInterface::awake() { dailyRewards = gameObject()->getComponent<DailyRewards>(); }

// The callbacks capture this panel, so onDisable() removes them again, and a claim made meanwhile
// is paid by ClaimPrize() itself. The refresh waits for start(), because there are no tiles before
// it.
void DailyRewardsInterface::onEnable() {
    DailyRewards* d = dailyRewards.get();
    if (!d) return;
    d->onClaimPrize = [this](int day) { OnClaimPrize(day); };
    d->onInitialize = [this](bool error, const std::string& msg) { OnInitialize(error, msg); };
    if (started_) UpdateUI();
}

void DailyRewardsInterface::onDisable() {
    if (DailyRewards* d = dailyRewards.get()) {
        d->onClaimPrize = nullptr;
        d->onInitialize = nullptr;
    }
}

namespace {
// The button finds its handler by name, so op must match a name registered in bind(). The call is
// appended to those the button already has; wiring a button twice would run its handler twice.
void wire(Button* b, GameObject* panel, const char* op) {
    if (!b) return;
    UiCall call;
    call.target = panel;
    call.op = std::string("DailyRewardsInterface.") + op;
    b->onClick.push_back(std::move(call));
}
} // namespace

void DailyRewardsInterface::buildTiles() {
    DailyRewards* d = dailyRewards.get();
    const GameObject* prefab = dailyRewardPrefab.get();
    if (!d || d->rewards.empty()) return;
    if (!prefab) {
        logWarning("REWARDS: " + describe() + " has no dailyRewardPrefab; the calendar shows no days");
        return;
    }
    GameObject* group = dailyRewardsGroup.get() ? dailyRewardsGroup.get() : gameObject();
    const int n = int(d->rewards.size());
    const int cols = columns < 1 ? 1 : columns;
    // Rounds up, so a partly filled last row counts: 7 days in 4 columns need 2 rows.
    const int rows = (n + cols - 1) / cols;
    dailyRewardsUI.clear();
    for (int i = 0; i < n; ++i) {
        GameObject* tile = world().instantiate(*prefab, group);
        tile->setLocalScale({1, 1, 1});
        tile->name = "Day " + std::to_string(i + 1);
        const int row = i / cols, col = i % cols;
        // Centres each row on its own number of tiles. With 7 days, 4 columns and a spacing of 160
        // by 200, tile 5 (day 6) has row 1, col 1 and inRow 3, which puts it at x = 0 and y =
        // -100; the first row lies at y = 100.
        const int inRow = std::min(cols, n - row * cols);
        if (UiRect* rect = tile->getComponent<UiRect>()) {
            rect->anchoredPosition = {(float(col) - float(inRow - 1) / 2) * tileSpacing.x,
                                      (float(rows - 1) / 2 - float(row)) * tileSpacing.y, 0};
        }
        DailyRewardUI* ui = tile->getComponent<DailyRewardUI>();
        if (!ui) {
            logWarning("REWARDS: the dailyRewardPrefab of " + describe() + " has no DailyRewardUI");
            world().destroy(tile);
            continue;
        }
        // The day comes from the list position, not from the number of tiles built, so a skipped
        // tile does not shift the days after it.
        ui->day = i + 1;
        ui->reward = d->rewards[size_t(i)];
        ui->Initialize();
        dailyRewardsUI.push_back(ui);
    }
}

// Works whichever component starts first. If the calendar has no clock yet, this refresh shows
// nothing claimable and OnInitialize() repeats it later; if the calendar was first, its result is
// already there to be drawn.
void DailyRewardsInterface::start() {
    buildTiles();
    GameObject* self = gameObject();
    wire(buttonClaim.get(), self, "OnButtonClaim");
    wire(buttonCloseReward.get(), self, "OnButtonCloseReward");
    wire(buttonAdvanceDay.get(), self, "OnButtonAdvanceDay");
    wire(buttonAdvanceHour.get(), self, "OnButtonAdvanceHour");
    for (Button* b : {buttonAdvanceDay.get(), buttonAdvanceHour.get()})
        if (b) b->gameObject()->setActive(isDebug);
    started_ = true;
    UpdateUI();
}

void DailyRewardsInterface::update() {
    // The panel drives the calendar's clock, and does so before the countdown reads it. Unscaled
    // time keeps it running at real speed when game time is slowed or stopped.
    if (DailyRewards* d = dailyRewards.get()) d->advance(world().time().unscaledDeltaTime);
    CheckTimeDifference();
}

// With lastReward 3 and day 4 available, tiles 1 to 3 become claimed, tile 4 claimable and the
// rest still to come. An availableReward of 0 matches no tile, since days count from 1. The claim
// button depends on a matching tile, so a calendar without tiles offers no claim.
void DailyRewardsInterface::UpdateUI() {
    DailyRewards* d = dailyRewards.get();
    if (!d) return;
    d->CheckRewards();
    bool claimable = false;
    for (auto& ref : dailyRewardsUI) {
        DailyRewardUI* tile = ref.get();
        if (!tile) continue;
        if (tile->day == d->availableReward) {
            tile->state = 0;
            claimable = true;
        } else {
            tile->state = tile->day > d->lastReward ? 1 : 2;
        }
        tile->Refresh();
    }
    if (Button* b = buttonClaim.get()) b->gameObject()->setActive(claimable);
    if (claimable)
        if (Text* t = textTimeDue.get()) t->text = "You can claim your reward!";
    readyToClaim = claimable;
    SettingsStore& s = store();
    // Writing the value back makes sure the key exists. ShinnerLoadDailyReward::start() tests for
    // its presence, not its value, so the day 1 highlight stays off in later sessions.
    s.setInt(keys::NextReward, s.getInt(keys::NextReward));
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim) return;
    DailyRewards* d = dailyRewards.get();
    if (!d || !d->isInitialized || !d->hasLastRewardTime) return; // nothing known to count down to
    const double left = d->GetTimeDifference();
    if (left > 0) {
        if (Text* t = textTimeDue.get()) {
            // A bare "23:59:52" says nothing to a new player; the line says what it counts to.
            std::string shown = "Next reward in " + rewards::countdown(left);
            // The clock moves every frame but the text changes once a second, so equal text is not
            // assigned again.
            if (t->text != shown) t->text = std::move(shown);
        }
        return;
    }
    // Only a first assumption: UpdateUI() checks the calendar again and overwrites it with the
    // real answer.
    readyToClaim = true;
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    DailyRewards* d = dailyRewards.get();
    if (!d) return;
    // ClaimPrize() has already checked the range, but this is also a registered operation and can
    // be called by name with any number.
    if (day < 1 || day > int(d->rewards.size())) {
        d->GetReward(day); // says why
        return;
    }
    if (GameObject* p = panelReward.get()) p->setActive(true);
    const Reward& rec = d->rewards[size_t(day - 1)];
    if (Image* i = imageReward.get()) i->sprite = rec.sprite;
    if (Text* t = textReward.get()) t->text = rewards::claimText(rec);
    // Only a real amount is paid: a record of 0 or less names a prize, it takes no cash.
    if (rec.reward >= 1) DailyReward::pay(rec.reward);
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& errorMessage) {
    if (error) {
        logWarning("REWARDS: the calendar could not start: " + errorMessage);
        return;
    }
    UpdateUI();
    CheckTimeDifference();
}

void DailyRewardsInterface::OnButtonClaim() {
    // The payment and the announcement happen inside this call, through onClaimPrize; the refresh
    // below then shows the day as claimed.
    if (DailyRewards* d = dailyRewards.get()) d->ClaimPrize();
    // The first-day highlight invites the first claim; once made it would mark a claimed day.
    if (ShinnerLoadDailyReward* h = ShinnerLoadDailyReward::instance.get())
        for (auto& glow : h->Shinner)
            if (GameObject* g = glow.get()) g->setActive(false);
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::OnButtonCloseReward() {
    if (GameObject* p = panelReward.get()) p->setActive(false);
}

void DailyRewardsInterface::OnButtonAdvanceDay() {
    // Changes the offset in memory only; it reaches the store with the next claim. One press right
    // after a claim makes the gap a full day, so the next day becomes claimable.
    if (DailyRewards* d = dailyRewards.get()) d->debugTimeHours += 24;
    UpdateUI();
}

void DailyRewardsInterface::OnButtonAdvanceHour() {
    if (DailyRewards* d = dailyRewards.get()) d->debugTimeHours += 1;
    UpdateUI();
}

void DailyRewardsInterface::bind(ws::Registry& r) {
    r.type<DailyRewardsInterface>("DailyRewardsInterface")
        .field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("columns", &DailyRewardsInterface::columns)
        .field("tileSpacing", &DailyRewardsInterface::tileSpacing)
        .field("isDebug", &DailyRewardsInterface::isDebug)
        .field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
        .field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("readyToClaim", &DailyRewardsInterface::readyToClaim)
        .field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI)
        .field("dailyRewards", &DailyRewardsInterface::dailyRewards)
        .op("UpdateUI", &DailyRewardsInterface::UpdateUI)
        .op("CheckTimeDifference", &DailyRewardsInterface::CheckTimeDifference)
        .op("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .op("OnButtonClaim", &DailyRewardsInterface::OnButtonClaim)
        .op("OnButtonCloseReward", &DailyRewardsInterface::OnButtonCloseReward)
        .op("OnButtonAdvanceDay", &DailyRewardsInterface::OnButtonAdvanceDay)
        .op("OnButtonAdvanceHour", &DailyRewardsInterface::OnButtonAdvanceHour);
}

// ---- DailyReward ---------------------------------------------------------------------------------

void DailyReward::awake() {
    TotalCash = store().getInt(keys::reward);
    // The latest instance to wake takes over, unlike the calendar, where the first one stays.
    instance = this;
    // The balance shows from the start, not only after the first claim.
    if (Text* t = TotalCashText.get()) t->text = fmt::plain(int64_t(TotalCash));
}

void DailyReward::update() {
    const int v = store().getInt(keys::reward);
    if (v == TotalCash) return;
    TotalCash = v;
    if (Text* t = TotalCashText.get()) t->text = fmt::plain(int64_t(TotalCash));
}

void DailyReward::AddReward(int prize) {
    SettingsStore& s = store();
    // Starts from the stored balance rather than TotalCash, which may lag behind a change made
    // elsewhere since the last update().
    s.setInt(keys::reward, rules::addToBalance(s.getInt(keys::reward), prize));
    TotalCash = s.getInt(keys::reward);
    if (Text* t = TotalCashText.get()) t->text = fmt::plain(int64_t(TotalCash));
}

void DailyReward::pay(int prize) {
    if (DailyReward* live = instance.get()) {
        live->AddReward(prize);
        return;
    }
    SettingsStore& s = store();
    s.setInt(keys::reward, rules::addToBalance(s.getInt(keys::reward), prize));
}

void DailyReward::bind(ws::Registry& r) {
    r.type<DailyReward>("DailyReward")
        .instanceField("instance", &DailyReward::instance)
        .field("TotalCashText", &DailyReward::TotalCashText)
        .field("TotalCash", &DailyReward::TotalCash)
        .op("AddReward", &DailyReward::AddReward);
}

// ---- ShinnerLoadDailyReward ----------------------------------------------------------------------

void ShinnerLoadDailyReward::start() {
    // Set before the early return, so that OnButtonClaim() can find the highlights even when none
    // was switched on here.
    instance = this;
    if (store().hasKey(keys::NextReward)) return;
    if (!Shinner.empty())
        if (GameObject* first = Shinner[0].get()) first->setActive(true);
}

void ShinnerLoadDailyReward::bind(ws::Registry& r) {
    r.type<ShinnerLoadDailyReward>("ShinnerLoadDailyReward")
        .instanceField("instance", &ShinnerLoadDailyReward::instance)
        .field("Shinner", &ShinnerLoadDailyReward::Shinner);
}
