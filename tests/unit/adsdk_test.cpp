// The ad SDK stand-in: its configuration checks, start-up, load latency and fill, the
// event order of shows, failures, banners, and what happens to handlers of the gone.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/console.h"
#include "app/game.h"
#include "platform/adsdk.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

// 80 letters and 6 more characters make 86, the one length the parser takes. The tail puts "-" and
// "_" beside capitals and digits, so a good key also proves that those two are allowed.
const std::string kKey = std::string(80, 'k') + "-_AZ09";
// Indexed by AdKind, so the order here must follow the enum. Each unit's first digit is its index,
// which tells the units apart in a failure message: 2 is rewarded, 3 is banner.
const std::array<std::string, kAdKindCount> kUnits = {"0123456789abcdef", "1123456789abcdef", "2123456789abcdef",
                                                      "3123456789abcdef", "4123456789abcdef"};

AdConfig goodConfig() {
    AdConfig c;
    c.sdkKey = kKey;
    c.units = kUnits;
    c.source = "test config";
    return c;
}

// The cases below edit this text by searching for exact pieces of it. It has to keep ending in
// "}}" with no such pair earlier, because that is where they insert a "standIn" object.
std::string goodJson() {
    return R"({"sdkKey": ")" + kKey + R"(", "units": {"appOpen": "0123456789abcdef", "interstitial": "1123456789abcdef",
        "rewarded": "2123456789abcdef", "banner": "3123456789abcdef", "mediumRectangle": "4123456789abcdef"}})";
}

/// Writes every event of a kind into `got`, as the journal names them.
struct Recorder {
    std::vector<std::string> got;
    std::vector<AdErrorCode> errors;
    void attach(AdSdk& s, AdKind k, const Component* owner = nullptr) {
        AdEvents& e = s.events(k);
        e.loaded.subscribe([this](const AdInfo&) { got.push_back("loaded"); }, owner);
        e.loadFailed.subscribe([this](const AdError& x) { got.push_back("load-failed"); errors.push_back(x.code); }, owner);
        e.displayed.subscribe([this](const AdInfo&) { got.push_back("displayed"); }, owner);
        e.clicked.subscribe([this](const AdInfo&) { got.push_back("clicked"); }, owner);
        // An impression paid with nothing is written under another name, so a test that expects
        // "revenue-paid" also checks that the amount is above zero.
        e.revenuePaid.subscribe([this](const AdInfo& i) { got.push_back(i.revenue > 0 ? "revenue-paid" : "revenue-0"); }, owner);
        e.hidden.subscribe([this](const AdInfo&) { got.push_back("hidden"); }, owner);
        e.displayFailed.subscribe([this](const AdError& x, const AdInfo&) { got.push_back("display-failed"); errors.push_back(x.code); },
                                  owner);
        e.receivedReward.subscribe([this](const AdReward& r, const AdInfo&) { got.push_back("reward " + r.label); }, owner);
    }
};

class AdSdkTest : public ::testing::Test {
protected:
    // Types are registered before the world is built. The mark comes last, so logged() finds only
    // messages written after the world was made.
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        world = makeWorld();
        mark = logNextSeq();
    }
    void TearDown() override {
        // The world goes while the log is still quiet, so anything it writes on its way out stays
        // silent too.
        world.reset();
        setLogQuiet(false);
    }
    // With no data folder given, only the test assets are there to supply an ad configuration.
    static std::unique_ptr<Engine> makeWorld(std::filesystem::path dataDir = {}) {
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        c.dataDir = dataDir;
        return std::make_unique<Engine>(c);
    }
    // Fetched anew on each call, because tests replace the world. A reference kept from before a
    // world.reset() must not be used after it.
    AdSdk& ads() { return world->module<AdSdk>(); }
    /// A configured, started SDK.
    AdSdk& started(AdConfig c = goodConfig()) {
        // The checks here are EXPECT because gtest's ASSERT macros return without a value and so
        // do not fit a function that returns a reference.
        EXPECT_TRUE(ads().configure(c));
        ads().setSdkKey(kKey);
        ads().initialize();
        // Start-up completes in a later frame, so frames are run until it does. The limit of 600
        // turns a start that never comes into a failed check instead of an endless loop.
        for (int i = 0; i < 600 && !ads().isInitialized(); ++i) world->runFrame();
        EXPECT_TRUE(ads().isInitialized());
        // Start-up entries are dropped, so that a test comparing the whole journal sees only its
        // own events.
        ads().clearJournal();
        return ads();
    }
    void waitReal(double s) {
        // Counts real time, which goes on while timeScale is 0. The small tolerance keeps rounding
        // in the summed frame times from costing one frame more.
        double end = world->time().realTime + s;
        while (world->time().realTime < end - 1e-9) world->runFrame();
    }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

