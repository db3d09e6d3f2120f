/*
 * Runs the game's advertisements from timers and SDK events. start waits a second and brings up
 * the SDK, whose ready event schedules a set-up step for each kind; a set-up step subscribes its
 * handlers once and then asks for the first load or creates the strip. After that the events keep
 * the cycle going: a failed interstitial or rewarded load is tried again after a growing delay,
 * and a closed one asks for the next. For a rewarded video the caller first sets a request flag on
 * the menu or the hunt; the reward event pays it, and a video that is missing or closed early
 * drops it. Requests for the banner and the medium rectangle are remembered, so they may come
 * before either exists.
 */
#include "ads/google_ads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "hunt/game_manager.h"
#include "menu/main_menu.h"
#include "platform/ad_clearance.h"
#include "platform/adsdk.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/registered.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"
#include "state/levels.h"
#include "state/stored_keys.h"
#include "weapon/slow_motion.h"

using namespace ws;

// Set by awake or by Instance(), whichever runs first, and cleared in onDestroy by the registered
// object alone.
ws::Ref<GoogleAdsNewHunting> GoogleAdsNewHunting::_instance;

namespace {

// Needs a running engine, since the pointer is dereferenced unchecked. Instance() and the hook in
// bind can be reached without one, so they test Engine::current() themselves.
Engine& world() { return *Engine::current(); }
SettingsStore& store() { return world().store(); }
AdSdk& sdk() { return world().module<AdSdk>(); }

/// Where the medium rectangle may go, in order of preference: the corners, then the sides.
constexpr BannerPosition kMrecPlaces[] = {BannerPosition::BottomLeft, BannerPosition::BottomRight, BannerPosition::TopLeft,
                                          BannerPosition::TopRight,   BannerPosition::CenterLeft,  BannerPosition::CenterRight};

// Written by onSdkInitialized: 1 when the key was missing, 2 on each later start that has it.
// ShowAdIfReady shows the app-open advertisement only on 2.
constexpr const char* kFirstopen = keys::Firstopen;
constexpr const char* kFirstTimeInstall = keys::firstTimeInstall;
// The player's answer to the consent dialog: 1 agreed, 2 declined. Kept so the question is
// asked once, not at every launch.
constexpr const char* kConsent = "AdsConsent";
constexpr int kMenuScene = levels::kMenuScene;
/// Real seconds a notice stays up.
constexpr double kNoticeSeconds = 3;

// Does nothing when the reference holds no object, so callers can pass optional panels and buttons
// without testing them.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

/// Owned items of the armory run 1..10; index 0 is owned from the start and never paid.
/// `indexName` names the menu's index field in the log.
bool payItem(int index, const char* indexName, const char* keyPrefix, const Ref<GameObject>& equip,
             const Ref<GameObject>& purchase) {
    // Nothing is stored and no button changes for index 0 or below.
    if (index <= 0) return false;
    if (index > 10) {
        logWarning("ADS: MainMenu." + std::string(indexName) + " is " + std::to_string(index) +
                   ", past the last item (10); the video unlocks nothing");
        return false;
    }
    // The key is the prefix followed by the index: prefix "gun" and index 3 store 1 under "gun3".
    // The equip button then takes the place of the purchase one.
    store().setInt(keyPrefix + std::to_string(index), 1);
    show(equip, true);
    show(purchase, false);
    return true;
}

} // namespace

// Both failure handlers count before they ask, so the first failure gives ldexp(1, 1) = 2 s and
// the fifth 32 s. The clamp holds the sixth and every later one at 64 s, and a count of 0 or less
// gives 1 s.
double adRetryDelay(int failures) { return std::ldexp(1.0, std::clamp(failures, 0, 6)); }

// A registered manager is returned at once; only without one are the scenes searched.
GoogleAdsNewHunting* GoogleAdsNewHunting::Instance() {
    if (GoogleAdsNewHunting* a = _instance.get()) return a;
    Engine* w = Engine::current();
    if (!w) return nullptr;
    auto* found = w->findObjectOfType<GoogleAdsNewHunting>(true);
    // A duplicate has already asked for its own destruction in awake, so registering it would
    // leave the reference pointing at a dying object.
    if (!found || found->duplicate_) return nullptr;
    _instance = found;
    found->gameObject()->setKeepOnLoad(true);
    return found;
}

// ---- lifecycle ----------------------------------------------------------------------------

