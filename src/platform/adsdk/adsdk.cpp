/*
 * Answers advertisement requests from a configuration, using timers and random draws, and builds
 * the panels and strips as game objects. Requests such as load, show and createBanner return
 * nothing: they set a due time or queue an event. Once per frame, frameBegin turns due times that
 * have passed into events and then delivers the queue, and deliver runs the handlers. A usable
 * configuration comes first, then initialize, and the other requests are refused until the
 * start-up event has been delivered. Full-screen kinds share one place on screen, held in
 * showing_, with one loading slot per kind; strips live in banners_, one per unit.
 */
#include "platform/adsdk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/adsdk/config.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/device/ui_parts.h"
#include "platform/device/world_words.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

namespace {
// Real time is a sum of frame durations; a due time reached up to rounding counts.
constexpr double kEps = 1e-9;
// The journal keeps this many event words; deliver drops the oldest when a 65th arrives.
constexpr size_t kJournalLength = 64;

// Indexed by the number of the AdKind, so the order must follow the enum. adKindFromName reads the
// same table backwards, which keeps both directions in step.
const char* const kKindNames[kAdKindCount] = {"app-open", "interstitial", "rewarded", "banner", "mrec"};
// Row by row from the top, three columns each: index / 3 is the row and index % 3 the column.
// stripRect and placeStrip compute with the same numbering, so index 7 is row 2, column 1,
// "bottom-center".
const char* const kPositionNames[] = {"top-left",    "top-center", "top-right",     "center-left", "centered",
                                      "center-right", "bottom-left", "bottom-center", "bottom-right"};

// Without a default case the compiler can warn when a new code has no text here; the "?" after the
// switch answers values outside the enum.
const char* errorText(AdErrorCode c) {
    switch (c) {
    case AdErrorCode::NoFill: return "no fill";
    case AdErrorCode::NotInitialized: return "the SDK has not started";
    case AdErrorCode::WrongUnit: return "not the configured ad unit";
    case AdErrorCode::NotReady: return "nothing loaded to show";
    case AdErrorCode::AnotherShowing: return "another advertisement is on screen";
    case AdErrorCode::DisplayFailed: return "the advertisement could not be displayed";
    }
    return "?";
}
} // namespace

// The kind is used as an index without a check, so it must be a real AdKind.
const char* adKindName(AdKind k) { return kKindNames[size_t(k)]; }

// The match is exact, including case and hyphen: "app-open" is found, "appOpen" is not and gives
// nullopt.
std::optional<AdKind> adKindFromName(std::string_view name) {
    for (int i = 0; i < kAdKindCount; ++i)
        if (name == kKindNames[i]) return AdKind(i);
    return std::nullopt;
}

const char* consentName(ConsentState s) {
    switch (s) {
    case ConsentState::NotDetermined: return "not-determined";
    case ConsentState::Applies: return "applies";
    case ConsentState::DoesNotApply: return "does-not-apply";
    }
    return "?";
}

// ---- configuration ----------------------------------------------------------------------

AdSdk::AdSdk(Engine& world) : world_(world), random_(world.config().seed ^ 0xAD5D4ADu) {
    // The packaged file is the default, and an ads.json in the data directory replaces it as a
    // whole; the two are not merged. The error code overload of exists makes an unreadable path
    // count as absent instead of throwing.
    std::filesystem::path file = world.config().assetDir / "config" / "ads.json";
    std::error_code ec;
    if (!world.config().dataDir.empty() && std::filesystem::exists(world.config().dataDir / "ads.json", ec))
        file = world.config().dataDir / "ads.json";
    configureFromFile(file);
}

AdSdk::~AdSdk() = default;

// Everything running is torn down before the new configuration is judged, so even a refused one
// ends the current advertisement and strips. After a refusal the SDK is off with a default
// configuration, and a later good one turns it on again. Either way initialize has to be called
// anew.
bool AdSdk::configure(const AdConfig& c) {
    reset();
    std::string problem = adConfigProblem(c);
    if (!problem.empty()) {
        logError("ADS: " + (c.source.empty() ? std::string("the ad configuration") : c.source) + ": " + problem +
                 "; advertisements are off");
        enabled_ = false;
        config_ = AdConfig{};
        return false;
    }
    config_ = c;
    enabled_ = true;
    return true;
}

// The SDK is switched off first and on again only at the end, so each early return leaves it off
// with default settings. parseAdConfig logs its own reason, which is why its failure is passed on
// silently here.
bool AdSdk::configureFromFile(const std::filesystem::path& file) {
    reset();
    enabled_ = false;
    config_ = AdConfig{};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("ADS: no ad configuration at " + file.string() + "; advertisements are off");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsed into a local, so config_ never holds a partly read file.
    AdConfig c;
    if (!parseAdConfig(text.str(), file.string(), c)) return false;
    config_ = std::move(c);
    enabled_ = true;
    logInfo("ADS: configuration read from " + file.string());
    return true;
}