struct BadConfig {
    const char* what;
    std::string json;
    const char* message;
};

// Swaps the first occurrence in a fresh copy of the good text. The piece looked for must be
// present: otherwise find gives npos and replace throws std::out_of_range.
std::string with(const std::string& from, const std::string& to) {
    std::string j = goodJson();
    j.replace(j.find(from), from.size(), to);
    return j;
}

TEST_F(AdSdkTest, ConfigurationFormatsAreCheckedAndTheKeyIsNeverEchoed) {
    AdConfig c;
    EXPECT_TRUE(parseAdConfig(goodJson(), "ads.json", c));
    EXPECT_EQ(c.sdkKey, kKey);
    EXPECT_EQ(c.units[size_t(AdKind::Rewarded)], "2123456789abcdef");
    // Keys the parser does not know do not make the file unusable: it still returns true, and
    // "extra" is reported as skipped.
    EXPECT_TRUE(parseAdConfig(with("{\"sdkKey\"", "{\"_note\": \"for people\", \"extra\": 1, \"sdkKey\""), "ads.json", c));
    EXPECT_TRUE(logged("unknown key \"extra\" skipped"));

    // Three near misses around the good 86 characters: one fewer, one more, and the right length
    // with a "+" at index 10. The message counts from one, so it names character 11.
    const std::string key85 = kKey.substr(1), key87 = kKey + "x", keyPlus = kKey.substr(0, 10) + "+" + kKey.substr(11);
    const BadConfig cases[] = {
        {"not JSON", "{\"sdkKey\": ", "not readable as JSON"},
        {"not an object", "[1, 2]", "the file must hold one object"},
        {"no key", R"({"units": {}})", "\"sdkKey\" is missing"},
        {"short key", with(kKey, key85), "it has 85 characters"},
        {"long key", with(kKey, key87), "it has 87 characters"},
        {"key with +", with(kKey, keyPlus), "character 11 is not one"},
        {"uppercase unit", with("2123456789abcdef", "2123456789ABCDEF"), "\"units.rewarded\" must be 16 lowercase hexadecimal digits, got '2123456789ABCDEF'"},
        {"short unit", with("3123456789abcdef", "3123456789abcde"), "\"units.banner\" must be 16"},
        {"unit with g", with("0123456789abcdef", "0123456789abcdeg"), "\"units.appOpen\" must be 16"},
        {"missing unit", with("\"mediumRectangle\": \"4123456789abcdef\"", "\"mrec\": \"4123456789abcdef\""),
         "\"units.mediumRectangle\" is missing"},
        {"unit not text", with("\"1123456789abcdef\"", "1123456789"), "\"units.interstitial\" is missing or not text"},
        {"negative latency", with("}}", "}, \"standIn\": {\"latency\": -1}}"), "\"standIn.latency\" must be 0 to 3600"},
        {"fill above 1", with("}}", "}, \"standIn\": {\"fill\": 1.5}}"), "\"standIn.fill\""},
        {"unknown consent", with("}}", "}, \"standIn\": {\"consent\": \"maybe\"}}"), "\"standIn.consent\" must be"},
        {"countdown text", with("}}", "}, \"standIn\": {\"countdown\": {\"rewarded\": \"long\"}}}"),
         "\"standIn.countdown.rewarded\" must be a number"},
    };
    for (const BadConfig& b : cases) {
        uint64_t m = logNextSeq();
        AdConfig out;
        // A marker value: a refused file must leave the caller's configuration as it was, not half
        // filled.
        out.sdkKey = "untouched";
        EXPECT_FALSE(parseAdConfig(b.json, "cfg/ads.json", out)) << b.what;
        EXPECT_EQ(out.sdkKey, "untouched") << b.what;
        EXPECT_TRUE(logContainsSince(m, b.message)) << b.what;
        EXPECT_TRUE(logContainsSince(m, "ADS: cfg/ads.json: ")) << b.what << ": the file is named";
        EXPECT_TRUE(logContainsSince(m, "advertisements are off")) << b.what;
        // Forty letters are searched for, not the whole key, so that altered keys are caught as
        // well. The one with "+" still has a run of 69 letters after it, and the short and long
        // ones keep 79 and 80.
        EXPECT_FALSE(logContainsSince(m, kKey.substr(0, 40))) << b.what << ": the key is not written out";
    }
}