void GoogleAdsNewHunting::awake() {
    // Comparing with this matters because Instance() may have registered this very object before
    // its awake ran; it must then take the set-up branch, not destroy itself.
    GoogleAdsNewHunting* live = _instance.get();
    if (live && live != this) {
        // The flag stops start, update and lateUpdate from doing the manager's work if they still
        // run on the object being destroyed.
        duplicate_ = true;
        world().destroy(gameObject());
    } else {
        _instance = this;
        gameObject()->setKeepOnLoad(true);
        // Counting from the launch rather than from 0 gives the first interstitial the full gap as
        // well.
        lastInterstitialAt_ = world().time().realTime;
        // The unit identifiers come from the SDK's configuration here and replace whatever the
        // fields held before, so the later load and show calls all use these values.
        AdSdk& s = sdk();
        adUnitId = s.unit(AdKind::Interstitial);
        bannerAdUnitId = s.unit(AdKind::Banner);
        adrewardId = s.unit(AdKind::Rewarded);
        mrecAdUnitId = s.unit(AdKind::MediumRectangle);
        AppOpenAdUnitId = s.unit(AdKind::AppOpen);
    }
    // Written only when missing, so a value stored by an earlier launch is left alone.
    if (!store().hasKey(kFirstTimeInstall)) store().setInt(kFirstTimeInstall, 1);
}

void GoogleAdsNewHunting::start() {
    if (duplicate_) return;
    invoke("LoadAfterFewSecond", 1.0);
}

// Works from what the SDK says is on screen now, not from show and hide events, so calling it
// repeatedly is fine. update calls it every frame, and the methods that show a video or an
// interstitial call it straight after, so the hunt need not run on until the next update. It has
// its own pause key, apart from the focus pause, so the end of an advert does not lift the other
// hold.
void GoogleAdsNewHunting::holdBehindAdvert() {
    // A hunt waits behind a video as behind the pause panel, and resumes where it was; the
    // menu has nothing that runs out, so it is left alone.
    const std::optional<AdKind> on = sdk().showing();
    Time& t = world().time();
    if (on && isFullScreen(*on) && gameManager::instance.get()) t.hold(kPauseByAdvert);
    else t.release(kPauseByAdvert);
}

void GoogleAdsNewHunting::update() {
    if (!duplicate_) holdBehindAdvert();
    // A negative noticeUntil_ means no notice is up. The end is compared in real time, so a notice
    // also comes down while the game is held.
    if (noticeUntil_ >= 0 && world().time().realTime >= noticeUntil_) {
        noticeUntil_ = -1;
        show(noticePanel, false);
    }
    // The engine's own lines for the player (a store that cannot save) use the same panel.
    if (Notices* engineNotices = world().findModule<Notices>(); engineNotices && noticePanel && !duplicate_) {
        for (const std::string& line : engineNotices->take()) showNotice(line);
    }
    if (!consentAsked_) return;
    // The dialog's answer is polled: an empty optional means the player has not answered yet, and
    // the question stays open for the next update. The key is written only once an answer exists,
    // so a launch that ends before it asks again next time.
    std::optional<bool> given = sdk().consentGiven();
    if (!given) return;
    consentAsked_ = false;
    store().setInt(kConsent, *given ? 1 : 2);
}

void GoogleAdsNewHunting::onDestroy() {
    // The test keeps a duplicate's destruction from unregistering the live manager.
    if (_instance.get() == this) _instance = nullptr;
}

// Losing focus records which sources were sounding and pauses them; regaining it resumes exactly
// that list and releases the hold. Exceptions are logged and go no further than this handler.
void GoogleAdsNewHunting::onApplicationFocus(bool focused) {
    try {
        Time& t = world().time();
        if (!focused) {
            _last_time_scale = float(t.timeScale);
            pausedSources_.clear();
            std::vector<Component*> sources;
            world().findAllOfType(registeredTypeOf(typeid(AudioSource)), sources);
            for (Component* c : sources) {
                auto* a = static_cast<AudioSource*>(c);
                // Only what sounds now: a source the game had paused or stopped stays so.
                if (!a->isPlaying()) continue;
                a->pause();
                pausedSources_.emplace_back(a);
            }
            // A held pause, not a written 0: nothing the game writes meanwhile can run it on.
            t.hold(kPauseByFocus);
        } else {
            // The list holds references, not raw pointers, because a source may have been
            // destroyed while the application was away; such an entry is skipped.
            for (auto& r : pausedSources_)
                if (AudioSource* a = r.get()) a->unPause();
            pausedSources_.clear();
            t.release(kPauseByFocus);
        }
    } catch (const std::exception& e) {
        logWarning(std::string("ADS: focus change: ") + e.what());
    }
}

// ---- start-up and app-open ------------------------------------------------------------------