// Returns to the state before start-up. Events still queued are dropped without reaching a
// handler, and an advertisement on screen vanishes without a Hidden event. The SDK key, the
// handlers, the consent answer and the journal are left alone.
void AdSdk::reset() {
    for (Banner& b : banners_)
        if (GameObject* o = b.strip.get()) world_.destroy(o);
    banners_.clear();
    if (showing_)
        if (GameObject* o = showing_->object.get()) world_.destroy(o);
    // Has to follow the destroy above, because the handle to the panel lives inside showing_.
    showing_.reset();
    slots_ = {};
    pending_.clear();
    initialized_ = false;
    initDue_.reset();
    toldOff_ = false;
}

// ---- start-up ---------------------------------------------------------------------------

void AdSdk::initialize() {
    // The warning is given once per configuration: toldOff_ silences repeats until reset clears
    // it.
    if (!enabled_) {
        if (!toldOff_) logWarning("ADS: not started: the ad configuration is unusable (see the error above)");
        toldOff_ = true;
        return;
    }
    // initDue_ covers the wait between this call and the start-up event, initialized_ the time
    // after it; with only one of them, a second call could start the SDK twice.
    if (initialized_ || initDue_) return; // the start-up event comes once
    // The message gives the length of the key and not the key itself, so it does not end up in the
    // log.
    if (key_ != config_.sdkKey) {
        logError(key_.empty() ? "ADS: initialise without an SDK key: the SDK does not start"
                              : "ADS: the SDK key given is not the configured one (" + std::to_string(key_.size()) +
                                    " characters): the SDK does not start");
        return;
    }
    // Only the due time is set here. Called at real time 10 with a delay of 0.5, the event goes
    // out in the first frameBegin at 10.5 or later, and even a delay of 0 waits for the next
    // frameBegin.
    initDue_ = world_.time().realTime + config_.initDelay;
}

void AdSdk::showConsentDialog() {
    if (!enabled_) return;
    if (!initialized_) {
        logWarning("ADS: the consent dialog needs the SDK started first");
        return;
    }
    DialogDef d;
    d.title = "Your privacy";
    d.message = "We and our partners use data to show you advertisements. Do you agree?";
    d.buttons = {"Agree", "Decline"};
    // Index of "Decline" in the list above; the order of the buttons also decides what onAnswer
    // stores, where index 0 means agreement. Change them together.
    d.cancelButton = 1;
    // Captures this, so the SDK must still exist when the dialog is answered.
    d.onAnswer = [this](int i) { consentGiven_ = i == 0; };
    world_.module<Device>().showDialog(std::move(d));
}

// ---- requests ---------------------------------------------------------------------------

AdInfo AdSdk::infoOf(AdKind k) const {
    AdInfo i;
    i.kind = k;
    i.unit = unit(k);
    return i;
}

// Single entry to the event queue; no handler runs here. Callers may pass an empty info or a bare
// error code and the gaps are filled. A load with a wrong unit keeps that unit in the error, while
// the info carries the configured one.
void AdSdk::queue(Ev ev, AdKind k, AdInfo info, AdError err) {
    if (info.unit.empty()) info = infoOf(k);
    if (ev == Ev::LoadFailed || ev == Ev::DisplayFailed) {
        if (err.unit.empty()) err.unit = info.unit;
        if (err.message.empty()) err.message = errorText(err.code);
    }
    pending_.push_back({ev, k, std::move(info), std::move(err)});
}

// Compares with the unit configured for this kind, so the interstitial's unit is refused for a
// rewarded request. The log shows at most 40 characters of what was passed; the caller queues the
// failure event.
bool AdSdk::unitOk(AdKind k, const std::string& u, const char* what) {
    if (u == unit(k)) return true;
    logWarning(std::string("ADS: ") + what + " of " + adKindName(k) + " with unit '" + u.substr(0, 40) +
               "', which is not the configured one; refused");
    return false;
}

bool AdSdk::draw() {
    if (config_.fill >= 1) return true;
    if (config_.fill <= 0) return false;
    return random_.value() < config_.fill;
}

// Starts loading a full-screen advertisement. The outcome arrives from frameBegin as Loaded or
// LoadFailed, and the refusals for a missing start or a wrong unit are reported through LoadFailed
// too. A disabled SDK or a strip kind produces no event.
void AdSdk::load(AdKind k, const std::string& u) {
    if (!enabled_) return;
    if (!isFullScreen(k)) {
        logWarning(std::string("ADS: ") + adKindName(k) + " strips load through createBanner");
        return;
    }
    if (!initialized_) {
        logWarning(std::string("ADS: load of ") + adKindName(k) + " before the SDK started");
        queue(Ev::LoadFailed, k, {}, {AdErrorCode::NotInitialized, u, ""});
        return;
    }
    if (!unitOk(k, u, "load")) {
        queue(Ev::LoadFailed, k, {}, {AdErrorCode::WrongUnit, u, ""});
        return;
    }
    Slot& s = slots_[size_t(k)];
    // A repeated call queues no event of its own: while loading, the one outcome answers both
    // calls, and when loaded nothing further comes.
    if (s.state != Slot::State::Idle) return; // loading already, or loaded and waiting to be shown
    s.state = Slot::State::Loading;
    s.due = world_.time().realTime + config_.latency;
    // The draw is made now and kept until the load is due, so a setFill during the wait affects
    // only later requests. The same holds for the latency in s.due.
    s.fills = draw();
}

