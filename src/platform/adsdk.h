// The ad SDK stand-in: the surface the ad manager drives (start-up with the consent state,
// app-open, interstitial, rewarded, banner and medium rectangle), with no network.
//
// Every event reaches its handlers on the main thread, at the start of a frame
// (FrameService::frameBegin), never from inside the call that caused it. Loads finish after
// a configurable latency in real time, so slow motion and paused panels do not hold them
// up; whether they fill and whether shows fail is configurable too. Showing a full-screen
// advertisement puts an in-game panel up ("AdPanel", kept across scene loads while it
// shows) with a real-time countdown; when it runs out a close control appears, and for a
// rewarded video the reward event comes first. Banners are on-screen strips
// ("AdBanner", "AdMediumRectangle") at their positions.
//
// The SDK key and the five ad-unit identifiers come from a configuration file: the data
// folder's ads.json when there is one, else the game's config/ads.json. The key is 86
// letters, digits, '-' or '_'; each unit 16 lowercase hexadecimal digits. A configuration
// that cannot be read or fails these checks is one clear error in the log; advertisements
// are then off, every call is a harmless no-op that reports not ready, and the game runs.
//
// The file, with the stand-in's settings and their defaults:
//   { "sdkKey": "<86 characters>",
//     "units": { "appOpen": "<16 hex>", "interstitial": "...", "rewarded": "...",
//                "banner": "...", "mediumRectangle": "..." },
//     "standIn": { "latency": 1.0, "initDelay": 0.5, "fill": 1.0, "failDisplay": false,
//                  "countdown": { "appOpen": 5, "interstitial": 5, "rewarded": 15 },
//                  "bannerRefresh": 30, "consent": "does-not-apply",
//                  "reward": { "label": "Reward", "amount": 1 }, "revenue": 0.002 } }
// Keys starting with "_" are notes for people and are skipped.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace ws {

class Registry;
class AdPanel;

enum class AdKind { AppOpen, Interstitial, Rewarded, Banner, MediumRectangle };
constexpr int kAdKindCount = 5;
/// "app-open", "interstitial", "rewarded", "banner", "mrec" (the console's words too).
const char* adKindName(AdKind k);
std::optional<AdKind> adKindFromName(std::string_view name);
inline bool isFullScreen(AdKind k) { return k == AdKind::AppOpen || k == AdKind::Interstitial || k == AdKind::Rewarded; }

/// Whether the consent dialog has to be shown where the player is.
enum class ConsentState { NotDetermined, Applies, DoesNotApply };
/// "not-determined", "applies", "does-not-apply".
const char* consentName(ConsentState s);

/// What the start-up event carries.
struct SdkConfiguration {
    ConsentState consentDialogState = ConsentState::NotDetermined;
};

/// The advertisement an event is about.
struct AdInfo {
    AdKind kind = AdKind::Interstitial;
    /// Its ad-unit identifier.
    std::string unit;
    /// Which network served it (always "stand-in").
    std::string network = "stand-in";
    /// Revenue of the impression in dollars (typical 0.002); 0 before it is shown.
    double revenue = 0;
};

enum class AdErrorCode {
    NoFill,          ///< no advertisement to serve this time
    NotInitialized,  ///< asked before the SDK had started
    WrongUnit,       ///< the unit is not the configured one of its kind
    NotReady,        ///< shown with nothing loaded
    AnotherShowing,  ///< a full-screen advertisement is already on screen
    DisplayFailed,   ///< the advertisement could not be shown
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string unit;
    std::string message;
};

/// What a rewarded video grants; the game pays by its own request flags, not by this.
struct AdReward {
    std::string label = "Reward";
    int amount = 1;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };
/// "top-left", "top-center", ... "bottom-right".
const char* bannerPositionName(BannerPosition p);