void GoogleAdsNewHunting::LoadAfterFewSecond() {
    try {
        AdSdk& s = sdk();
        // Uses the bit just above those of the ad kinds, so the start-up handler shares the
        // once-only bookkeeping without clashing with a kind. It is subscribed before initialize()
        // so that the ready event cannot be missed.
        if (firstSubscription(1 << kAdKindCount))
            s.initialized.subscribe([this](const SdkConfiguration& c) { onSdkInitialized(c); }, this);
        s.setSdkKey(s.config().sdkKey);
        s.setUserId("USER_ID");
        s.initialize();
    } catch (const std::exception& e) {
        logWarning(std::string("ADS: SDK start-up: ") + e.what());
    }
}

void GoogleAdsNewHunting::onSdkInitialized(const SdkConfiguration& c) {
    SettingsStore& st = store();
    if (world().module<Device>().systemMemoryMB() >= 1024) {
        // On a later start the load begins at 0.5 s and has until 6.2 s to be ready; at 7.0 s the
        // menu is loaded in any case. A first start asks for no app-open advertisement and goes to
        // the menu after 2 s.
        if (st.hasKey(kFirstopen)) {
            invoke("InitializeOpenApp", 0.5);
            invoke("ShowAdIfReady", 6.2);
            invoke("LoadingNextScene", 7.0);
            st.setInt(kFirstopen, 2);
        } else {
            invoke("LoadingNextScene", 2.0);
            st.setInt(kFirstopen, 1);
        }
    }
    // The delays, not the order of these lines, decide the sequence: banner at 2.5 s, rewarded
    // video at 4, interstitial at 5 and medium rectangle at 5.5.
    invoke("InitializeInterstitialAds", 5.0);
    invoke("InitializeRewardedAds", 4.0);
    invoke("InitializeMRecAds", 5.5);
    invoke("InitializeBannerAds", 2.5);
    // An answer once given is kept and not asked for again.
    if (c.consentDialogState == ConsentState::Applies && !st.hasKey(kConsent)) {
        sdk().showConsentDialog();
        // Makes update watch for the answer and store it.
        consentAsked_ = true;
    }
}

void GoogleAdsNewHunting::toMenu() {
    // Set before the scene load so that a ShowAdIfReady still waiting on its timer puts no
    // advertisement over the menu.
    noAds = true;
    world().scenes().load(kMenuScene);
}

// Each kind subscribes once: a second start of the same kind must not double its handlers
// (two retries per failure, two payouts per event).
bool GoogleAdsNewHunting::firstSubscription(int kindBit) {
    if (subscribed_ & kindBit) return false;
    subscribed_ |= kindBit;
    return true;
}

void GoogleAdsNewHunting::InitializeOpenApp() {
    AdEvents& e = sdk().events(AdKind::AppOpen);
    if (firstSubscription(1 << int(AdKind::AppOpen))) {
        e.loaded.subscribe([](const AdInfo&) {}, this);
        // A failed load and a closed advertisement both end the step the same way, so the player
        // reaches the menu without waiting for the last timer.
        e.loadFailed.subscribe([this](const AdError&) { toMenu(); }, this);
        e.hidden.subscribe([this](const AdInfo&) { toMenu(); }, this);
    }
    sdk().load(AdKind::AppOpen, AppOpenAdUnitId);
}

void GoogleAdsNewHunting::ShowAdIfReady() {
    if (store().getInt(kFirstopen) == 2 && sdk().isReady(AdKind::AppOpen, AppOpenAdUnitId)) {
        // When noAds is already set, toMenu has run and loaded the menu, so returning without
        // another load is enough.
        if (!noAds) sdk().show(AdKind::AppOpen, AppOpenAdUnitId);
        return;
    }
    toMenu();
}

void GoogleAdsNewHunting::LoadingNextScene() { toMenu(); }

void GoogleAdsNewHunting::ShowAppOpenAds() {
    if (sdk().isReady(AdKind::AppOpen, AppOpenAdUnitId))
        sdk().show(AdKind::AppOpen, AppOpenAdUnitId);
    else
        toMenu();
}

// ---- interstitial ---------------------------------------------------------------------------

void GoogleAdsNewHunting::InitializeInterstitialAds() {
    AdEvents& e = sdk().events(AdKind::Interstitial);
    if (firstSubscription(1 << int(AdKind::Interstitial))) {
        // A successful load resets the count, so the next run of failures starts again at the 2 s
        // delay.
        e.loaded.subscribe([this](const AdInfo&) { retryAttempt = 0; }, this);
        e.loadFailed.subscribe([this](const AdError&) { onInterstitialLoadFailed(); }, this);
        // A shown interstitial is used up, so the next is requested as soon as this one closes or
        // fails to display.
        e.hidden.subscribe([this](const AdInfo&) { LoadInterstitial(); }, this);
        e.displayFailed.subscribe([this](const AdError&, const AdInfo&) { LoadInterstitial(); }, this);
    }
    LoadInterstitial();
}