// For full-screen kinds this means loaded and not yet shown; for strips it means the strip exists
// and has been filled, whether or not it is visible. A foreign unit gives false without a log
// line, so it can be polled.
bool AdSdk::isReady(AdKind k, const std::string& u) const {
    if (!enabled_ || u != unit(k)) return false;
    if (isFullScreen(k)) return slots_[size_t(k)].state == Slot::State::Ready;
    const Banner* b = banner(u);
    return b && b->kind == k && b->loaded;
}

// Puts a loaded full-screen advertisement on screen, or queues DisplayFailed with the reason. The
// order of the checks matters: a refusal before the slot is set to Idle leaves a loaded
// advertisement in place for a later attempt.
void AdSdk::show(AdKind k, const std::string& u) {
    if (!enabled_) return;
    if (!isFullScreen(k)) {
        logWarning(std::string("ADS: ") + adKindName(k) + " strips show through showBanner");
        return;
    }
    if (!initialized_) {
        logWarning(std::string("ADS: show of ") + adKindName(k) + " before the SDK started");
        queue(Ev::DisplayFailed, k, {}, {AdErrorCode::NotInitialized, u, ""});
        return;
    }
    if (!unitOk(k, u, "show")) {
        queue(Ev::DisplayFailed, k, {}, {AdErrorCode::WrongUnit, u, ""});
        return;
    }
    Slot& s = slots_[size_t(k)];
    // Checked before the slot's state, so a caller hears AnotherShowing even when its own
    // advertisement was not loaded either.
    if (showing_) {
        queue(Ev::DisplayFailed, k, {}, {AdErrorCode::AnotherShowing, u, ""});
        return;
    }
    if (s.state != Slot::State::Ready) {
        queue(Ev::DisplayFailed, k, {}, {AdErrorCode::NotReady, u, ""});
        return;
    }
    s.state = Slot::State::Idle; // a shown advertisement is used up, whatever happens next
    if (config_.failDisplay) {
        queue(Ev::DisplayFailed, k, {}, {AdErrorCode::DisplayFailed, u, ""});
        return;
    }

    // The countdown table is indexed by the full-screen kinds, which isFullScreen has guaranteed
    // by now.
    const double countdown = config_.countdown[size_t(k)];
    GameObject* root = world_.createObject("AdPanel");
    root->setKeepOnLoad(true);
    auto* p = static_cast<AdPanel*>(root->attach(std::unique_ptr<Component>(new AdPanel(*this))));
    p->kind = adKindName(k);
    p->unit = u;
    p->secondsLeft = countdown;
    ui_parts::canvas(root, 1500); // above the game's panels, below a dialog
    GameObject* backdrop = world_.createObject("Backdrop", root);
    ui_parts::fill(backdrop);
    ui_parts::image(backdrop, {0.05f, 0.05f, 0.08f, 1});
    GameObject* title = world_.createObject("Title", root);
    ui_parts::rect(title, {0.5f, 0.6f, 0}, {0.5f, 0.6f, 0}, {}, {900, 80, 0});
    ui_parts::text(title, k == AdKind::Rewarded ? "Rewarded video" : "Advertisement", 48, {1, 1, 1, 1});
    // tickShowing finds "Countdown", "Close" and "Skip" by these object names; renaming one here
    // without changing it there stops the countdown text or the buttons from updating.
    GameObject* count = world_.createObject("Countdown", root);
    ui_parts::rect(count, {0.5f, 0.45f, 0}, {0.5f, 0.45f, 0}, {}, {300, 80, 0});
    // Rounded up, so 4.2 seconds starts at "5" and the number reaches 0 only when the time is
    // over.
    ui_parts::text(count, fmt::plain(int64_t(std::ceil(countdown))), 40, {1, 1, 1, 1});
    GameObject* close = world_.createObject("Close", root);
    ui_parts::rect(close, {1, 1, 0}, {1, 1, 0}, {-70, -70, 0}, {100, 100, 0});
    ui_parts::image(close, {1, 1, 1, 0.9f});
    // The text names an operation registered in AdPanel::bind, so the two must stay the same.
    ui_parts::button(close, root, "AdPanel.Close");
    GameObject* label = world_.createObject("Label", close);
    ui_parts::fill(label);
    ui_parts::text(label, "X", 48, {0.1f, 0.1f, 0.1f, 1});
    close->setActive(false); // the close control comes when the countdown ends
    if (k == AdKind::Rewarded) {
        // A rewarded video can be left early, at the price of its reward.
        GameObject* skip = world_.createObject("Skip", root);
        ui_parts::rect(skip, {1, 1, 0}, {1, 1, 0}, {-130, -60, 0}, {220, 70, 0});
        ui_parts::image(skip, {1, 1, 1, 0.25f});
        ui_parts::button(skip, root, "AdPanel.Skip");
        GameObject* skipLabel = world_.createObject("Label", skip);
        ui_parts::fill(skipLabel);
        ui_parts::text(skipLabel, "SKIP (NO REWARD)", 22, {1, 1, 1, 1});
    }

    // Filled in completely before it is moved into showing_, since the two events below read their
    // info from there.
    Showing sh;
    sh.kind = k;
    sh.info = infoOf(k);
    sh.info.revenue = config_.revenue;
    sh.endsAt = world_.time().realTime + countdown;
    sh.object = root;
    showing_ = std::move(sh);
    // Displayed is queued before RevenuePaid, and delivery keeps that order. A Reward can only be
    // queued behind them: even with a countdown of 0 it is tickShowing in a later pass that grants
    // it.
    queue(Ev::Displayed, k, showing_->info);
    queue(Ev::RevenuePaid, k, showing_->info);
}

