// The menu's small rewards: the rewarded-video offers (cash, the rifle or bullet on display),
// the cash button, the spin-energy counter and the score bonus.
//
// The offers are operations of the menu controller (MainMenu.watchVideo, watchVideog,
// watchVideob, AddCash); the menu carries the request flags the ad manager pays by. The
// helpers below are what those operations do, and MenuOffers lets buttons outside the
// menu's own object (the rewards template) reach them by name.
#pragma once

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class MainMenu;

namespace menuoffers {
/// Asks the ad manager for a rewarded video; false when there is none.
bool showRewardedVideo();
/// Sets the live menu's request flag `flag` (iswatchbool, iswatchboolgun, iswatchboolbullet;
/// `name` names it in the log) and asks for a video. False, with a log line, without a menu:
/// a video that nothing could pay is not shown.
bool requestVideo(bool MainMenu::*flag, const char* name);
/// The cash button: "reward" + 1000 (kept within the int range), then the menu's balances
/// are reloaded from the store and shown again.
void addCash();
/// Cash the cash button gives.
inline constexpr int kCashButtonAmount = 1000;
} // namespace menuoffers

/// Relays the offer buttons to the live menu's operations of the same names; when the
/// menu lacks one, it does the same itself through menuoffers.
class MenuOffers : public ws::Behaviour {
public:
    /// The two item videos and their labels: each names the rifle or bullet it unlocks
    /// ("Watch video: RANGER .243") and is hidden while that item is owned, as a video
    /// would then pay nothing.
    ws::Ref<ws::GameObject> rifleVideo, bulletVideo;
    ws::Ref<ws::Text> rifleVideoLabel, bulletVideoLabel;

    void update() override;
    void watchVideo();
    void watchVideog();
    void watchVideob();
    void AddCash();
    /// Shows the daily calendar (the one kept across scenes, wherever it is).
    void OpenCalendar();

    static void bind(ws::Registry& r);
};

/// The spin-energy counter: refills "energy" by one point every 120 s of game time while it
/// is below 9. One counter lives for the whole run; a later one removes itself.
class spinReward : public ws::Behaviour {
public:
    /// Seconds until the next energy point (typical 0-120).
    static float energyTime;
    /// The counter is refilling ("energy" below 9).
    static bool isEnergyTime;
    static ws::Ref<spinReward> instance;

    /// Energy below which the counter refills.
    static constexpr int kRefillBelow = 9;
    /// Game seconds per energy point.
    static constexpr float kSecondsPerPoint = 120;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void bind(ws::Registry& r);

private:
    bool duplicate_ = false;
};

/// Adds RewardValue to the stored "Score" on its first frame.
class AddReward : public ws::Behaviour {
public:
    /// Points added (designer-set, typical 100).
    int RewardValue = 0;

    void start() override;

    static void bind(ws::Registry& r);
};