void GoogleAdsNewHunting::onInterstitialLoadFailed() {
    // The count stops at INT_MAX because going past it would be signed overflow; the delay has
    // long been constant by then.
    if (retryAttempt < INT_MAX) ++retryAttempt;
    invoke("LoadInterstitial", adRetryDelay(retryAttempt));
}

void GoogleAdsNewHunting::LoadInterstitial() { sdk().load(AdKind::Interstitial, adUnitId); }

bool GoogleAdsNewHunting::interstitialDue() const {
    // A new player's first hunt is never interrupted, its end included.
    if (const gameManager* g = gameManager::instance.get()) {
        // Inside a hunt the hunt itself decides whether the player is new. Without one, the two
        // stored level counters do, and both must be 0 or less to block the interstitial.
        if (g->newPlayersFirstHunt()) return false;
    } else if (store().getInt(keys::levelsUnlock) <= 0 && store().getInt(keys::levelsUnlockunlock) <= 0) {
        return false;
    }
    // With the default gap of 180 s, an interstitial shown at real time 400 allows the next from
    // 580 on.
    return world().time().realTime - lastInterstitialAt_ >= interstitialGapSeconds;
}

void GoogleAdsNewHunting::showInterstitialIfDue() {
    if (!interstitialDue() || !sdk().isReady(AdKind::Interstitial, adUnitId)) return;
    // The gap restarts only when an interstitial is really handed to the SDK. A call that finds
    // none loaded leaves the time alone, so the next call may still show one.
    lastInterstitialAt_ = world().time().realTime;
    sdk().show(AdKind::Interstitial, adUnitId);
    holdBehindAdvert();
}

void GoogleAdsNewHunting::LoadssssAd() {
    if (!interstitialDue()) return; // no overlay either: nothing is coming
    // The overlay goes up whenever an interstitial is due, even if none turns out to be loaded,
    // and comes down by its own timer.
    enableLoadingPanel(1.2);
    showInterstitialIfDue();
}

void GoogleAdsNewHunting::LoadOnComplete() { showInterstitialIfDue(); }

void GoogleAdsNewHunting::_show_admob_interstitial_Ad() {
    // At normal speed the overlay covers the 0.8 s wait. If an interstitial is due, LoadssssAd
    // then restarts it for 1.2 s, so it ends at about 2.0 s; otherwise it ends at 1.0 s.
    enableLoadingPanel(1.0);
    invoke("LoadssssAd", 0.8);
}

// ---- rewarded video -------------------------------------------------------------------------

void GoogleAdsNewHunting::InitializeRewardedAds() {
    AdEvents& e = sdk().events(AdKind::Rewarded);
    if (firstSubscription(1 << int(AdKind::Rewarded))) {
        e.loaded.subscribe([this](const AdInfo&) { retryAttemptreward = 0; }, this);
        e.loadFailed.subscribe([this](const AdError&) { onRewardedLoadFailed(); }, this);
        // Paid on the reward event alone: a video closed before its end pays nothing.
        e.displayed.subscribe([this](const AdInfo&) {
            // Each video starts unpaid, so the reward of the one before cannot count for this one.
            rewardedOnScreen_ = true;
            rewardedPaid_ = false;
        }, this);
        e.hidden.subscribe([this](const AdInfo&) {
            // Needs the reward event to come before the hidden event: a video that is hidden while
            // still unpaid is treated as closed early and its requests are dropped.
            if (rewardedOnScreen_ && !rewardedPaid_) videoClosedEarly();
            rewardedOnScreen_ = false;
            LoadRewardedAd();
        }, this);
        e.displayFailed.subscribe([this](const AdError&, const AdInfo&) { LoadRewardedAd(); }, this);
        e.receivedReward.subscribe([this](const AdReward&, const AdInfo&) {
            // Marked before paying, so the hidden handler sees the video as paid whatever
            // GetReward does.
            rewardedPaid_ = true;
            GetReward();
        }, this);
    }
    LoadRewardedAd();
}

void GoogleAdsNewHunting::onRewardedLoadFailed() {
    if (retryAttemptreward < INT_MAX) ++retryAttemptreward;
    invoke("LoadRewardedAd", adRetryDelay(retryAttemptreward));
}

void GoogleAdsNewHunting::LoadRewardedAd() { sdk().load(AdKind::Rewarded, adrewardId); }