std::optional<AdKind> AdSdk::showing() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

// Null when nothing shows, when the panel object is gone or when its component was removed. The
// AdPanel operations compare the result with themselves.
AdPanel* AdSdk::panel() const {
    GameObject* o = showing_ ? showing_->object.get() : nullptr;
    return o ? o->getComponent<AdPanel>() : nullptr;
}

// Ends the advertisement at once as if watched to the end, without waiting for the countdown; a
// rewarded one still pays its reward.
bool AdSdk::finish() {
    if (!showing_) return false;
    endShowing(true);
    return true;
}

// Refused until tickShowing has marked the advertisement closable. By then a rewarded one has had
// its reward queued, so passing false loses nothing.
bool AdSdk::close() {
    if (!showing_) return false;
    if (!showing_->closable) {
        logInfo("ADS: the close control comes in " + fmt::plain(std::max(0.0, showing_->endsAt - world_.time().realTime)) +
                " s");
        return false;
    }
    endShowing(false);
    return true;
}

// Only for a rewarded video whose reward has not been granted; once it has, close is the way out.
bool AdSdk::skip() {
    if (!showing_ || showing_->kind != AdKind::Rewarded || showing_->rewarded) return false;
    endShowing(false);
    return true;
}

// The advertisement stays up, and each call queues another Clicked event.
bool AdSdk::click() {
    if (!showing_) return false;
    queue(Ev::Clicked, showing_->kind, showing_->info);
    return true;
}

// Common end for finish, close and skip; showing_ must hold a value. Reward is queued before
// Hidden, so a handler of Hidden already knows whether it was earned, and the rewarded flag
// prevents a second grant after the countdown has paid.
void AdSdk::endShowing(bool viewerFinished) {
    // Taken out first, because the events and the object handle are still needed after showing_ is
    // emptied.
    Showing sh = std::move(*showing_);
    showing_.reset();
    if (viewerFinished && sh.kind == AdKind::Rewarded && !sh.rewarded) queue(Ev::Reward, sh.kind, sh.info);
    queue(Ev::Hidden, sh.kind, sh.info);
    if (GameObject* o = sh.object.get()) {
        o->setActive(false);
        world_.destroy(o);
    }
}

void AdSdk::setFill(double share) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    // setLatency uses the same form.
    if (!(share >= 0 && share <= 1)) {
        logWarning("ADS: fill must be a share from 0 to 1; it stays " + fmt::plain(config_.fill));
        return;
    }
    config_.fill = share;
}

void AdSdk::setLatency(double seconds) {
    if (!(seconds >= 0 && seconds <= 3600)) {
        logWarning("ADS: latency must be 0 to 3600 seconds; it stays " + fmt::plain(config_.latency));
        return;
    }
    // Requests already under way keep the due time they were given.
    config_.latency = seconds;
}

// ---- banners ----------------------------------------------------------------------------

AdSdk::Banner* AdSdk::banner(const std::string& u) {
    for (Banner& b : banners_)
        if (b.unit == u) return &b;
    return nullptr;
}

// The cast only shares the search above, which changes nothing.
const AdSdk::Banner* AdSdk::banner(const std::string& u) const { return const_cast<AdSdk*>(this)->banner(u); }