TEST_F(AdSdkTest, ABadConfigurationLeavesAdsOffAndEveryCallHarmless) {
    // The test assets hold no ads.json: off, with one error that says where it looked.
    EXPECT_FALSE(ads().enabled());
    EXPECT_TRUE(logged("ADS: no ad configuration at"));

    TempDir data;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the next world reads it.
    std::ofstream(data.path() / "ads.json") << with("2123456789abcdef", "nope");
    // Reset first: a plain assignment would build the new engine while the old one was still
    // alive.
    world.reset();
    world = makeWorld(data.path());
    EXPECT_FALSE(ads().enabled());
    EXPECT_TRUE(logged("\"units.rewarded\" must be 16 lowercase hexadecimal digits"));

    Recorder r;
    r.attach(ads(), AdKind::Rewarded);
    int started = 0;
    ads().initialized.subscribe([&](const SdkConfiguration&) { ++started; });
    ads().setSdkKey(kKey);
    ads().initialize();
    ads().load(AdKind::Rewarded, "nope");
    ads().show(AdKind::Rewarded, "nope");
    ads().createBanner(AdKind::Banner, "3123456789abcdef", BannerPosition::TopLeft);
    ads().showBanner("3123456789abcdef");
    ads().showConsentDialog();
    // Five seconds is well past the default load latency, so an event that was wrongly queued by
    // one of these calls would have arrived by now.
    waitReal(5);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(r.got.empty());
    EXPECT_FALSE(ads().isReady(AdKind::Rewarded, "nope"));
    EXPECT_FALSE(world->findAny("AdBanner"));
    EXPECT_FALSE(world->findAny("AdPanel"));
    EXPECT_TRUE(logged("ADS: not started: the ad configuration is unusable"));

    // The data folder's file wins over the game's.
    std::ofstream(data.path() / "ads.json") << goodJson();
    world.reset();
    world = makeWorld(data.path());
    EXPECT_TRUE(ads().enabled());
    world.reset(); // before its data folder goes
}

TEST_F(AdSdkTest, StartsOnceWithTheConfiguredKeyAndCarriesTheConsentState) {
    AdConfig c = goodConfig();
    c.consent = ConsentState::Applies;
    // Half a second, so the waits below can look on both sides of it: nothing after 0.45 seconds,
    // the event after 0.55.
    c.initDelay = 0.5;
    ASSERT_TRUE(ads().configure(c));
    std::vector<ConsentState> got;
    ads().initialized.subscribe([&](const SdkConfiguration& s) { got.push_back(s.consentDialogState); });

    ads().initialize(); // no key
    EXPECT_TRUE(logged("ADS: initialise without an SDK key"));
    // Same length as the configured key and different only in the last character, so a check of
    // the length or of the beginning would not be enough to refuse it.
    ads().setSdkKey(kKey.substr(0, 85) + "z");
    ads().initialize();
    EXPECT_TRUE(logged("ADS: the SDK key given is not the configured one"));
    // Twice the start-up delay: neither refused call may have set a start going.
    waitReal(1);
    EXPECT_TRUE(got.empty());

    ads().setSdkKey(kKey);
    ads().setUserId("USER_ID");
    ads().initialize();
    EXPECT_TRUE(got.empty()) << "events come at the start of a frame, never inside the call";
    waitReal(0.45);
    EXPECT_TRUE(got.empty());
    waitReal(0.1);
    EXPECT_EQ(got, std::vector<ConsentState>{ConsentState::Applies});
    ads().initialize();
    waitReal(1);
    EXPECT_EQ(got.size(), 1u) << "the start-up event comes once";

    ads().showConsentDialog();
    world->runFrame();
    ASSERT_TRUE(world->find("Dialog"));
    // The dialog is answered through its operation, as a player's choice would be. Answer 0 counts
    // as consent; the result is an optional, so "not asked yet" stays distinct from "refused".
    world->callOperation(world->find("Dialog")->componentByType("DialogPanel"), "Answer", Value(int64_t(0)));
    EXPECT_EQ(ads().consentGiven(), std::optional<bool>(true));
}