void GoogleAdsNewHunting::ShowRewardBasedVideo() {
    if (!sdk().isReady(AdKind::Rewarded, adrewardId)) {
        // A request made while a video plays (a payment asking again) rides on that video.
        if (sdk().showing() == AdKind::Rewarded) return;
        noVideo();
        return;
    }
    enableLoadingPanel(2.0);
    sdk().show(AdKind::Rewarded, adrewardId);
    holdBehindAdvert();
}

// The active scene decides whose flags are cleared, by the same test GetReward uses to choose
// whose flags to pay. When the menu or the hunt is absent there is nothing to clear.
void GoogleAdsNewHunting::dropRewardRequests() {
    if (world().scenes().activeIndex() == kMenuScene) {
        MainMenu* m = MainMenu::instance.get();
        if (!m) return;
        m->iswatchbool = m->iswatchboolgun = m->iswatchboolbullet = false;
        return;
    }
    if (gameManager* g = gameManager::instance.get())
        g->isskipwatch = g->iswatchrevive = g->isAmo = g->isCashDoubler = g->isnextbool = false;
}

void GoogleAdsNewHunting::noVideo() {
    logInfo("ADS: a rewarded video was asked for but none is loaded; the request is dropped");
    // Dropped before the panel appears, so a video that loads later cannot pay for this request.
    dropRewardRequests();
    if (world().scenes().activeIndex() == kMenuScene) {
        if (MainMenu* m = MainMenu::instance.get()) show(m->novideopanel, true);
        return;
    }
    if (gameManager* g = gameManager::instance.get()) show(g->NEtworkerrorpannel, true);
}

void GoogleAdsNewHunting::videoClosedEarly() {
    logInfo("ADS: the rewarded video was closed before its end; nothing is paid");
    dropRewardRequests();
    showNotice("VIDEO CLOSED EARLY: NO REWARD");
}

void GoogleAdsNewHunting::showNotice(const std::string& line) {
    // Without a panel the line is not shown at all. A new line replaces the one on screen and
    // restarts the three seconds: put up at real time 50, it comes down in the first update at 53
    // or later.
    if (!noticePanel) return;
    if (noticeText) noticeText->text = line;
    noticePanel->setActive(true);
    noticeUntil_ = world().time().realTime + kNoticeSeconds;
}

void GoogleAdsNewHunting::_Show_kestro_rewarded_Ad() {
    ShowRewardBasedVideo();
    if (auto* clips = gameObject()->getComponent<ClipPlayer>()) clips->setEnabled(true);
    if (auto* states = gameObject()->getComponent<Animator>()) states->setEnabled(true);
}

void GoogleAdsNewHunting::admobRewarded_kestro() {
    if (sdk().isReady(AdKind::Rewarded, adrewardId)) {
        sdk().show(AdKind::Rewarded, adrewardId);
        // Holds the hunt now; the next update would otherwise be the first to see the video.
        holdBehindAdvert();
    } else if (sdk().showing() != AdKind::Rewarded) noVideo();
}

// Reward kinds. In the menu the first set flag of the menu is paid; elsewhere the hunt's
// flags in order: camera skip and revive go on to the next, ammunition, cash doubler and
// level skip are exclusive. Every branch clears the flag it pays, so the second run for the
// same video (displayed, then the reward event) pays nothing.
void GoogleAdsNewHunting::GetReward() {
    if (world().scenes().activeIndex() == kMenuScene) {
        MainMenu* m = MainMenu::instance.get();
        if (!m) return;
        if (m->iswatchbool) {
            SettingsStore& s = store();
            s.setInt(keys::reward, rules::addToBalance(s.getInt(keys::reward), 1000));
            // Read back from the store instead of added up again, so the total in memory and the
            // stored balance are the same number.
            carry::totalCash = s.getInt(keys::reward);
            m->iswatchbool = false;
            show(m->rewardedvideofile, false);
        } else if (m->iswatchboolgun) {
            payItem(m->gunIndex, "gunIndex", "gun", m->equipButton, m->purchaseScnerio);
            // Cleared even when payItem refused the index, so an index of 0 or 11 uses up the
            // request and a later video does not try it again.
            m->iswatchboolgun = false;
            // The card shows the rifle as owned now (status and buttons).
            if (MainMenu* menu = registered<MainMenu>(world())) menu->gunAssembler();
        } else if (m->iswatchboolbullet) {
            payItem(m->BulletIndex, "BulletIndex", "bul", m->equipButtonb, m->purchaseScneriob);
            m->iswatchboolbullet = false;
            if (MainMenu* menu = registered<MainMenu>(world())) menu->BulletAssembler();
        }
        return;
    }

    gameManager* g = gameManager::instance.get();
    if (!g) return;
    // Not part of the else chain below: one video can end the camera flight, revive the player and
    // still pay one of the exclusive requests.
    if (g->isskipwatch) {
        if (stopCam* flight = registered<stopCam>(world())) flight->CameraObjOff();
        g->isskipwatch = false;
    }
    if (g->iswatchrevive) {
        show(g->taptoskip, true);
        g->ButtonsArgs("TAPTOSKIPREVIVE");
        g->iswatchrevive = false;
    }
    if (g->isAmo) {
        g->RecieveAmoReward();
        g->isAmo = false;
    } else if (g->isCashDoubler) {
        // Cleared before the payout, so anything that payout sets off finds no doubling request
        // still open.
        g->isCashDoubler = false;
        g->payDoubledReward();
    } else if (g->isnextbool) {
        // The numbered levels skip on to the next; the endless arena to its next wave.
        if (!modes::paysLevels(modes::of(carry::currentMode))) {
            g->ButtonsArgs("Wavepannelshow");
            g->isnextbool = false;
            show(g->LevelFailPanel, false);
        } else {
            g->isnextskipcomplete();
            show(g->isnextskip, true);
            // Cleared before the button runs: its actions may load a scene or ask again.
            g->isnextbool = false;
            // The skip goes through the button's own click actions, so it does what a tap on it
            // would do. An object without a Button is left showing and nothing more happens.
            if (GameObject* b = g->isnextskip.get())
                if (auto* button = b->getComponent<Button>()) button->invokeOnClick();
        }
    }
}