// Creates the strip object and starts its first load; placeStrip keeps it switched off until it is
// both visible and loaded. Refusals for a missing start or a wrong unit go out as LoadFailed,
// while a full-screen kind is only logged.
void AdSdk::createBanner(AdKind k, const std::string& u, BannerPosition pos) {
    if (!enabled_) return;
    if (k != AdKind::Banner && k != AdKind::MediumRectangle) {
        logWarning(std::string("ADS: ") + adKindName(k) + " is not a strip; createBanner refused");
        return;
    }
    if (!initialized_) {
        logWarning(std::string("ADS: ") + adKindName(k) + " created before the SDK started");
        queue(Ev::LoadFailed, k, {}, {AdErrorCode::NotInitialized, u, ""});
        return;
    }
    if (!unitOk(k, u, "createBanner")) {
        queue(Ev::LoadFailed, k, {}, {AdErrorCode::WrongUnit, u, ""});
        return;
    }
    // The strip keeps its load state, colour, visibility and extra parameters.
    if (Banner* b = banner(u)) { // created once: a second call only moves it
        b->pos = pos;
        placeStrip(*b);
        return;
    }
    Banner b;
    b.kind = k;
    b.unit = u;
    b.pos = pos;
    GameObject* root = world_.createObject(k == AdKind::Banner ? "AdBanner" : "AdMediumRectangle");
    root->setKeepOnLoad(true);
    auto* strip = static_cast<AdBanner*>(root->attach(std::unique_ptr<Component>(new AdBanner())));
    strip->kind = adKindName(k);
    strip->unit = u;
    ui_parts::canvas(root, 1400);
    // Laid out in screen pixels: the strip's size is the SDK's, not the game's canvas units.
    ui_parts::set(root->componentByType("Canvas"), "scaleMode", Value("ConstantPixelSize"));
    GameObject* area = world_.createObject("Strip", root);
    GameObject* label = world_.createObject("Label", area);
    ui_parts::fill(label);
    ui_parts::text(label, "Advertisement", 24, {0.2f, 0.2f, 0.2f, 1});
    b.strip = root;
    b.loading = true;
    b.due = world_.time().realTime + config_.latency;
    b.fills = draw();
    banners_.push_back(std::move(b));
    // Works on the stored element: the local b has been moved from.
    placeStrip(banners_.back());
}

const char* bannerPositionName(BannerPosition p) { return kPositionNames[std::clamp(int(p), 0, 8)]; }

// Pixel rectangle of a strip, with y counted from the bottom edge. On a 1080 x 1920 screen dp is
// 1.728, so a banner is round(552.96) = 553 by round(86.4) = 86, and bottom-center lands at x =
// round(527 * 0.5) = 264, y = 0. Top-left has ay = 1 and gives y = 1920 - 86 = 1834.
Rect stripRect(AdKind k, BannerPosition pos, double w, double h) {
    // A screen size of zero or less is treated as one pixel, so the scale stays positive.
    w = std::max(1.0, w);
    h = std::max(1.0, h);
    const double dp = std::min(w, h) / 625; // the 50 dp banner is 8 % of the short side
    const bool mrec = k == AdKind::MediumRectangle;
    const double bw = std::min(w, std::round((mrec ? 300 : 320) * dp));
    const double bh = std::min(h, std::round((mrec ? 250 : 50) * dp));
    const int p = std::clamp(int(pos), 0, 8);
    const double ax = (p % 3) * 0.5, ay = 1.0 - (p / 3) * 0.5; // column, row from the top
    // Whole pixels, so a strip beside a control does not cross it by a fraction.
    return {float(std::round((w - bw) * ax)), float(std::round((h - bh) * ay)), float(bw), float(bh)};
}

// Brings the strip object in line with its Banner record: position, size, colour, label and
// whether it is active. Code that changes pos, background, visible or loaded has to call this
// afterwards, or the screen keeps the old state. Does nothing if the object has been destroyed.
void AdSdk::placeStrip(Banner& b) {
    GameObject* root = b.strip.get();
    if (!root) return;
    auto* strip = root->getComponent<AdBanner>();
    const double w = world_.module<Cameras>().screenWidth(), h = world_.module<Cameras>().screenHeight();
    const Rect r = stripRect(b.kind, b.pos, w, h);
    const double bw = r.width, bh = r.height;
    const int p = int(b.pos);
    const double ax = (p % 3) * 0.5, ay = 1.0 - (p / 3) * 0.5; // column, row from the top
    if (strip) {
        // These copies are what scripts can read and what findAdOverlaps measures with.
        strip->position = kPositionNames[p];
        strip->width = bw;
        strip->height = bh;
        strip->x = r.x;
        strip->y = r.y;
        strip->background = b.background;
    }
    if (GameObject* area = root->findChild("Strip")) {
        // The area is anchored at the chosen corner, edge or centre and moved inward by half its
        // size. At the right edge ax is 1, so a width of 553 gives an offset of -276.5; in the
        // middle the offset is 0.
        ui_parts::rect(area, {float(ax), float(ay), 0}, {float(ax), float(ay), 0},
                       {float((0.5 - ax) * bw), float((0.5 - ay) * bh), 0}, {float(bw), float(bh), 0});
        ui_parts::image(area, b.background);
        if (GameObject* label = area->findChild("Label"))
            ui_parts::set(label->componentByType("Text"), "fontSize", Value(int64_t(std::max(10.0, std::round(std::min(bh * 0.36, bw / 10))))));
    }
    // Both are needed: a strip shown before its load finishes appears when the load does, and a
    // loaded one stays hidden until asked for.
    const bool on = b.visible && b.loaded;
    if (root->activeSelf() != on) root->setActive(on);
}