/// Where a strip of kind `k` (Banner or MediumRectangle) sits at `pos` on a screen `w` x `h`
/// pixels: screen pixels, origin bottom left, whole pixels. A strip is the standard
/// 320 x 50 dp banner or 300 x 250 dp medium rectangle at a density that makes the banner 8 %
/// of the screen's short side (1 dp = short side / 625 px), never wider or higher than the
/// screen: 369 x 58 and 346 x 288 on 1280 x 720, 553 x 86 and 518 x 432 on 2400 x 1080.
Rect stripRect(AdKind k, BannerPosition pos, double w, double h);

/// A list of handlers. A handler given an owner is dropped once that component is gone, so
/// an event never reaches a destroyed behaviour; a handler that throws is logged and the
/// others still run.
template <class... A>
class AdSignal {
public:
    void subscribe(std::function<void(A...)> fn, const Component* owner = nullptr) {
        if (fn) slots_.push_back({std::move(fn), Ref<Component>(owner), owner != nullptr});
    }
    void clear() { slots_.clear(); }
    size_t size() const { return slots_.size(); }

private:
    friend class AdSdk;
    struct Slot {
        std::function<void(A...)> fn;
        Ref<Component> owner;
        bool owned;
    };
    template <class... B>
    void emit(Engine& world, const char* what, const B&... args) {
        bool gone = false;
        const size_t n = slots_.size(); // handlers added now wait for the next event
        for (size_t i = 0; i < n && i < slots_.size(); ++i) {
            Component* o = slots_[i].owner.get();
            if (slots_[i].owned && !o) { gone = true; continue; }
            auto fn = slots_[i].fn; // the handler may clear the list
            world.guarded(what, o, [&] { fn(args...); });
        }
        if (gone) std::erase_if(slots_, [](const Slot& s) { return s.owned && !s.owner; });
    }
    std::vector<Slot> slots_;
};

/// The events of one kind of advertisement, in the ad manager's terms.
struct AdEvents {
    AdSignal<const AdInfo&> loaded;
    AdSignal<const AdError&> loadFailed;
    AdSignal<const AdInfo&> displayed;
    AdSignal<const AdInfo&> clicked;
    AdSignal<const AdInfo&> revenuePaid;
    AdSignal<const AdInfo&> hidden;
    AdSignal<const AdError&, const AdInfo&> displayFailed;
    AdSignal<const AdReward&, const AdInfo&> receivedReward;
};

/// The configuration file's content, checked.
struct AdConfig {
    /// The SDK key: 86 letters, digits, '-' or '_'.
    std::string sdkKey;
    /// Ad-unit identifiers by AdKind: 16 lowercase hexadecimal digits each.
    std::array<std::string, kAdKindCount> units;
    /// Seconds of real time a load takes (typical 1).
    double latency = 1.0;
    /// Seconds of real time from initialize() to the start-up event.
    double initDelay = 0.5;
    /// Share of loads that fill, 0..1 (1: all of them).
    double fill = 1.0;
    /// Whether every show fails to display.
    bool failDisplay = false;
    /// Real-time countdown of a full-screen advertisement before it can be closed, by AdKind
    /// (app-open, interstitial, rewarded), seconds.
    std::array<double, 3> countdown{5, 5, 15};
    /// Seconds between banner refreshes (each one a new loaded event); 0: never.
    double bannerRefresh = 30;
    ConsentState consent = ConsentState::DoesNotApply;
    AdReward reward;
    /// Revenue reported per impression, dollars.
    double revenue = 0.002;
    /// Where it came from, for messages.
    std::string source;
};

/// Reads and checks a configuration from JSON text; false with one error line naming
/// `label` and the field, `out` then untouched.
bool parseAdConfig(const std::string& text, const std::string& label, AdConfig& out);

class AdSdk : public FrameService {
public:
    /// Reads the configuration: `dataDir`/ads.json when present, else `assetDir`/config/ads.json.
    explicit AdSdk(Engine& world);
    ~AdSdk() override;
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // ---- configuration -----------------------------------------------------------------
    /// Whether the configuration is usable; when false every call below is a no-op.
    bool enabled() const { return enabled_; }
    const AdConfig& config() const { return config_; }
    /// The configured unit of a kind ("" when ads are off).
    const std::string& unit(AdKind k) const { return config_.units[size_t(k)]; }
    /// Replaces the configuration (tests) and starts over, nothing loaded or started.
    /// False (ads off) when it fails the checks.
    bool configure(const AdConfig& c);
    bool configureFromFile(const std::filesystem::path& file);

