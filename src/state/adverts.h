// What the hunt and the menu ask of the ad manager. The ad manager sits above them (it pays
// their rewarded videos), so they reach it through this and skip the call when a run has
// none (tests, a scene started on its own).
#pragma once

class Adverts {
public:
    /// The live ad manager, or null when the run has none.
    static Adverts* live() { return liveHook ? liveHook() : nullptr; }
    /// Filled in by the ad manager when it registers.
    static inline Adverts* (*liveHook)() = nullptr;

    /// The small banner.
    virtual void _test_banner_small() = 0;
    /// The smart banner (the endless arena's).
    virtual void _test_smart_banner() = 0;
    /// The medium rectangle, placed where it covers no control.
    virtual void test_MediumRectangle() = 0;
    virtual void hideLargeBanner() = 0;
    /// Hides the banner; `isFocus` is ignored.
    virtual void hideBanner(bool isFocus) = 0;
    /// An interstitial when one is due, behind a short overlay.
    virtual void LoadssssAd() = 0;
    /// A rewarded video, paid by its caller's request flag; "no video" when none is loaded.
    virtual void ShowRewardBasedVideo() = 0;
    /// A loaded app-open advertisement on later starts; otherwise the app-open step ends and
    /// the menu loads.
    virtual void ShowAdIfReady() = 0;

protected:
    ~Adverts() = default;
};
