// The game's one ad manager: starts the ad SDK, runs the app-open advertisement between the
// splash and the menu, keeps an interstitial and a rewarded video loaded (retrying failed
// loads after 2, 4, 8 ... 64 s), places the banner and the medium rectangle, covers the
// screen with a short overlay while an advertisement opens, freezes the game while the
// application is out of focus, and pays rewarded videos by their callers' request flags.
//
// It lives on a root object of the splash scene and survives every load; a duplicate from a
// reloaded splash destroys its own object. The hunt and the menu reach it as their Adverts
// (state/adverts.h) and skip the call when there is none.
// All delays are game time, so they wait while the time scale is 0.
#pragma once

#include <string>
#include <vector>

#include "platform/ad_clearance.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "state/adverts.h"

namespace ws {
class Registry;
struct AdInfo;
class Text;
struct AdError;
struct AdReward;
struct SdkConfiguration;
} // namespace ws

class GoogleAdsNewHunting : public ws::Behaviour, public Adverts {
public:
    // ---- designer and working fields, in declaration order ------------------------------
    /// Ad-unit identifiers (16 lowercase hex digits), taken from the ad configuration at
    /// creation: interstitial, banner, rewarded video, medium rectangle, app-open.
    std::string adUnitId;
    std::string bannerAdUnitId;
    std::string adrewardId;
    std::string mrecAdUnitId;
    std::string AppOpenAdUnitId;
    /// Consecutive interstitial load failures; 0 after a success.
    int retryAttempt = 0;
    /// Consecutive rewarded-video load failures; 0 after a success.
    int retryAttemptreward = 0;
    /// Wanted time scale when the application lost focus (typical 1); the focus pause is a
    /// held pause (Time::hold), so this is a record, not what comes back.
    float _last_time_scale = 1;
    /// Designer flag; nothing reads it.
    bool isTestID = false;
    /// The one live ad manager.
    static ws::Ref<GoogleAdsNewHunting> _instance;
    /// The app-open step is over: no app-open advertisement is shown after it.
    bool noAds = false;
    /// The loading overlay, a child of this object.
    ws::Ref<ws::GameObject> loadingPanel;
    /// A short notice over everything ("VIDEO CLOSED EARLY: NO REWARD"), and its line.
    ws::Ref<ws::GameObject> noticePanel;
    ws::Ref<ws::Text> noticeText;
    /// Real seconds of play between two interstitials (typical 180); the first may come
    /// this long after the launch.
    double interstitialGapSeconds = 180;

    /// The live ad manager: the registered one, else the first found in the loaded scenes
    /// (registered and kept across loads from then on); null when there is none.
    static GoogleAdsNewHunting* Instance();

    // ---- lifecycle ------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    /// Keeps the medium rectangle, while it is wanted, where no control or seen text is.
    void lateUpdate() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;

    // ---- start-up and app-open -------------------------------------------------------------
    void LoadAfterFewSecond();
    void InitializeOpenApp();
    /// Shows a loaded app-open advertisement on later starts; otherwise ends the app-open
    /// step and loads the menu.
    void ShowAdIfReady() override;
    void LoadingNextScene();
    void ShowAppOpenAds();

    // ---- interstitial ------------------------------------------------------------------------
    void InitializeInterstitialAds();
    void LoadInterstitial();
    /// Overlay for 1.2 s and the interstitial when one is ready and one is due: never in
    /// a new player's first level, at most one per interstitialGapSeconds.
    void LoadssssAd() override;
    /// Whether an interstitial may interrupt play now.
    bool interstitialDue() const;
    /// A ready interstitial with no overlay.
    void LoadOnComplete();
    /// Overlay for 1 s, LoadssssAd after 0.8 s.
    void _show_admob_interstitial_Ad();

    // ---- rewarded video ------------------------------------------------------------------
    void InitializeRewardedAds();
    void LoadRewardedAd();
    /// Overlay for 2 s and the rewarded video when one is ready; when none is, the player is
    /// told so (the hunt's NEtworkerrorpannel, the menu's novideopanel) and every request
    /// flag is cleared, so a later video cannot pay an old request.
    void ShowRewardBasedVideo() override;
    /// As ShowRewardBasedVideo, and switches on the animation of this object.
    void _Show_kestro_rewarded_Ad();
    /// A ready rewarded video with no overlay; without one, as ShowRewardBasedVideo.
    void admobRewarded_kestro();
    /// Pays the request flags that are set and clears each one it pays (see the table in
    /// google_ads.cpp). Runs when a video starts and again on its reward event.
    void GetReward();

    // ---- banner and medium rectangle -------------------------------------------------------
    void InitializeBannerAds();
    void InitializeMRecAds();
    void _test_banner_small() override;
    void _test_smart_banner() override;
    void show_Banner();
    void _show_admob_Banner_Smart();
    /// Hides the banner; the argument is ignored.
    void hideBanner(bool isFocus) override;
    void SmartBannerHide();
    void SmallBannerHide();
    /// Hides the banner (it is never destroyed); the argument is ignored.
    void DestroyBanner(bool isFocus);
    void test_MediumRectangle() override;
    void show_Banner_Large();
    void hideLargeBanner() override;
    void hideMenuBanner();

    void DisableLoadingPanel();

    static void bind(ws::Registry& r);

private:
    /// Holds a hunt's world while a full-screen advert is on screen, releases it after.
    void holdBehindAdvert();
    void showInterstitialIfDue();
    // Real time of the last interstitial shown (or of the launch).
    double lastInterstitialAt_ = 0;
    /// No rewarded video is loaded: says so and drops every request flag.
    void noVideo();
    /// Clears every rewarded-video request flag of the menu or the hunt.
    void dropRewardRequests();
    /// A rewarded video was closed before its end: says so and drops the requests.
    void videoClosedEarly();
    /// Puts up the notice line for a few seconds of real time.
    void showNotice(const std::string& line);
    // A rewarded video is on screen, and whether its reward came.
    bool rewardedOnScreen_ = false;
    bool rewardedPaid_ = false;
    // Real time the notice comes down.
    double noticeUntil_ = -1;
    void enableLoadingPanel(double seconds);
    void toMenu();
    void onInterstitialLoadFailed();
    void onRewardedLoadFailed();
    void onSdkInitialized(const ws::SdkConfiguration& c);
    void hideBannerQuietly();
    void showMediumRectangle(bool on);
    /// Moves the wanted medium rectangle to the first corner or side clear of every reachable
    /// control, every seen text and the banner; hides it while there is none.
    void placeMediumRectangle();
    void showBannerIfWanted();
    bool firstSubscription(int kindBit);

    bool duplicate_ = false;
    int subscribed_ = 0; // bit per kind whose events are subscribed
    bool bannerCreated_ = false, mrecCreated_ = false;
    bool mrecWanted_ = false;   // asked for (before it existed, or while it has no clear place)
    bool mrecPlaced_ = false;   // shown at a clear place
    bool mrecWaiting_ = false;  // wanted, hidden for want of a clear place
    ws::render::LayoutScratch layoutScratch_;
    // The game's last word on the banner: a refresh or load shows it only when it is wanted.
    // It shows on its first load unless the game hid it before.
    bool bannerWanted_ = true;
    bool consentAsked_ = false; // the dialog is up and its answer not stored yet
    std::vector<ws::Ref<ws::AudioSource>> pausedSources_;
};

/// Retry delay after `failures` consecutive load failures: 2^min(6, failures) seconds.
double adRetryDelay(int failures);