    // ---- start-up ----------------------------------------------------------------------
    /// Runs once after initialize(), with the consent state.
    AdSignal<const SdkConfiguration&> initialized;
    void setSdkKey(std::string key) { key_ = std::move(key); }
    void setUserId(std::string id) { userId_ = std::move(id); }
    /// Starts the SDK; the initialised event follows after the configured delay. Refused
    /// (logged, no event) without the configured key.
    void initialize();
    bool isInitialized() const { return initialized_; }
    const std::string& userId() const { return userId_; }
    /// Shows the consent question as an in-game dialog; the answer is kept.
    void showConsentDialog();
    /// The player's answer to the consent dialog, once given.
    std::optional<bool> consentGiven() const { return consentGiven_; }

    // ---- full-screen advertisements ----------------------------------------------------
    AdEvents& events(AdKind k) { return events_[size_t(k)]; }
    /// Loads one advertisement of the kind; loaded or load-failed follows after the latency.
    void load(AdKind k, const std::string& unit);
    /// True for a loaded advertisement not shown yet (banners: loaded at least once).
    bool isReady(AdKind k, const std::string& unit) const;
    /// Shows the loaded advertisement: displayed (or display-failed) follows.
    void show(AdKind k, const std::string& unit);
    /// The kind on screen, if any.
    std::optional<AdKind> showing() const;
    /// Its panel, or null.
    AdPanel* panel() const;

    // ---- banners and the medium rectangle ----------------------------------------------
    /// Creates the strip of `unit` at `pos` and loads it; each load or refresh fires loaded.
    void createBanner(AdKind k, const std::string& unit, BannerPosition pos);
    void setBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void setBannerBackgroundColor(const std::string& unit, Color c);
    void showBanner(const std::string& unit);
    void hideBanner(const std::string& unit);
    void destroyBanner(const std::string& unit);
    /// Whether the strip of the kind is on screen (shown and loaded).
    bool bannerOnScreen(AdKind k) const;
    /// Whether the game asked for the strip of `unit` to show (loaded or not yet).
    bool bannerVisible(const std::string& unit) const;
    /// Where the strip of the kind is (or would be, once shown), screen pixels; nothing when
    /// none of the kind was created.
    std::optional<Rect> bannerRect(AdKind k) const;
    /// The extra parameter of a banner ("" when unset).
    std::string bannerExtraParameter(const std::string& unit, const std::string& key) const;

    // ---- the stand-in's own controls (console, tests) ----------------------------------
    /// Share of later load requests that fill, 0..1.
    void setFill(double share);
    double fill() const { return config_.fill; }
    /// Real seconds later load requests take, at least 0.
    void setLatency(double seconds);
    double latency() const { return config_.latency; }
    /// Whether later shows fail to display.
    void setFailDisplay(bool on) { config_.failDisplay = on; }
    bool failDisplay() const { return config_.failDisplay; }
    /// Ends the advertisement on screen as a viewer would: a rewarded video grants its
    /// reward first (when the countdown has not already), then it is hidden. False when
    /// nothing is on screen.
    bool finish();
    /// The viewer taps the advertisement on screen (clicked event); false when none.
    bool click();
    /// Closes the advertisement on screen through its close control; false while the
    /// countdown runs or when none is on screen.
    bool close();
    /// The viewer leaves a rewarded video before its end through its skip control: it is
    /// hidden without a reward. False when no rewarded video is on screen or it has already
    /// rewarded.
    bool skip();

    /// The events delivered since the last clearJournal(), oldest first, as "kind:event"
    /// words ("rewarded:loaded rewarded:displayed ..."); the last 64 are kept.
    std::string journal() const;
    void clearJournal() { journal_.clear(); }