void AdSdk::setBannerExtraParameter(const std::string& u, const std::string& key, const std::string& value) {
    if (!enabled_) return;
    Banner* b = banner(u);
    if (!b) {
        logWarning("ADS: no banner of unit '" + u.substr(0, 40) + "' to set \"" + key + "\" on");
        return;
    }
    // A key that is already present is overwritten in place, so each key occurs once per strip.
    for (auto& kv : b->extras)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    b->extras.emplace_back(key, value);
}

// An absent strip, an absent key and a value stored as empty text all give the same answer.
std::string AdSdk::bannerExtraParameter(const std::string& u, const std::string& key) const {
    if (const Banner* b = banner(u))
        for (const auto& kv : b->extras)
            if (kv.first == key) return kv.second;
    return "";
}

void AdSdk::setBannerBackgroundColor(const std::string& u, Color c) {
    if (!enabled_) return;
    Banner* b = banner(u);
    if (!b) {
        logWarning("ADS: no banner of unit '" + u.substr(0, 40) + "' to colour");
        return;
    }
    b->background = c;
    placeStrip(*b);
}

// May be called while the strip still loads: the wish is stored and frameBegin's placeStrip acts
// on it after a fill.
void AdSdk::showBanner(const std::string& u) {
    if (!enabled_) return;
    Banner* b = banner(u);
    if (!b) {
        logWarning("ADS: no banner of unit '" + u.substr(0, 40) + "' to show; create it first");
        return;
    }
    b->visible = true;
    placeStrip(*b);
}

// Hiding keeps the strip and its refresh cycle; destroyBanner ends both. An unknown unit is
// ignored without a log line.
void AdSdk::hideBanner(const std::string& u) {
    if (!enabled_) return;
    if (Banner* b = banner(u)) {
        b->visible = false;
        placeStrip(*b);
    }
}

void AdSdk::destroyBanner(const std::string& u) {
    if (!enabled_) return;
    for (auto it = banners_.begin(); it != banners_.end(); ++it)
        if (it->unit == u) {
            if (GameObject* o = it->strip.get()) {
                o->setActive(false);
                world_.destroy(o);
            }
            banners_.erase(it);
            // Leaves at once, as the erased iterator must not be advanced; units are unique in the
            // list, so nothing else could match.
            return;
        }
}

// Tells what was asked for, not what is seen: true even while the strip is still loading.
// bannerOnScreen also requires a load and a living object.
bool AdSdk::bannerVisible(const std::string& u) const {
    const Banner* b = banner(u);
    return b && b->visible;
}

// The place a created strip has or would take, even when hidden or not loaded, computed from the
// current screen size. nullopt when no strip of the kind exists.
std::optional<Rect> AdSdk::bannerRect(AdKind k) const {
    for (const Banner& b : banners_)
        if (b.kind == k)
            return stripRect(k, b.pos, world_.module<Cameras>().screenWidth(), world_.module<Cameras>().screenHeight());
    return std::nullopt;
}

bool AdSdk::bannerOnScreen(AdKind k) const {
    for (const Banner& b : banners_)
        if (b.kind == k && b.visible && b.loaded && b.strip) return true;
    return false;
}

// ---- the frame --------------------------------------------------------------------------

void AdSdk::tickShowing(double now) {
    if (!showing_) return;
    GameObject* o = showing_->object.get();
    // No Reward is queued here, so a rewarded panel removed before its countdown ended pays
    // nothing. Clearing showing_ lets the next show succeed.
    if (!o) {
        logWarning("ADS: the advertisement panel was removed while it showed; it counts as closed");
        AdInfo info = showing_->info;
        AdKind k = showing_->kind;
        showing_.reset();
        queue(Ev::Hidden, k, info);
        return;
    }
    const double left = std::max(0.0, showing_->endsAt - now);
    AdPanel* p = o->getComponent<AdPanel>();
    if (p) p->secondsLeft = left;
    // Subtracting kEps keeps a rounding error from showing an extra second: 3.0000000005 left
    // reads 3, not 4. The text is then rewritten only when the whole number changes.
    int whole = int(std::ceil(left - kEps));
    if (whole != showing_->shownSeconds) {
        showing_->shownSeconds = whole;
        if (GameObject* c = o->findChild("Countdown")) ui_parts::set(c->componentByType("Text"), "text", Value(fmt::plain(int64_t(whole))));
    }
    // The closable flag makes this run once per advertisement, so the reward is queued once
    // although the condition holds in later frames too.
    if (left <= kEps && !showing_->closable) {
        showing_->closable = true;
        if (p) p->closable = true;
        if (showing_->kind == AdKind::Rewarded) {
            showing_->rewarded = true;
            if (p) p->rewarded = true;
            queue(Ev::Reward, showing_->kind, showing_->info);
        }
        if (GameObject* c = o->findChild("Close")) c->setActive(true);
        if (GameObject* k = o->findChild("Skip")) k->setActive(false);
    }
}

