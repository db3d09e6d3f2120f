// Console commands of the device and advertising stand-ins: net, memory, clock, focus, ads.
#include <charconv>
#include <cmath>
#include <string>

#include "app/console.h"
#include "platform/adsdk.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace ws {

namespace {

using Args = Console::Args;

// Checks the argument's presence itself, before reading it, so a caller may pass an index past the
// end. A quoted "on" is refused like any other wrong word.
bool onOff(const Args& a, size_t i, const char* usage) {
    if (a.size() <= i || a[i].quoted || (a[i].text != "on" && a[i].text != "off")) Console::fail(2, std::string("usage: ") + usage);
    return a[i].text == "on";
}

/// A number word; "+2.5" is accepted too, as `clock +HOURS` writes it.
double number(Console& c, const ConsoleToken& t, const char* what) {
    // std::from_chars takes no leading plus, so parsing starts at the second character. A quoted
    // "+2" skips this branch and goes to the evaluator.
    if (!t.quoted && !t.text.empty() && t.text[0] == '+') {
        double v = 0;
        const char* b = t.text.data() + 1;
        const char* e = t.text.data() + t.text.size();
        auto r = std::from_chars(b, e, v);
        // Refuses trailing text ("+2h"), a lone "+", a second sign ("+-2") and the "inf" and "nan"
        // that from_chars would accept. The empty case is tested before *b is read.
        if (r.ec != std::errc() || r.ptr != e || b == e || *b == '-' || !std::isfinite(v))
            Console::fail(2, std::string(what) + " must be a number, got '" + t.text + "'");
        return v;
    }
    Value v = c.evaluate(t);
    if (!v.isNumber() || !std::isfinite(v.asNumber()))
        Console::fail(2, std::string(what) + " must be a number, got '" + t.text + "'");
    return v.asNumber();
}

// A missing, quoted or unknown kind leaves the optional empty, so all three end in the same
// message and the dereference below has a value.
AdKind kindArg(const Args& a, size_t i, const char* usage) {
    std::optional<AdKind> k;
    if (a.size() > i && !a[i].quoted) k = adKindFromName(a[i].text);
    if (!k) Console::fail(2, std::string("usage: ") + usage + " (KIND: app-open, interstitial, rewarded, banner, mrec)");
    return *k;
}

// Used by init, load, show, banner and hide. The other subcommands take the module directly, so
// fill or latency can be set even while advertisements are off.
AdSdk& liveAds(Console& c) {
    AdSdk& ads = c.world().module<AdSdk>();
    if (!ads.enabled()) Console::fail(2, "ads: advertisements are off: the ad configuration is unusable (see the log)");
    return ads;
}

// Dispatches on the first word. That word is part of the argument list, so the arity counts
// include it: "ads fill on" has two arguments and the switch is at index 1.
void adsCommand(Console& c, const Args& a) {
    const char* usage = "ads fill on|off | latency S | fail-display on|off | finish | init | load KIND | show KIND | "
                        "banner KIND | hide KIND | click | clear";
    if (a.empty() || a[0].quoted) Console::fail(2, std::string("usage: ") + usage);
    const std::string& sub = a[0].text;
    AdSdk& ads = c.world().module<AdSdk>();
    if (sub == "fill") {
        Console::arity(a, 2, 2, "ads fill on|off");
        // The switch becomes one of the two ends of a number, 1.0 or 0.0.
        ads.setFill(onOff(a, 1, "ads fill on|off") ? 1.0 : 0.0);
    } else if (sub == "latency") {
        Console::arity(a, 2, 2, "ads latency SECONDS");
        double s = number(c, a[1], "the latency");
        // NaN was already refused by number(), so these two comparisons cover each remaining bad
        // value. Both 0 and 3600 are accepted.
        if (s < 0 || s > 3600) Console::fail(2, "the latency must be 0 to 3600 seconds");
        ads.setLatency(s);
    } else if (sub == "fail-display") {
        Console::arity(a, 2, 2, "ads fail-display on|off");
        ads.setFailDisplay(onOff(a, 1, "ads fail-display on|off"));
    } else if (sub == "finish") {
        Console::arity(a, 1, 1, "ads finish");
        if (!ads.finish()) Console::fail(2, "ads finish: no advertisement is on screen");
    } else if (sub == "skip") {
        Console::arity(a, 1, 1, "ads skip");
        if (!ads.skip()) Console::fail(2, "ads skip: no rewarded video is on screen before its end");
    } else if (sub == "init") {
        Console::arity(a, 1, 1, "ads init");
        AdSdk& live = liveAds(c);
        // The key and the user id are handed over before initialize() is called; keep that order.
        live.setSdkKey(live.config().sdkKey);
        live.setUserId("USER_ID");
        live.initialize();
    } else if (sub == "load" || sub == "show") {
        Console::arity(a, 2, 2, "ads load|show KIND");
        AdKind k = kindArg(a, 1, "ads load|show KIND");
        // The kind is checked before liveAds, so a strip named here is reported as such even when
        // advertisements are off.
        if (!isFullScreen(k)) Console::fail(2, "ads " + sub + ": " + adKindName(k) + " is a strip; use ads banner KIND");
        AdSdk& live = liveAds(c);
        if (sub == "load") live.load(k, live.unit(k));
        else live.show(k, live.unit(k));
    } else if (sub == "banner" || sub == "hide") {
        Console::arity(a, 2, 2, "ads banner|hide KIND");
        AdKind k = kindArg(a, 1, "ads banner|hide KIND");
        if (isFullScreen(k)) Console::fail(2, "ads " + sub + ": " + adKindName(k) + " is not a strip (banner, mrec)");
        AdSdk& live = liveAds(c);
        // Hiding shares the kind checks with showing but must leave before the creation below.
        if (sub == "hide") {
            live.hideBanner(live.unit(k));
            return;
        }
        // Where the ad manager first puts them: the banner at the foot, centred; the medium
        // rectangle bottom-left (the ad manager moves it off the controls).
        live.createBanner(k, live.unit(k), k == AdKind::Banner ? BannerPosition::BottomCenter : BannerPosition::BottomLeft);
        // Each "ads banner" issues the creation first and then the show, also after an earlier
        // hide.
        live.showBanner(live.unit(k));
    } else if (sub == "click") {
        Console::arity(a, 1, 1, "ads click");
        if (!ads.click()) Console::fail(2, "ads click: no advertisement is on screen");
    } else if (sub == "clear") {
        Console::arity(a, 1, 1, "ads clear");
        ads.clearJournal();
    } else {
        Console::fail(2, "unknown ads command '" + sub + "'; usage: " + usage);
    }
}

} // namespace