// ---- banner and medium rectangle ------------------------------------------------------------

void GoogleAdsNewHunting::InitializeBannerAds() {
    AdSdk& s = sdk();
    // With the SDK disabled bannerCreated_ stays false, and the show and hide calls then only
    // record the wish without reaching the SDK.
    if (!s.enabled()) return;
    // Every refresh fires loaded again: it must not bring back a banner the game hid.
    if (firstSubscription(1 << int(AdKind::Banner)))
        s.events(AdKind::Banner).loaded.subscribe([this](const AdInfo&) { showBannerIfWanted(); }, this);
    // The strip every layout keeps free (DESIGN.md, "Advertisements"): the foot of the screen, centred.
    s.createBanner(AdKind::Banner, bannerAdUnitId, BannerPosition::BottomCenter);
    s.setBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
    s.setBannerBackgroundColor(bannerAdUnitId, Color{1, 1, 1, 1});
    bannerCreated_ = true;
}

void GoogleAdsNewHunting::InitializeMRecAds() {
    AdSdk& s = sdk();
    if (!s.enabled()) return;
    // Created at the first preferred place only as a start; placeMediumRectangle chooses the real
    // one before showing it.
    s.createBanner(AdKind::MediumRectangle, mrecAdUnitId, kMrecPlaces[0]);
    mrecCreated_ = true;
    // A request that came before the rectangle existed is honoured now.
    if (mrecWanted_) placeMediumRectangle();
}

void GoogleAdsNewHunting::showBannerIfWanted() {
    // Both conditions matter: the strip must exist, and the game's last word must be to show it.
    // The loaded event and show_Banner both come through here.
    if (bannerCreated_ && bannerWanted_) sdk().showBanner(bannerAdUnitId);
}

// Before the banner exists there is nothing to show: it shows itself when it first loads.
void GoogleAdsNewHunting::show_Banner() {
    bannerWanted_ = true;
    showBannerIfWanted();
}
void GoogleAdsNewHunting::_show_admob_Banner_Smart() { show_Banner(); }
void GoogleAdsNewHunting::_test_banner_small() { show_Banner(); }
void GoogleAdsNewHunting::_test_smart_banner() { _show_admob_Banner_Smart(); }

void GoogleAdsNewHunting::hideBannerQuietly() {
    // Recorded before the SDK call, so even if hiding throws, the next refresh does not bring the
    // banner back.
    bannerWanted_ = false;
    try {
        if (bannerCreated_) sdk().hideBanner(bannerAdUnitId);
    } catch (const std::exception& e) {
        logWarning(std::string("ADS: banner hide: ") + e.what());
    }
}
void GoogleAdsNewHunting::hideBanner(bool) { hideBannerQuietly(); }
void GoogleAdsNewHunting::SmartBannerHide() { hideBannerQuietly(); }
void GoogleAdsNewHunting::SmallBannerHide() { hideBannerQuietly(); }
void GoogleAdsNewHunting::DestroyBanner(bool) { hideBannerQuietly(); }