// The frame's work in fixed order: start-up, full-screen loads, strips, the advertisement on
// screen, then delivery. The loops only queue events, so no handler can change slots_ or banners_
// while they are being walked.
void AdSdk::frameBegin() {
    if (!enabled_) return;
    const double now = world_.time().realTime;
    // kEps absorbs rounding in the summed time: ten frames of 0.1 s add up to 0.9999999999999999,
    // which still reaches a due time of 1.
    if (initDue_ && now + kEps >= *initDue_) {
        initDue_.reset();
        queue(Ev::Initialized, AdKind::AppOpen, infoOf(AdKind::AppOpen));
    }
    // The first three kinds are the full-screen ones; strips keep their timers in banners_.
    for (int k = 0; k < 3; ++k) {
        Slot& s = slots_[size_t(k)];
        if (s.state != Slot::State::Loading || now + kEps < s.due) continue;
        // After no fill the slot is Idle again, so the game can load once more; nothing retries by
        // itself here.
        s.state = s.fills ? Slot::State::Ready : Slot::State::Idle;
        if (s.fills) queue(Ev::Loaded, AdKind(k));
        else queue(Ev::LoadFailed, AdKind(k), {}, {AdErrorCode::NoFill, "", ""});
    }
    for (Banner& b : banners_) {
        if (b.loading && now + kEps >= b.due) {
            b.loading = false;
            // The refresh period counts from the end of a load. With latency 1 and refresh 30, a
            // strip requested at 0 loads at 1, asks again at 31 and is answered at 32. A failed
            // refresh leaves loaded as it was, so an earlier strip remains.
            b.refreshDue = now + config_.bannerRefresh;
            if (b.fills) {
                b.loaded = true;
                placeStrip(b);
                AdInfo info = infoOf(b.kind);
                info.revenue = config_.revenue;
                queue(Ev::Loaded, b.kind, info);
            } else {
                queue(Ev::LoadFailed, b.kind, {}, {AdErrorCode::NoFill, "", ""});
            }
        } else if (!b.loading && config_.bannerRefresh > 0 && now + kEps >= b.refreshDue) {
            // A refresh (or, after no fill, a retry); the old strip stays up meanwhile.
            b.loading = true;
            b.due = now + config_.latency;
            b.fills = draw();
        }
    }
    // Runs before delivery, so a reward or Hidden event queued by it goes out in this same frame.
    tickShowing(now);
    if (pending_.empty()) return;
    delivering_.clear();
    // Handlers may call load or show, which append to pending_; walking a separate list keeps that
    // from invalidating the loop, and a handler that always queues more cannot hold up the frame.
    delivering_.swap(pending_); // what handlers queue now waits for the next frame
    for (const Pending& p : delivering_) deliver(p);
    delivering_.clear();
}

// Writes one event to the journal and the log, then runs its handlers. Words look like
// "rewarded:loaded"; start-up belongs to no kind and gets "sdk:initialized".
void AdSdk::deliver(const Pending& p) {
    // Indexed by the number of the event, so the order has to follow the Ev enum.
    static const char* const names[] = {"initialized", "loaded", "load-failed", "displayed", "clicked",
                                        "revenue-paid", "hidden", "display-failed", "reward"};
    std::string word = p.ev == Ev::Initialized ? std::string("sdk:initialized")
                                               : std::string(adKindName(p.kind)) + ":" + names[int(p.ev)];
    journal_.push_back(word);
    if (journal_.size() > kJournalLength) journal_.pop_front();
    if (p.ev == Ev::LoadFailed || p.ev == Ev::DisplayFailed) logInfo("ADS: " + word + " (" + p.error.message + ")");
    else logInfo("ADS: " + word);

    AdEvents& e = events_[size_t(p.kind)];
    switch (p.ev) {
    case Ev::Initialized:
        // Set before the handlers run, so a start-up handler can already call load or
        // createBanner.
        initialized_ = true;
        initialized.emit(world_, "ad SDK start-up handler", SdkConfiguration{config_.consent});
        break;
    case Ev::Loaded: e.loaded.emit(world_, "ad loaded handler", p.info); break;
    case Ev::LoadFailed: e.loadFailed.emit(world_, "ad load-failed handler", p.error); break;
    case Ev::Displayed: e.displayed.emit(world_, "ad displayed handler", p.info); break;
    case Ev::Clicked: e.clicked.emit(world_, "ad clicked handler", p.info); break;
    case Ev::RevenuePaid: e.revenuePaid.emit(world_, "ad revenue handler", p.info); break;
    case Ev::Hidden: e.hidden.emit(world_, "ad hidden handler", p.info); break;
    case Ev::DisplayFailed: e.displayFailed.emit(world_, "ad display-failed handler", p.error, p.info); break;
    case Ev::Reward: e.receivedReward.emit(world_, "ad reward handler", config_.reward, p.info); break;
    }
}

