// The daily reward calendar of the menu: one reward per day on the device's local clock, a
// streak of consecutive days, and every rifle and bullet for a player who comes back after
// exactly two days.
//
//   DailyRewards           the calendar and its clock; survives scene changes (isSingleton)
//   DailyRewardsInterface  its panel on the same object: tiles, countdown, claim button
//   DailyRewardUI          one day tile
//   DailyReward            where claimed cash goes ("reward") and its balance text
//   ShinnerLoadDailyReward the day-1 highlight shown before any claim
//
// The clock is the device's local time (device.h), read when the calendar starts and when
// the application comes back from the background or the panel is shown again, and advanced
// by real (unscaled) frame time in between. Moments are kept as seconds since 1970 UTC plus
// the local offset, and stored as round-trip text ("2026-12-23T10:00:00.0000000+02:00").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace ws {
class Registry;
class Text;
class Image;
class Button;
template <class S>
class RecordBuilder;
} // namespace ws

/// What one day of the calendar pays.
struct Reward {
    /// Name of what is given, shown after the amount ("Cash").
    std::string unit;
    /// Amount of cash (typical 100); 0 or less shows the unit alone and pays nothing.
    int reward = 0;
    /// Sprite shown for the day ("ui/cash_small").
    std::string sprite;

    static void describe(ws::RecordBuilder<Reward>& b);
};

class DailyRewardsInterface;

class DailyRewards : public ws::Behaviour {
public:
    /// The calendar's object survives scene changes; a later duplicate removes itself.
    bool isSingleton = true;
    /// The clock has been set from the device.
    bool isInitialized = false;
    /// Designer data: day N pays entry N - 1; the count is the length of the cycle (typical 7).
    std::vector<Reward> rewards;
    /// The day that can be claimed now (1-based); 0 when none.
    int availableReward = 0;
    /// The day claimed last; 0 when none or after the streak restarted.
    int lastReward = 0;
    /// Gets the claimed day; set by the panel while it is enabled.
    std::function<void(int day)> onClaimPrize;
    /// Gets (error, message) once the clock is set; set by the panel while it is enabled.
    std::function<void(bool, const std::string&)> onInitialize;

    /// The live calendar.
    static ws::Ref<DailyRewards> instance;

    // ---- clock -------------------------------------------------------------------------
    /// The calendar's clock, seconds since 1970 UTC (without debugTime).
    double nowSeconds = 0;
    /// Local offset from UTC of the clock, minutes (120 for UTC+2).
    int nowOffsetMinutes = 0;
    /// Moment of the last claim, seconds since 1970 UTC, as last read from the store.
    double lastRewardSeconds = 0;
    /// Whether lastRewardSeconds holds a moment read from the store.
    bool hasLastRewardTime = false;
    /// Test offset added to the clock, hours (0 in normal play).
    double debugTimeHours = 0;

    /// The test clock: now + debugTime, seconds since 1970 UTC.
    double testNow() const { return nowSeconds + debugTimeHours * 3600.0; }
    /// Moves the calendar's clock on by real seconds (the panel, every frame).
    void advance(double realSeconds);
    /// Sets the clock from the device's local clock.
    void syncClock();

    // ---- operations --------------------------------------------------------------------
    /// Claims the available day: pays it, stores "LastReward", "LastRewardTime" and
    /// "DebugTime", then checks again.
    void ClaimPrize();
    /// Works out availableReward from the store and the clock (see the cpp for the rules).
    void CheckRewards();
    /// The record of day `day` (1-based); an empty record, with a log line, when there is none.
    Reward GetReward(int day) const;
    /// Seconds left until the next claim: (last claim + 24 h) - (now + debugTime).
    double GetTimeDifference() const;
    /// Forgets every claim (test operation): deletes "LastReward", "LastRewardTime", "DebugTime".
    void Reset();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onApplicationPause(bool paused) override;
    /// Hides the kept calendar once another scene is active: it belongs on the menu's screen.
    void update() override;
    void onDestroy() override;

    static void bind(ws::Registry& r);

private:
    void grantUnlockAll();
    int homeScene_ = -1;
    bool duplicate_ = false;
    std::string badStoredTime_; // the unreadable "LastRewardTime" already reported
    int badDayReported_ = 0;    // the day past the list already reported
};