    /// Finishes loads and countdowns that are due and delivers the waiting events.
    void frameBegin() override;

private:
    friend class AdPanel;
    enum class Ev { Initialized, Loaded, LoadFailed, Displayed, Clicked, RevenuePaid, Hidden, DisplayFailed, Reward };
    struct Pending {
        Ev ev;
        AdKind kind;
        AdInfo info;
        AdError error;
    };
    struct Slot {
        enum class State { Idle, Loading, Ready } state = State::Idle;
        double due = 0;
        bool fills = true;
    };
    struct Banner {
        AdKind kind;
        std::string unit;
        BannerPosition pos = BannerPosition::TopLeft;
        Color background{1, 1, 1, 1};
        std::vector<std::pair<std::string, std::string>> extras;
        bool visible = false, loaded = false, loading = false, fills = true;
        double due = 0, refreshDue = 0;
        Ref<GameObject> strip;
    };
    struct Showing {
        AdKind kind;
        AdInfo info;
        double endsAt = 0; // real time the countdown ends
        bool rewarded = false, closable = false;
        Ref<GameObject> object;
        int shownSeconds = -1; // the countdown text last written
    };

    void reset();
    bool unitOk(AdKind k, const std::string& unit, const char* what);
    void queue(Ev ev, AdKind k, AdInfo info = {}, AdError err = {});
    AdInfo infoOf(AdKind k) const;
    bool draw();
    void deliver(const Pending& p);
    void endShowing(bool viewerFinished);
    void tickShowing(double now);
    void placeStrip(Banner& b);
    Banner* banner(const std::string& unit);
    const Banner* banner(const std::string& unit) const;

    Engine& world_;
    AdConfig config_;
    bool enabled_ = false;
    bool toldOff_ = false;
    std::string key_, userId_;
    bool initialized_ = false;
    std::optional<double> initDue_;
    std::optional<bool> consentGiven_;
    std::array<AdEvents, kAdKindCount> events_;
    std::array<Slot, 3> slots_;
    std::vector<Banner> banners_;
    std::optional<Showing> showing_;
    std::vector<Pending> pending_, delivering_;
    std::deque<std::string> journal_;
    Random random_; // its own draws: ad fill never moves the game's random sequence
};

/// The full-screen advertisement on screen: what it is, its countdown and its controls.
class AdPanel final : public Component {
public:
    AdPanel(const AdPanel&) = delete;
    /// "app-open", "interstitial" or "rewarded".
    std::string kind;
    std::string unit;
    /// Real seconds until the close control appears.
    double secondsLeft = 0;
    /// Whether the close control is up.
    bool closable = false;
    /// Whether the reward event has been sent (rewarded only).
    bool rewarded = false;
    /// The close control's operation.
    void Close();
    /// The skip control of a rewarded video: leaves it early, without its reward.
    void Skip();
    /// The advertisement itself, tapped.
    void Click();

    static void bind(Registry& r);

private:
    friend class AdSdk;
    explicit AdPanel(AdSdk& sdk) : sdk_(&sdk) {}
    AdSdk* sdk_;
};

/// A banner or medium-rectangle strip on screen; its object is active exactly while shown.
class AdBanner final : public Component {
public:
    AdBanner(const AdBanner&) = delete;
    std::string kind;
    std::string unit;
    /// "top-left", "bottom-left", ...
    std::string position;
    /// Its rectangle in screen pixels, origin bottom-left, y up (a banner is 369 x 58 on a
    /// 1280 x 720 screen; see stripRect).
    double x = 0, y = 0, width = 0, height = 0;
    Color background{1, 1, 1, 1};

    static void bind(Registry& r);

private:
    friend class AdSdk;
    AdBanner() = default;
};

/// Registers the advertisement components and the console words ("AdSdk.rewardedReady").
void registerAdSdkTypes(Registry& r);

} // namespace ws