void GoogleAdsNewHunting::showMediumRectangle(bool on) {
    // Remembered even before the rectangle exists; InitializeMRecAds acts on it later. Once it
    // exists, lateUpdate places it again every frame for as long as this stays true.
    mrecWanted_ = on;
    if (!mrecCreated_) return;
    if (on) {
        placeMediumRectangle();
    } else {
        mrecPlaced_ = mrecWaiting_ = false;
        sdk().hideBanner(mrecAdUnitId);
    }
}

// Searches the places afresh on each call, so the rectangle moves away when a control appears
// under it and returns to a preferred corner once that is free.
void GoogleAdsNewHunting::placeMediumRectangle() {
    AdSdk& s = sdk();
    if (!s.enabled()) return;
    try {
        Cameras& cams = world().module<Cameras>();
        std::optional<Rect> banner;
        // Only a visible banner takes up room; while it is hidden its strip counts as free.
        if (s.bannerVisible(bannerAdUnitId)) banner = s.bannerRect(AdKind::Banner);
        const auto& items = adObstacles(world(), layoutScratch_); // checked every frame: no allocation
        std::optional<BannerPosition> at =
            clearPlace(AdKind::MediumRectangle, kMrecPlaces, items, banner, cams.screenWidth(), cams.screenHeight());
        if (!at) {
            if (!mrecWaiting_) // said once per wait, not every frame
                logInfo("ADS: no place on this screen leaves the controls free; the medium rectangle waits hidden");
            mrecWaiting_ = true;
            mrecPlaced_ = false;
            // Hidden only if visible, so the SDK is not called again in each frame of the wait.
            // The request stays, and the rectangle comes back when a place opens.
            if (s.bannerVisible(mrecAdUnitId)) s.hideBanner(mrecAdUnitId);
            return;
        }
        mrecWaiting_ = false;
        // createBanner runs only when the present rectangle differs from the one wanted, so a
        // settled rectangle costs no SDK call per frame. The wanted one is worked out from the
        // screen size, so a change of size moves it too. The move comes before showBanner, so it
        // never appears at the old place.
        if (s.bannerRect(AdKind::MediumRectangle) != stripRect(AdKind::MediumRectangle, *at, cams.screenWidth(), cams.screenHeight()))
            s.createBanner(AdKind::MediumRectangle, mrecAdUnitId, *at); // a second call moves it
        mrecPlaced_ = true;
        if (!s.bannerVisible(mrecAdUnitId)) s.showBanner(mrecAdUnitId);
    } catch (const std::exception& e) {
        logWarning(std::string("ADS: medium rectangle placement: ") + e.what());
    }
}

void GoogleAdsNewHunting::lateUpdate() {
    if (!duplicate_ && mrecWanted_ && mrecCreated_) placeMediumRectangle();
}
void GoogleAdsNewHunting::show_Banner_Large() { showMediumRectangle(true); }
void GoogleAdsNewHunting::test_MediumRectangle() { show_Banner_Large(); }
void GoogleAdsNewHunting::hideLargeBanner() { showMediumRectangle(false); }
void GoogleAdsNewHunting::hideMenuBanner() { showMediumRectangle(false); }

// ---- loading overlay ------------------------------------------------------------------------

namespace {
// A coroutine that waits and then takes the overlay down.
Routine overlayFor(GoogleAdsNewHunting* self, double seconds) {
    // Real time: a panel that froze the game (time scale 0) must not keep the overlay up.
    co_await realSeconds(seconds);
    self->DisableLoadingPanel();
}
} // namespace

void GoogleAdsNewHunting::enableLoadingPanel(double seconds) {
    // Without an overlay object no routine is started, and the callers go on to their advert as
    // usual.
    if (!loadingPanel) return;
    loadingPanel->setActive(true);
    // Without this, an older and shorter routine would end a newer overlay early: one of 1.0 s
    // followed at 0.8 s by one of 1.2 s would vanish after 0.2 s.
    stopAllRoutines(); // the latest request decides how long the overlay stays
    startRoutine(overlayFor(this, seconds));
}

void GoogleAdsNewHunting::DisableLoadingPanel() { show(loadingPanel, false); }

// ---- registration ---------------------------------------------------------------------------