/// One day tile of the calendar panel.
class DailyRewardUI : public ws::Behaviour {
public:
    /// Show the unit after the amount ("100 Cash") instead of the amount alone.
    bool showRewardName = true;
    /// "Day 3".
    ws::Ref<ws::Text> textDay;
    /// The amount (and unit).
    ws::Ref<ws::Text> textReward;
    /// The tile's background: colorClaim when claimable or claimed, colorUnclaimed when to come.
    ws::Ref<ws::Image> imageRewardBackground;
    /// Shows the reward's sprite.
    ws::Ref<ws::Image> imageReward;
    ws::Color colorClaim{1.0f, 0.8f, 0.2f, 1};
    ws::Color colorUnclaimed{0.35f, 0.35f, 0.4f, 1};
    /// Optional mark shown on days already claimed (a tick).
    ws::Ref<ws::GameObject> claimedMark;
    /// Day number, from 1.
    int day = 0;
    /// What the day pays.
    Reward reward;
    /// 0 claimable now, 1 not yet reached, 2 claimed.
    int state = 1;

    /// Writes the day, the amount and the sprite.
    void Initialize();
    /// Colours the tile by its state.
    void Refresh();

    static void bind(ws::Registry& r);
};

/// The calendar's panel, on the calendar's own object.
class DailyRewardsInterface : public ws::Behaviour {
public:
    /// Template of one day tile (carries a DailyRewardUI).
    ws::Ref<ws::GameObject> dailyRewardPrefab;
    /// Where the tiles go (the panel's own object when empty).
    ws::Ref<ws::GameObject> dailyRewardsGroup;
    /// Tiles per row, at least 1 (typical 7).
    int columns = 7;
    /// Distance between tile centres, canvas units (x along a row, y between rows).
    ws::Vec3 tileSpacing{160, 200, 0};
    /// Shows the test buttons.
    bool isDebug = false;
    /// Optional test buttons: one more day / hour on the calendar's test offset.
    ws::Ref<ws::Button> buttonAdvanceDay;
    ws::Ref<ws::Button> buttonAdvanceHour;
    /// The panel that announces a claimed reward, its text, close button and image.
    ws::Ref<ws::GameObject> panelReward;
    ws::Ref<ws::Text> textReward;
    ws::Ref<ws::Button> buttonCloseReward;
    ws::Ref<ws::Image> imageReward;
    /// The claim button; its object is active exactly when a day is claimable.
    ws::Ref<ws::Button> buttonClaim;
    /// Countdown "hh:mm:ss" or "You can claim your reward!".
    ws::Ref<ws::Text> textTimeDue;

    /// A day is claimable (no countdown runs).
    bool readyToClaim = false;
    /// The tiles, in day order.
    std::vector<ws::Ref<DailyRewardUI>> dailyRewardsUI;
    /// The calendar on the same object.
    ws::Ref<DailyRewards> dailyRewards;

    /// Rechecks the calendar and brings the tiles, the claim button and the text up to date.
    void UpdateUI();
    /// Shows the countdown to the next claim, or turns to "ready" when it has run out.
    void CheckTimeDifference();
    /// Announces the claimed day and pays it.
    void OnClaimPrize(int day);
    /// The calendar is ready (error false) or failed (true, with a message).
    void OnInitialize(bool error, const std::string& errorMessage);

    /// Button handlers, wired to the buttons when the panel starts.
    void OnButtonClaim();
    void OnButtonCloseReward();
    void OnButtonAdvanceDay();
    void OnButtonAdvanceHour();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    void buildTiles();
    bool started_ = false;
};

/// Where claimed cash goes: the stored "reward" balance and its text.
class DailyReward : public ws::Behaviour {
public:
    /// Shows TotalCash.
    ws::Ref<ws::Text> TotalCashText;
    /// The cash balance as last written.
    int TotalCash = 0;
    static ws::Ref<DailyReward> instance;

    /// Adds `prize` to "reward" (kept within the int range) and shows the new balance.
    void AddReward(int prize);
    /// Adds to "reward" through the live instance, or straight into the store when none
    /// lives, so a claim is never lost.
    static void pay(int prize);

    void awake() override;
    /// Keeps the shown balance in step with the stored one (the armory, the menu's start
    /// bonus and the videos change it too).
    void update() override;

    static void bind(ws::Registry& r);
};

/// The highlight of day 1, shown on the first frame while no day was ever offered.
class ShinnerLoadDailyReward : public ws::Behaviour {
public:
    /// One highlight per day tile, day 1 at element 0.
    std::vector<ws::Ref<ws::GameObject>> Shinner;
    static ws::Ref<ShinnerLoadDailyReward> instance;

    void start() override;

    static void bind(ws::Registry& r);
};

namespace rewards {
/// Text of a tile's amount: "100 Cash" (with the unit), "100" (without), or the unit alone
/// when the amount is 0 or less.
std::string tileText(const Reward& r, bool showRewardName);
/// Text of the claim panel: "You got 100 Cash!" or "You got Rifle!".
std::string claimText(const Reward& r);
/// The countdown "hh:mm:ss" of a time span in seconds: its hours component (0-23), minutes
/// and seconds, each truncated.
std::string countdown(double seconds);
} // namespace rewards