// Oldest first, separated by single spaces.
std::string AdSdk::journal() const {
    std::string out;
    for (const std::string& w : journal_) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// ---- components -------------------------------------------------------------------------

void AdPanel::Close() {
    // A panel that outlived its advertisement must not close the one that came after it, hence the
    // comparison; Skip and Click do the same without a log line.
    if (sdk_->panel() != this) {
        logWarning("ADS: this advertisement panel is no longer on screen");
        return;
    }
    sdk_->close();
}

void AdPanel::Skip() {
    if (sdk_->panel() == this) sdk_->skip();
}

void AdPanel::Click() {
    if (sdk_->panel() == this) sdk_->click();
}

// These names are the outside interface: the buttons built in show refer to "AdPanel.Close" and
// "AdPanel.Skip".
void AdPanel::bind(Registry& r) {
    r.type<AdPanel>("AdPanel")
        .field("kind", &AdPanel::kind)
        .field("unit", &AdPanel::unit)
        .field("secondsLeft", &AdPanel::secondsLeft)
        .field("closable", &AdPanel::closable)
        .field("rewarded", &AdPanel::rewarded)
        .op("Close", &AdPanel::Close)
        .op("Skip", &AdPanel::Skip)
        .op("Click", &AdPanel::Click);
}

void AdBanner::bind(Registry& r) {
    r.type<AdBanner>("AdBanner")
        .field("kind", &AdBanner::kind)
        .field("unit", &AdBanner::unit)
        .field("position", &AdBanner::position)
        .field("x", &AdBanner::x)
        .field("y", &AdBanner::y)
        .field("width", &AdBanner::width)
        .field("height", &AdBanner::height)
        .field("background", &AdBanner::background);
}

// ---- console words ----------------------------------------------------------------------

namespace {
AdSdk& sdk(Engine& e) { return e.module<AdSdk>(); }
// Asks with the configured unit, so the answer depends only on the load state.
bool readyOf(Engine& e, AdKind k) { return sdk(e).isReady(k, sdk(e).unit(k)); }
// Each word reads the SDK of the given engine when evaluated and stores no value.
// registerAdSdkTypes hands out the addresses of these objects, so they must live as long as the
// registry uses them.
detail::WorldWord<bool> w_enabled{"AdSdk.enabled", [](Engine& e) { return sdk(e).enabled(); }};
detail::WorldWord<bool> w_init{"AdSdk.initialized", [](Engine& e) { return sdk(e).isInitialized(); }};
detail::WorldWord<std::string> w_consent{"AdSdk.consent",
                                         [](Engine& e) { return std::string(consentName(sdk(e).config().consent)); }};
// Empty text when nothing is on screen.
detail::WorldWord<std::string> w_showing{"AdSdk.showing", [](Engine& e) {
                                             auto k = sdk(e).showing();
                                             return k ? std::string(adKindName(*k)) : std::string();
                                         }};
detail::WorldWord<bool> w_appOpen{"AdSdk.appOpenReady", [](Engine& e) { return readyOf(e, AdKind::AppOpen); }};
detail::WorldWord<bool> w_inter{"AdSdk.interstitialReady", [](Engine& e) { return readyOf(e, AdKind::Interstitial); }};
detail::WorldWord<bool> w_rewarded{"AdSdk.rewardedReady", [](Engine& e) { return readyOf(e, AdKind::Rewarded); }};
detail::WorldWord<bool> w_banner{"AdSdk.bannerShown", [](Engine& e) { return sdk(e).bannerOnScreen(AdKind::Banner); }};
detail::WorldWord<bool> w_mrec{"AdSdk.mrecShown",
                               [](Engine& e) { return sdk(e).bannerOnScreen(AdKind::MediumRectangle); }};
detail::WorldWord<double> w_fill{"AdSdk.fill", [](Engine& e) { return sdk(e).fill(); }};
detail::WorldWord<double> w_latency{"AdSdk.latency", [](Engine& e) { return sdk(e).latency(); }};
detail::WorldWord<bool> w_failDisplay{"AdSdk.failDisplay", [](Engine& e) { return sdk(e).failDisplay(); }};
detail::WorldWord<std::string> w_events{"AdSdk.events", [](Engine& e) { return sdk(e).journal(); }};
} // namespace

// The field names repeat the part after "AdSdk." in the words above; keep both the same when
// adding or renaming one.
void registerAdSdkTypes(Registry& r) {
    AdPanel::bind(r);
    AdBanner::bind(r);
    r.type<WorldWords<2>>("AdSdk")
        .staticField("enabled", &w_enabled)
        .staticField("initialized", &w_init)
        .staticField("consent", &w_consent)
        .staticField("showing", &w_showing)
        .staticField("appOpenReady", &w_appOpen)
        .staticField("interstitialReady", &w_inter)
        .staticField("rewardedReady", &w_rewarded)
        .staticField("bannerShown", &w_banner)
        .staticField("mrecShown", &w_mrec)
        .staticField("fill", &w_fill)
        .staticField("latency", &w_latency)
        .staticField("failDisplay", &w_failDisplay)
        .staticField("events", &w_events);
}

} // namespace ws