void addDeviceConsoleCommands(Console& console) {
    console.addCommand("net", [](Console& c, const Args& a) {
        Console::arity(a, 1, 1, "net on|off");
        c.world().module<Device>().setReachableOverride(onOff(a, 0, "net on|off"));
    });
    console.addCommand("memory", [](Console& c, const Args& a) {
        Console::arity(a, 1, 1, "memory MB");
        // A quoted argument is not evaluated; a default Value takes its place in the kind test
        // below.
        Value v = a[0].quoted ? Value() : c.evaluate(a[0]);
        if (v.kind() != ValueKind::Int || v.asInt() < 1 || v.asInt() > 16777216)
            Console::fail(2, "memory needs a whole number of MB from 1 to 16777216, got '" + a[0].text + "'");
        // The range test above comes before this narrowing, so the value fits an int: the upper
        // limit is 2 to the power of 24.
        c.world().module<Device>().setSystemMemoryOverride(int(v.asInt()));
    });
    console.addCommand("screen", [](Console& c, const Args& a) {
        Console::arity(a, 2, 2, "screen W H");
        // Both sides are collected and checked before the size is set, so "screen 800 0" fails
        // without changing the width.
        int size[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            Value v = a[size_t(i)].quoted ? Value() : c.evaluate(a[size_t(i)]);
            if (v.kind() != ValueKind::Int || v.asInt() < 1 || v.asInt() > 16384)
                Console::fail(2, "screen needs whole pixels from 1 to 16384, got '" + a[size_t(i)].text + "'");
            size[i] = int(v.asInt());
        }
        c.world().module<Cameras>().setScreenSize(size[0], size[1]);
    });
    console.addCommand("clock", [](Console& c, const Args& a) {
        Console::arity(a, 1, 1, "clock +HOURS");
        // The plus is optional here, since number() passes words without it to the evaluator. The
        // limit on the total move is the Device's own, reported by a false result.
        double h = number(c, a[0], "the clock's move");
        if (!c.world().module<Device>().moveClock(h))
            Console::fail(2, "the clock cannot move by " + a[0].text + " hours (at most 100 years in all)");
    });
    console.addCommand("focus", [](Console& c, const Args& a) {
        Console::arity(a, 1, 1, "focus lost|gained");
        if (a[0].quoted || (a[0].text != "lost" && a[0].text != "gained")) Console::fail(2, "usage: focus lost|gained");
        // On a phone, losing focus this way is going to the background: focus, then pause;
        // coming back undoes them in the other order.
        Device& d = c.world().module<Device>();
        if (a[0].text == "lost") {
            d.setFocused(false);
            d.setPaused(true);
        } else {
            d.setPaused(false);
            d.setFocused(true);
        }
    });
    console.addCommand("ads", adsCommand);
}

} // namespace ws