TEST_F(AdSdkTest, LoadsTakeTheirLatencyInRealTimeAndFillAsSet) {
    AdConfig c = goodConfig();
    c.latency = 2;
    AdSdk& s = started(c);
    Recorder r;
    r.attach(s, AdKind::Rewarded);
    world->time().timeScale = 0; // a paused game does not hold loads up
    s.load(AdKind::Rewarded, kUnits[2]);
    s.load(AdKind::Rewarded, kUnits[2]); // already loading: one load
    // The latency is 2 seconds: 1.95 is just short of it and the 0.1 below goes just past, which
    // brackets the moment of loading. The single "loaded" also shows that the second call did not
    // queue another load.
    waitReal(1.95);
    EXPECT_FALSE(s.isReady(AdKind::Rewarded, kUnits[2]));
    EXPECT_TRUE(r.got.empty());
    waitReal(0.1);
    EXPECT_TRUE(s.isReady(AdKind::Rewarded, kUnits[2]));
    EXPECT_EQ(r.got, std::vector<std::string>{"loaded"});

    s.setFill(0);
    s.load(AdKind::Interstitial, kUnits[1]);
    // Attaching after the call loses nothing, because the outcome is delivered in a later frame
    // and not inside load().
    Recorder i;
    i.attach(s, AdKind::Interstitial);
    waitReal(2.05);
    EXPECT_EQ(i.got, std::vector<std::string>{"load-failed"});
    EXPECT_EQ(i.errors, std::vector<AdErrorCode>{AdErrorCode::NoFill});
    EXPECT_FALSE(s.isReady(AdKind::Interstitial, kUnits[1]));
    s.setFill(1);
    s.load(AdKind::Interstitial, kUnits[1]); // a retry after a failure works
    waitReal(2.05);
    EXPECT_TRUE(s.isReady(AdKind::Interstitial, kUnits[1]));

    // Values out of range are refused, not clamped: the latency stays at 2 and the fill at the 1
    // set above.
    s.setLatency(-1);
    s.setFill(7);
    EXPECT_EQ(s.latency(), 2);
    EXPECT_EQ(s.fill(), 1);
    EXPECT_TRUE(logged("ADS: latency must be 0 to 3600 seconds"));
}

TEST_F(AdSdkTest, PartialFillIsRepeatableAndLeavesTheGamesRandomDrawsAlone) {
    // Plays 24 loads at half fill and writes one letter for each, F for filled and - for not. With
    // no latency, each load is settled by the one frame that follows it.
    auto outcomes = [&] {
        AdConfig c = goodConfig();
        c.latency = 0;
        c.fill = 0.5;
        AdSdk& s = started(c);
        std::string seq;
        for (int n = 0; n < 24; ++n) {
            s.load(AdKind::Interstitial, kUnits[1]);
            world->runFrame();
            bool ok = s.isReady(AdKind::Interstitial, kUnits[1]);
            seq += ok ? 'F' : '-';
            // A filled advertisement stays ready until it is shown. Using it up here, and running
            // a frame for its events, lets the next round make a real load instead of finding the
            // old one.
            if (ok) s.show(AdKind::Interstitial, kUnits[1]), s.finish(), world->runFrame();
        }
        return seq;
    };
    std::string a = outcomes();
    // Drawn after 24 loads in this world, and compared below with the first draw of a world that
    // has loaded nothing. If fill took its numbers from the game's source, the two would differ.
    float drawA = world->random().value();
    world.reset();
    world = makeWorld();
    std::string b = outcomes();
    EXPECT_EQ(a, b);
    // Both outcomes must occur, or two runs that filled every time, or never, would count as
    // repeatable.
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
    world.reset();
    world = makeWorld();
    EXPECT_EQ(world->random().value(), drawA) << "ad fill draws from its own source";
}