void GoogleAdsNewHunting::bind(Registry& r) {
    // The hook looks the manager up on every call instead of keeping a pointer, so callers get
    // null when there is no engine or no registered manager.
    Adverts::liveHook = []() -> Adverts* {
        Engine* w = Engine::current();
        return w ? registered<GoogleAdsNewHunting>(*w) : nullptr;
    };
    // Each name this code passes to invoke, such as "LoadInterstitial" or "InitializeOpenApp", is
    // registered below as an op with the same spelling. Renaming one means changing both.
    r.type<GoogleAdsNewHunting>("GoogleAdsNewHunting")
        .field("adUnitId", &GoogleAdsNewHunting::adUnitId)
        .field("bannerAdUnitId", &GoogleAdsNewHunting::bannerAdUnitId)
        .field("adrewardId", &GoogleAdsNewHunting::adrewardId)
        .field("mrecAdUnitId", &GoogleAdsNewHunting::mrecAdUnitId)
        .field("AppOpenAdUnitId", &GoogleAdsNewHunting::AppOpenAdUnitId)
        .field("retryAttempt", &GoogleAdsNewHunting::retryAttempt)
        .field("retryAttemptreward", &GoogleAdsNewHunting::retryAttemptreward)
        .field("_last_time_scale", &GoogleAdsNewHunting::_last_time_scale)
        .field("isTestID", &GoogleAdsNewHunting::isTestID)
        .instanceField("_instance", &GoogleAdsNewHunting::_instance)
        .field("noAds", &GoogleAdsNewHunting::noAds)
        .field("loadingPanel", &GoogleAdsNewHunting::loadingPanel)
        .op("LoadAfterFewSecond", &GoogleAdsNewHunting::LoadAfterFewSecond)
        .op("InitializeOpenApp", &GoogleAdsNewHunting::InitializeOpenApp)
        .op("ShowAdIfReady", &GoogleAdsNewHunting::ShowAdIfReady)
        .op("LoadingNextScene", &GoogleAdsNewHunting::LoadingNextScene)
        .op("ShowAppOpenAds", &GoogleAdsNewHunting::ShowAppOpenAds)
        .op("InitializeInterstitialAds", &GoogleAdsNewHunting::InitializeInterstitialAds)
        .op("LoadInterstitial", &GoogleAdsNewHunting::LoadInterstitial)
        .op("LoadssssAd", &GoogleAdsNewHunting::LoadssssAd)
        .field("interstitialGapSeconds", &GoogleAdsNewHunting::interstitialGapSeconds)
        .field("noticePanel", &GoogleAdsNewHunting::noticePanel)
        .field("noticeText", &GoogleAdsNewHunting::noticeText)
        .op("LoadOnComplete", &GoogleAdsNewHunting::LoadOnComplete)
        .op("_show_admob_interstitial_Ad", &GoogleAdsNewHunting::_show_admob_interstitial_Ad)
        .op("InitializeRewardedAds", &GoogleAdsNewHunting::InitializeRewardedAds)
        .op("LoadRewardedAd", &GoogleAdsNewHunting::LoadRewardedAd)
        .op("ShowRewardBasedVideo", &GoogleAdsNewHunting::ShowRewardBasedVideo)
        .op("_Show_kestro_rewarded_Ad", &GoogleAdsNewHunting::_Show_kestro_rewarded_Ad)
        .op("admobRewarded_kestro", &GoogleAdsNewHunting::admobRewarded_kestro)
        .op("GetReward", &GoogleAdsNewHunting::GetReward)
        .op("InitializeBannerAds", &GoogleAdsNewHunting::InitializeBannerAds)
        .op("InitializeMRecAds", &GoogleAdsNewHunting::InitializeMRecAds)
        .op("_test_banner_small", &GoogleAdsNewHunting::_test_banner_small)
        .op("_test_smart_banner", &GoogleAdsNewHunting::_test_smart_banner)
        .op("show_Banner", &GoogleAdsNewHunting::show_Banner)
        .op("_show_admob_Banner_Smart", &GoogleAdsNewHunting::_show_admob_Banner_Smart)
        .op("hideBanner", &GoogleAdsNewHunting::hideBanner)
        .op("SmartBannerHide", &GoogleAdsNewHunting::SmartBannerHide)
        .op("SmallBannerHide", &GoogleAdsNewHunting::SmallBannerHide)
        .op("DestroyBanner", &GoogleAdsNewHunting::DestroyBanner)
        .op("test_MediumRectangle", &GoogleAdsNewHunting::test_MediumRectangle)
        .op("show_Banner_Large", &GoogleAdsNewHunting::show_Banner_Large)
        .op("hideLargeBanner", &GoogleAdsNewHunting::hideLargeBanner)
        .op("hideMenuBanner", &GoogleAdsNewHunting::hideMenuBanner)
        .op("DisableLoadingPanel", &GoogleAdsNewHunting::DisableLoadingPanel)
        .staticOp(
            "Instance", +[]() -> Ref<GameObject> {
                // Hands out the game object instead of the component, and an empty reference when
                // there is no manager.
                GoogleAdsNewHunting* a = GoogleAdsNewHunting::Instance();
                return a ? Ref<GameObject>(a->gameObject()) : Ref<GameObject>();
            });
}