TEST_F(AdSdkTest, RewardedShowRunsItsCountdownThenRewardsThenHides) {
    AdSdk& s = started();
    Recorder r;
    r.attach(s, AdKind::Rewarded);
    s.load(AdKind::Rewarded, kUnits[2]);
    // Just over the default latency of one second, so the load has arrived.
    waitReal(1.05);
    s.show(AdKind::Rewarded, kUnits[2]);
    EXPECT_FALSE(s.isReady(AdKind::Rewarded, kUnits[2])) << "a shown video is used up";
    GameObject* panel = world->find("AdPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(s.panel());
    EXPECT_EQ(s.panel()->kind, "rewarded");
    EXPECT_FALSE(panel->findChild("Close")->activeSelf()) << "no close control during the countdown";

    // The scene changes in the middle of the show, and the same object has to be found afterwards,
    // not a new one of the same name.
    world->scenes().load("Empty");
    world->runFrame();
    EXPECT_EQ(world->find("AdPanel"), panel) << "kept across scene loads while it shows";
    EXPECT_EQ(r.got, (std::vector<std::string>{"loaded", "displayed", "revenue-paid"}));

    world->time().timeScale = 0; // the countdown runs in real time
    // Both ways of closing are tried during the countdown, the SDK call and the control's own
    // operation. Neither may end the show: the panel is still there to be read after the wait.
    EXPECT_FALSE(s.close());
    world->callOperation(s.panel(), "Close", Value());
    waitReal(7);
    // A rewarded video counts down from 15, so 8 seconds are left. The tolerance allows for time
    // moving in whole frames.
    EXPECT_NEAR(s.panel()->secondsLeft, 15 - 7, 0.05);
    EXPECT_FALSE(s.panel()->closable);
    // 7 and 8.05 make 15.05 seconds, just past the end. The reward is given when the countdown
    // ends, before the viewer closes anything.
    waitReal(8.05);
    EXPECT_TRUE(s.panel()->closable);
    EXPECT_TRUE(s.panel()->rewarded);
    EXPECT_TRUE(panel->findChild("Close")->activeSelf());
    EXPECT_EQ(r.got.back(), "reward Reward");

    world->callOperation(s.panel(), "Close", Value()); // the close control's operation
    // showing() changes at once, while the panel's removal and the hidden event are seen only
    // after the next frame.
    EXPECT_FALSE(s.showing());
    world->runFrame();
    EXPECT_FALSE(world->findAny("AdPanel"));
    EXPECT_EQ(r.got, (std::vector<std::string>{"loaded", "displayed", "revenue-paid", "reward Reward", "hidden"}));
    // The journal puts the kind in front of each event and leaves out the reward's label, unlike
    // the recorder.
    EXPECT_EQ(s.journal(), "rewarded:loaded rewarded:displayed rewarded:revenue-paid rewarded:reward rewarded:hidden");
}

TEST_F(AdSdkTest, TheCloseControlIsAUiButtonOnceTheCountdownEnds) {
    ASSERT_TRUE(Registry::get().find("Button")) << "the UI's Button is not registered";
    AdSdk& s = started();
    s.load(AdKind::Interstitial, kUnits[1]);
    waitReal(1.05);
    s.show(AdKind::Interstitial, kUnits[1]);
    world->runFrame();
    GameObject* close = world->find("AdPanel")->findChild("Close");
    // Button and Text are found by registered name and read through their type information, so
    // this test needs no UI header.
    Component* button = close->componentByType("Button");
    ASSERT_TRUE(button);
    // The text field is read by reflection. An interstitial starts at 5 seconds, where a rewarded
    // video starts at 15.
    EXPECT_EQ(world->find("AdPanel/Countdown")->componentByType("Text")->typeInfo()->field("text")->get(
                  world->find("AdPanel/Countdown")->componentByType("Text")).asString(), "5");
    waitReal(5);
    ASSERT_TRUE(close->activeInHierarchy());
    // Pressing the button must reach the panel's close by itself, as nothing here calls the SDK
    // directly.
    EXPECT_TRUE(world->callOperation(button, "Press", Value()));
    EXPECT_FALSE(s.showing());
    world->runFrame();
    EXPECT_EQ(s.journal(), "interstitial:loaded interstitial:displayed interstitial:revenue-paid interstitial:hidden");
}

TEST_F(AdSdkTest, AViewerFinishingEarlyStillGetsTheRewardFirst) {
    // The three lists differ only in the reward, which belongs to the rewarded kind alone and must
    // come before "hidden".
    const struct {
        AdKind kind;
        std::vector<std::string> events;
    } cases[] = {
        {AdKind::Rewarded, {"loaded", "displayed", "revenue-paid", "clicked", "reward Reward", "hidden"}},
        {AdKind::Interstitial, {"loaded", "displayed", "revenue-paid", "clicked", "hidden"}},
        {AdKind::AppOpen, {"loaded", "displayed", "revenue-paid", "clicked", "hidden"}},
    };
    AdSdk& s = started();
    for (const auto& c : cases) {
        Recorder r;
        r.attach(s, c.kind);
        const std::string& u = kUnits[size_t(c.kind)];
        s.load(c.kind, u);
        waitReal(1.05);
        s.show(c.kind, u);
        world->runFrame();
        EXPECT_TRUE(s.click());
        // One second of a 15-second countdown: finish() ends the show early, and the rewarded case
        // still gets its reward.
        waitReal(1);
        EXPECT_TRUE(s.finish());
        EXPECT_FALSE(s.finish()) << "nothing left on screen";
        // Reward and hidden events are delivered in this frame, so the lists can be compared only
        // after it.
        world->runFrame();
        EXPECT_EQ(r.got, c.events) << adKindName(c.kind);
        world->runFrame();
    }
}

TEST_F(AdSdkTest, ShowsThatCannotHappenSayWhy) {
    AdSdk& s = started();
    Recorder r;
    r.attach(s, AdKind::Interstitial);
    const std::string& u = kUnits[1];

    // This refusal and the next are both queued before a frame runs, and the list of codes at the
    // end expects them in the order of the calls.
    s.show(AdKind::Interstitial, u); // nothing loaded
    s.load(AdKind::Interstitial, "ffffffffffffffff"); // not the configured unit
    world->runFrame();
    EXPECT_TRUE(logged("ADS: load of interstitial with unit 'ffffffffffffffff', which is not the configured one"));

    // Affects showing only: the load below still succeeds, so the failure recorded is one of
    // display.
    s.setFailDisplay(true);
    s.load(AdKind::Interstitial, u);
    waitReal(1.05);
    s.show(AdKind::Interstitial, u);
    world->runFrame();
    EXPECT_FALSE(world->findAny("AdPanel"));
    EXPECT_FALSE(s.isReady(AdKind::Interstitial, u)) << "a failed show uses the advertisement up";

    s.setFailDisplay(false);
    s.load(AdKind::Interstitial, u);
    s.load(AdKind::Rewarded, kUnits[2]);
    waitReal(1.05);
    // The recorder listens to interstitials alone, so nothing of this rewarded show enters its
    // list; only the refusal of the next call does.
    s.show(AdKind::Rewarded, kUnits[2]);
    s.show(AdKind::Interstitial, u); // one full-screen advertisement at a time
    world->runFrame();
    EXPECT_TRUE(s.isReady(AdKind::Interstitial, u)) << "refused because of the other, so still there";
    // One code for each refusal above, in order: nothing loaded, a foreign unit, a display made to
    // fail, and a show while another was up.
    EXPECT_EQ(r.errors, (std::vector<AdErrorCode>{AdErrorCode::NotReady, AdErrorCode::WrongUnit, AdErrorCode::DisplayFailed,
                                                  AdErrorCode::AnotherShowing}));

    // Before the SDK starts nothing loads.
    AdSdk& fresh = ads();
    // This is the same module as s. Configuring it again takes it back to not started, so a load
    // is refused until initialize() has run once more.
    fresh.configure(goodConfig());
    Recorder f;
    f.attach(fresh, AdKind::Rewarded);
    fresh.load(AdKind::Rewarded, kUnits[2]);
    world->runFrame();
    EXPECT_EQ(f.errors, std::vector<AdErrorCode>{AdErrorCode::NotInitialized});
}

/// Subscribes in its creation and reloads whenever an interstitial goes, as an ad manager does.
class Manager : public Behaviour {
public:
    int loaded = 0, hidden = 0;
    void awake() override {
        AdSdk* s = &gameObject()->world()->module<AdSdk>();
        // Passing this as the owner ties the handler to the component's life. The lambda holds a
        // bare pointer, which would dangle if the handler outlived its object.
        s->events(AdKind::Interstitial).loaded.subscribe([this](const AdInfo&) { ++loaded; }, this);
        // The SDK pointer is captured by value because s is a local of awake(). Loading from
        // inside a handler is allowed, and the event names the unit to load again.
        s->events(AdKind::Interstitial).hidden.subscribe([this, s](const AdInfo& i) {
            ++hidden;
            s->load(AdKind::Interstitial, i.unit);
        }, this);
    }
};

TEST_F(AdSdkTest, HandlersOfTheGoneAreDroppedAndAThrowingOneStopsOnlyItself) {
    AdSdk& s = started();
    auto* keeper = world->createObject("Keeper")->addComponent<Manager>();
    auto* gone = world->createObject("Gone")->addComponent<Manager>();
    int after = 0;
    // Subscribed between the managers and the counter, so the counter reaches 1 only if delivery
    // goes on past the exception, which ends up in the log.
    s.events(AdKind::Interstitial).loaded.subscribe([](const AdInfo&) { throw MissingReference("panel is gone"); });
    s.events(AdKind::Interstitial).loaded.subscribe([&](const AdInfo&) { ++after; });
    // Destroyed after subscribing and before any event is sent, so its handlers exist and have to
    // be skipped.
    world->destroyImmediate(gone->gameObject());

    s.load(AdKind::Interstitial, kUnits[1]);
    waitReal(1.05);
    EXPECT_EQ(keeper->loaded, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(logged("panel is gone"));
    s.show(AdKind::Interstitial, kUnits[1]);
    world->runFrame();
    s.finish();
    world->runFrame(); // hidden: the keeper loads the next one
    // The keeper's reload began in the frame that delivered the hidden event, so its latency runs
    // from there and the second "loaded" falls within this wait.
    waitReal(1.05);
    EXPECT_EQ(keeper->hidden, 1);
    EXPECT_EQ(keeper->loaded, 2);
    EXPECT_TRUE(s.isReady(AdKind::Interstitial, kUnits[1]));
}

TEST_F(AdSdkTest, BannersAreStripsAtTheirPlacesAndRefreshEvenWhenHidden) {
    AdSdk& s = started();
    Recorder r;
    r.attach(s, AdKind::Banner);
    const std::string& b = kUnits[3];
    s.createBanner(AdKind::Banner, b, BannerPosition::TopLeft);
    s.setBannerExtraParameter(b, "adaptive_banner", "false");
    s.setBannerBackgroundColor(b, {1, 1, 1, 1});
    // Asked for before the banner has loaded: the wish is remembered, and the strip turns active
    // by itself when the load arrives.
    s.showBanner(b);
    GameObject* strip = world->findAny("AdBanner");
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->activeSelf()) << "nothing on screen before it loads";
    EXPECT_FALSE(s.bannerOnScreen(AdKind::Banner));
    waitReal(1.05);
    EXPECT_TRUE(s.bannerOnScreen(AdKind::Banner));
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_TRUE(s.isReady(AdKind::Banner, b));
    EXPECT_EQ(s.bannerExtraParameter(b, "adaptive_banner"), "false");
    auto* a = strip->getComponent<AdBanner>();
    EXPECT_EQ(a->position, "top-left");
    // 8 % of the 720 short side is 57.6 pixels for 50 dp, or 1.152 pixels a dp. So 320 dp come to
    // 368.64, rounded to 369, and the height to 58.
    EXPECT_DOUBLE_EQ(a->width, 369);
    EXPECT_DOUBLE_EQ(a->height, 58);
    EXPECT_DOUBLE_EQ(a->x, 0);
    EXPECT_DOUBLE_EQ(a->y, 662) << "origin bottom-left: the top strip sits at 720 - 58";

    s.hideBanner(b);
    EXPECT_FALSE(strip->activeSelf());
    // Long enough for exactly one refresh and its load: the second "loaded" comes while the strip
    // is hidden and must not bring it back on screen.
    waitReal(31.1); // a refresh, hidden or not
    EXPECT_EQ(r.got, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_FALSE(s.bannerOnScreen(AdKind::Banner));

    s.createBanner(AdKind::MediumRectangle, kUnits[4], BannerPosition::BottomLeft);
    s.showBanner(kUnits[4]);
    // The scene changes while the rectangle is still loading, so both the strip and its pending
    // load have to survive.
    world->scenes().load("Empty");
    waitReal(1.05);
    GameObject* mrec = world->findAny("AdMediumRectangle");
    ASSERT_TRUE(mrec) << "strips outlive scene loads";
    auto* m = mrec->getComponent<AdBanner>();
    EXPECT_TRUE(s.bannerOnScreen(AdKind::MediumRectangle));
    EXPECT_DOUBLE_EQ(m->x, 0);
    EXPECT_DOUBLE_EQ(m->y, 0);
    // The same 1.152 pixels a dp as the banner: 300 dp give 345.6, rounded to 346, and 250 dp give
    // 288.
    EXPECT_DOUBLE_EQ(m->width, 346);
    EXPECT_DOUBLE_EQ(m->height, 288);
    s.destroyBanner(kUnits[4]);
    world->runFrame();
    EXPECT_FALSE(world->findAny("AdMediumRectangle"));
}

// A real 320 x 50 dp banner (and 300 x 250 dp rectangle) at a density that makes the banner 8 %
// of the short side, in whole pixels, placed by its position; never larger than the screen.
TEST(AdStrips, SitWhereTheirPositionSaysAtTheScreensSize) {
    struct Case {
        AdKind kind;
        BannerPosition pos;
        double w, h;
        Rect want;
    };
    // Centring uses the rounded size and rounds again: (1280 - 369) / 2 is 455.5, so x is 456. The
    // upright phone takes its 8 % from the width of 1080, the shorter side, and its top strip sits
    // at 2400 - 86 = 2314.
    const Case cases[] = {
        {AdKind::Banner, BannerPosition::BottomCenter, 1280, 720, {456, 0, 369, 58}},
        {AdKind::Banner, BannerPosition::BottomCenter, 2400, 1080, {924, 0, 553, 86}},
        {AdKind::Banner, BannerPosition::BottomCenter, 1024, 768, {316, 0, 393, 61}},
        {AdKind::Banner, BannerPosition::TopRight, 1280, 720, {911, 662, 369, 58}},
        {AdKind::Banner, BannerPosition::TopCenter, 1080, 2400, {264, 2314, 553, 86}}, // upright phone
        {AdKind::MediumRectangle, BannerPosition::BottomLeft, 1280, 720, {0, 0, 346, 288}},
        {AdKind::MediumRectangle, BannerPosition::CenterRight, 2400, 1080, {1882, 324, 518, 432}},
        {AdKind::MediumRectangle, BannerPosition::TopLeft, 1024, 768, {0, 461, 369, 307}},
        {AdKind::MediumRectangle, BannerPosition::Centered, 200, 150, {64, 45, 72, 60}},
        {AdKind::Banner, BannerPosition::BottomLeft, 0, 0, {0, 0, 1, 0}}, // no screen: no NaN, nothing drawn
    };
    for (const Case& c : cases) {
        Rect r = stripRect(c.kind, c.pos, c.w, c.h);
        EXPECT_EQ(r, c.want) << adKindName(c.kind) << " " << bannerPositionName(c.pos) << " on " << c.w << " x " << c.h
                             << ": " << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
}

TEST_F(AdSdkTest, ConsoleCommandsCheckTheirWords) {
    Console console(*world);
    // Status 2 goes with a refused command and 0 with one that was carried out. The commands run
    // on an SDK without a configuration, so "ads init" is refused, while fill, latency and
    // fail-display can be set all the same.
    const struct {
        const char* line;
        int status;
        const char* message;
    } cases[] = {
        {"ads", 2, "usage: ads fill"},
        {"ads fill maybe", 2, "usage: ads fill on|off"},
        {"ads latency -1", 2, "0 to 3600"},
        {"ads latency soon", 2, "unknown name"},
        {"ads fail-display", 2, "usage"},
        {"ads finish", 2, "no advertisement is on screen"},
        {"ads init", 2, "advertisements are off"},
        {"ads bogus", 2, "unknown ads command 'bogus'"},
        {"ads load nope", 2, "KIND: app-open, interstitial, rewarded, banner, mrec"},
        {"ads fill off", 0, ""},
        {"ads latency 3", 0, ""},
        {"ads fail-display on", 0, ""},
    };
    for (const auto& c : cases) {
        std::string msg;
        EXPECT_EQ(console.run(c.line, msg), c.status) << c.line << ": " << msg;
        // Only refusals have a text to compare; a command that works is judged by its status.
        if (c.status) {
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
        }
    }

    // The commands above left the latency at 3 and the fill off. Configuring replaces such
    // settings, which is why the latency reads 1 at the end.
    ads().configure(goodConfig());
    std::string msg;
    // The kind is spelled correctly and still refused, because banners are created and shown as
    // strips, not loaded by this command.
    EXPECT_EQ(console.run("ads load banner", msg), 2);
    EXPECT_NE(msg.find("is a strip"), std::string::npos) << msg;
    EXPECT_EQ(console.run("ads init", msg), 0) << msg;
    EXPECT_EQ(console.run("expect AdSdk.enabled == true", msg), 0) << msg;
    EXPECT_EQ(console.run("expect AdSdk.latency == 1", msg), 0) << msg; // a new configuration starts afresh
}

} // namespace
