/*
 * Keeps the device state of one world and turns changes to it into log lines, behaviour events and
 * modal panels. The clock is an anchor pair plus an offset, while overrides stand in front of the
 * machine's own network, memory and time zone readings. A dialog is either built at once or
 * queued; a press travels from the button through its panel to Device::answered, which the back
 * key and answerDialog reach directly. That method retires the panel before it runs the callback,
 * and frameBegin brings up the next dialog waiting.
 */
#include "platform/device.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/device/system.h"
#include "platform/device/ui_parts.h"
#include "platform/device/world_words.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

using namespace device_detail;

Device::Device(Engine& world) : world_(world) {
    // The two anchors are read together: unixTime adds the real time elapsed since the second to
    // the first.
    anchorUnix_ = systemUnixTime();
    anchorReal_ = world.time().realTime;
}

Device::~Device() { reapChildren(children_); }

// ---- network and memory -----------------------------------------------------------------

Reachability Device::reachability() {
    if (reachableOverride_)
        return *reachableOverride_ ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    // The check walks every interface; once a second is plenty for a splash screen's gate.
    double now = world_.time().realTime;
    // The starting value of -1e300 makes the first call probe. The second test covers a real time
    // that has gone backwards, which would otherwise hold the old result until the clock caught
    // up.
    if (now - probedAt_ >= 1.0 || now < probedAt_) {
        probed_ = probeNetwork();
        probedAt_ = now;
    }
    return probed_;
}

void Device::setReachableOverride(std::optional<bool> reachable) {
    reachableOverride_ = reachable;
    probedAt_ = -1e300; // back to the machine's state: check it afresh
}

int Device::systemMemoryMB() const { return memoryOverride_ ? *memoryOverride_ : probeSystemMemoryMB(); }

bool Device::setSystemMemoryOverride(std::optional<int> mb) {
    // An empty optional skips the range check and clears the override below.
    if (mb && (*mb < 1 || *mb > 16777216)) {
        logWarning("DEVICE: system memory of " + std::to_string(*mb) + " MB refused (1 to 16777216 MB); it stays " +
                   std::to_string(systemMemoryMB()) + " MB");
        return false;
    }
    memoryOverride_ = mb;
    return true;
}

// ---- clock ------------------------------------------------------------------------------

double Device::unixTime() const { return anchorUnix_ + (world_.time().realTime - anchorReal_) + offsetHours_ * 3600.0; }

// The offset is looked up for the device clock's own time, not the system's, so a moved or pinned
// clock gets the offset that belongs to the date it shows.
int Device::utcOffsetMinutes() const { return pinnedZone_ ? *pinnedZone_ : localUtcOffsetMinutes(unixTime()); }

fmt::DateTime Device::now() const { return fmt::fromUnixSeconds(unixTime(), utcOffsetMinutes()); }

bool Device::moveClock(double hours) {
    // The limit is 878400 hours and applies to the total, not to the step: at 878000 hours off, a
    // further 500 is refused while -500 is accepted.
    constexpr double kLimit = 100 * 366 * 24.0;
    if (!std::isfinite(hours) || std::fabs(offsetHours_ + hours) > kLimit) {
        logWarning("DEVICE: the clock cannot move by " + fmt::plain(hours) + " hours (at most 100 years in all); it stays " +
                   fmt::plain(offsetHours_) + " hours off");
        return false;
    }
    // unixTime multiplies this by 3600, so moving by 1.5 hours puts the clock 5400 seconds ahead.
    offsetHours_ += hours;
    return true;
}

void Device::pinClock(std::optional<double> unixSeconds) {
    // A value that is not finite counts as none and falls back to the system clock. Reading the
    // real time again below sets the elapsed part to zero, so the clock runs on from the new
    // anchor.
    anchorUnix_ = unixSeconds && std::isfinite(*unixSeconds) ? *unixSeconds : systemUnixTime();
    anchorReal_ = world_.time().realTime;
}

void Device::pinUtcOffset(std::optional<int> minutes) {
    // The bound is 1080 minutes either way. A refused value leaves the earlier pin, or its
    // absence, as it was.
    if (minutes && std::abs(*minutes) > 18 * 60) {
        logWarning("DEVICE: UTC offset of " + std::to_string(*minutes) + " minutes refused (at most 18 hours)");
        return;
    }
    pinnedZone_ = minutes;
}

// ---- screen and application -------------------------------------------------------------

void Device::setKeepAwake(bool on) {
    if (on != keepAwake_) logInfo(std::string("DEVICE: the screen ") + (on ? "stays awake" : "may sleep"));
    keepAwake_ = on;
}

void Device::requestQuit() {
    if (!quitRequested_) logInfo("DEVICE: quit requested");
    quitRequested_ = true;
}

void Device::notifyQuitting() {
    if (quitNotified_) return;
    // Set before the behaviours are told, so a handler that leads back here cannot start a second
    // round.
    quitNotified_ = true;
    world_.forEachActiveBehaviour([](Behaviour& b) { b.onApplicationQuit(); });
}

void Device::setFocused(bool focused) {
    // A repeated "lost" would make listeners save a time scale of 0 as the one to restore.
    if (focused == focused_) return;
    // Stored before the event goes out, so a handler that reads focused() sees the new state.
    focused_ = focused;
    logInfo(std::string("DEVICE: focus ") + (focused ? "gained" : "lost"));
    world_.forEachActiveBehaviour([focused](Behaviour& b) { b.onApplicationFocus(focused); });
}

void Device::setPaused(bool paused) {
    // Pause and focus are separate flags; neither setter changes the other, so leaving for the
    // background takes a call to both.
    if (paused == paused_) return;
    paused_ = paused;
    logInfo(std::string("DEVICE: ") + (paused ? "sent to the background" : "back from the background"));
    world_.forEachActiveBehaviour([paused](Behaviour& b) { b.onApplicationPause(paused); });
}

// ---- addresses --------------------------------------------------------------------------

bool Device::isOpenableUrl(std::string_view url, std::string* why) {
    // Fills in the reason if the caller asked for one and returns false, which lets a failed check
    // be a single return.
    auto no = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (url.empty()) return no("it is empty");
    if (url.size() > 2048) return no("it is longer than 2048 characters");
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return no("it has no scheme");
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return no("only http, https and market addresses open, not '" + scheme + "'");
    if (url.substr(colon + 1, 2) != "//" || url.size() <= colon + 3 || url[colon + 3] == '/')
        return no("it names no host after '" + scheme + "://'");
    // The characters an address may hold; anything else (spaces, quotes, control codes) is
    // refused rather than handed to the desktop's opener scripts.
    static const std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c)) continue;
        if (allowed.find(char(c)) == std::string_view::npos)
            return no("it holds a character an address cannot hold (code " + std::to_string(int(c)) + ") at " +
                      std::to_string(i));
        // A percent sign is in the allowed set but must also start a full escape. The bound comes
        // first so the two reads stay inside the text: in "a%4" the sign is at 1, and 1 + 2 >= 3
        // refuses it.
        if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return no("a '%' at " + std::to_string(i) + " is not followed by two hexadecimal digits");
    }
    return true;
}

bool Device::openUrl(std::string_view url) {
    std::string why;
    if (!isOpenableUrl(url, &why)) {
        // The log shows at most 80 characters, with control codes turned into '?', so a refused
        // address cannot break up the log line.
        std::string shown(url.substr(0, 80));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 32) c = '?';
        logWarning("DEVICE: address '" + shown + (url.size() > 80 ? "...'" : "'") + " not opened: " + why);
        return false;
    }
    std::string u(url);
    if (opener_) {
        // Stays false if the opener throws, so an exception ends in the same refusal as an opener
        // that returns false.
        bool ok = false;
        try {
            ok = opener_(u);
        } catch (const std::exception& e) {
            logWarning(std::string("DEVICE: the address opener failed: ") + e.what());
        }
        if (!ok) {
            logWarning("DEVICE: could not open " + u);
            return false;
        }
        logInfo("DEVICE: opened " + u);
    } else {
        logInfo("DEVICE: address " + u + " recorded (nothing launches without a window)");
    }
    // Reached both when the opener took the address and when there is no opener; either way it
    // counts as opened. A failed opener returned earlier and left the last address and the count
    // alone.
    lastOpened_ = std::move(u);
    ++openedCount_;
    return true;
}

void Device::setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

void Device::useDesktopOpener() {
    opener_ = [this](const std::string& url) {
        std::string error;
        int pid = spawnDetached("xdg-open", {url}, error);
        if (pid < 0) {
            logWarning("DEVICE: cannot start xdg-open: " + error);
            return false;
        }
        // Success means that the process started, not that the address was shown. The pid is kept
        // for frameBegin and the destructor to reap.
        children_.push_back(pid);
        return true;
    };
}

// ---- dialogs ----------------------------------------------------------------------------

void Device::showDialog(DialogDef def) {
    if (def.buttons.empty()) {
        logWarning("DEVICE: dialog '" + def.title + "' has no buttons; it gets an OK button");
        def.buttons.push_back("OK");
    }
    // Done after the OK button is added, so there is a last button to fall back on. With three
    // buttons, both -1 and 3 become 2.
    if (def.cancelButton < 0 || def.cancelButton >= int(def.buttons.size())) def.cancelButton = int(def.buttons.size()) - 1;
    Asked a;
    a.owner = def.owner;
    a.owned = def.owner != nullptr;
    def.owner = nullptr; // from here on only the handle speaks for it
    a.def = std::move(def);
    // A dialog also queues when none is on screen but others still wait; otherwise it would
    // overtake them.
    if (dialogObject_ || !waiting_.empty()) {
        waiting_.push_back(std::move(a));
        return;
    }
    present(std::move(a));
}

void Device::showYesNo(std::string title, std::string message, std::function<void()> onYes, std::function<void()> onNo,
                       const Component* owner) {
    DialogDef d;
    d.title = std::move(title);
    d.message = std::move(message);
    d.buttons = {"Yes", "No"};
    d.cancelButton = 1;
    d.owner = owner;
    // Either callback may be empty; the dialog then closes on that answer without calling
    // anything.
    d.onAnswer = [onYes = std::move(onYes), onNo = std::move(onNo)](int i) {
        if (i == 0 && onYes) onYes();
        if (i == 1 && onNo) onNo();
    };
    showDialog(std::move(d));
}

void Device::showRateDialog(std::string title, std::string message, std::string storeUrl,
                            std::function<void(RateAnswer)> onAnswer, const Component* owner) {
    std::string why;
    // This is a warning and no more: the dialog still appears, and openUrl checks the address
    // again when Rate is pressed.
    if (!isOpenableUrl(storeUrl, &why)) logWarning("DEVICE: the rate dialog's store address will not open: " + why);
    DialogDef d;
    d.title = std::move(title);
    d.message = std::move(message);
    d.buttons = {"Rate", "Later", "No, thanks"};
    d.cancelButton = 1;
    d.owner = owner;
    d.onAnswer = [this, url = std::move(storeUrl), onAnswer = std::move(onAnswer)](int i) {
        // The result is not looked at, so the callback gets RateAnswer::Rate even when the address
        // was refused or failed to open.
        if (i == 0) openUrl(url);
        if (onAnswer) onAnswer(i == 0 ? RateAnswer::Rate : i == 1 ? RateAnswer::RemindLater : RateAnswer::Decline);
    };
    showDialog(std::move(d));
}

void Device::present(Asked a) {
    const DialogDef& def = a.def;
    const Color text{0.1f, 0.1f, 0.1f, 1}, white{1, 1, 1, 1};
    GameObject* root = world_.createObject("Dialog");
    root->setKeepOnLoad(true);
    // The constructor is private and Device is a friend, so the object is made with new here;
    // std::make_unique could not reach it. The same goes for the buttons below.
    auto* panel = static_cast<DialogPanel*>(root->attach(std::unique_ptr<Component>(new DialogPanel(*this))));
    panel->title = def.title;
    panel->message = def.message;
    panel->buttons = def.buttons;
    panel->cancel_ = def.cancelButton;
    ui_parts::canvas(root, 2000); // above the game's panels and any advertisement
    GameObject* shade = world_.createObject("Shade", root);
    ui_parts::fill(shade);
    ui_parts::image(shade, {0, 0, 0, 0.6f});
    GameObject* box = world_.createObject("Box", root);
    ui_parts::rect(box, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {}, {640, 320, 0});
    ui_parts::image(box, white);
    GameObject* title = world_.createObject("Title", box);
    ui_parts::rect(title, {0, 1, 0}, {1, 1, 0}, {0, -40, 0}, {-40, 50, 0});
    ui_parts::text(title, def.title, 34, text);
    GameObject* message = world_.createObject("Message", box);
    ui_parts::rect(message, {0, 0.5f, 0}, {1, 0.5f, 0}, {0, 20, 0}, {-40, 120, 0});
    ui_parts::text(message, def.message, 24, text);
    // The buttons share 600 units centred in the 640 wide box. Two buttons get slots of 300 with
    // centres at -150 and 150 and are drawn 280 wide, which leaves a gap of 20; three get slots of
    // 200 with centres at -200, 0 and 200.
    const float width = 600.0f / float(def.buttons.size());
    for (size_t i = 0; i < def.buttons.size(); ++i) {
        std::string name = def.buttons[i]; // a slash would read as a path in lookups
        std::replace(name.begin(), name.end(), '/', '-');
        GameObject* b = world_.createObject(name, box);
        auto* press = static_cast<DialogButton*>(b->attach(std::unique_ptr<Component>(new DialogButton())));
        // The answer is carried by position, so two buttons with the same label still give
        // different answers.
        press->index = int(i);
        ui_parts::rect(b, {0.5f, 0, 0}, {0.5f, 0, 0}, {-300 + width * (float(i) + 0.5f), 50, 0}, {width - 20, 60, 0});
        ui_parts::image(b, {0.9f, 0.9f, 0.9f, 1});
        ui_parts::button(b, b, "DialogButton.Press");
        GameObject* label = world_.createObject("Label", b);
        ui_parts::fill(label);
        ui_parts::text(label, def.buttons[i], 26, text);
    }
    // Moved last, because def refers into a and the loop above reads it. From here the panel holds
    // the callback and the owner handle until it is answered.
    panel->asked_ = std::move(a);
    dialogObject_ = root;
    logInfo("DEVICE: dialog '" + panel->title + "' shown");
}

DialogPanel* Device::dialog() const {
    GameObject* o = dialogObject_.get();
    if (!o) return nullptr;
    auto* p = o->getComponent<DialogPanel>();
    // An answered panel can still exist until the end of the frame. Treating it as no dialog makes
    // a second back press in that frame return false.
    return p && !p->answered_ ? p : nullptr;
}

bool Device::answerDialog(int index) {
    DialogPanel* p = dialog();
    // An index outside the buttons is refused here because answered() uses it to look up the label
    // without a check of its own.
    if (!p || index < 0 || index >= int(p->buttons.size())) return false;
    answered(*p, index);
    return true;
}

bool Device::backPressed() {
    DialogPanel* p = dialog();
    if (!p) return false;
    answered(*p, p->cancel_);
    return true;
}

void Device::answered(DialogPanel& panel, int index) {
    if (panel.answered_) return;
    // Marked before anything else happens, so a callback that tries to answer the same panel again
    // gets nowhere.
    panel.answered_ = true;
    // Taken out of the panel so that the callback and what it captured no longer depend on an
    // object about to be destroyed.
    Asked a = std::move(panel.asked_);
    const DialogDef& def = a.def;
    logInfo("DEVICE: dialog '" + panel.title + "' answered '" + panel.buttons[size_t(index)] + "'");
    // Off at once so no second answer lands; it goes at the end of the frame.
    panel.gameObject()->setActive(false);
    world_.destroy(panel.gameObject());
    if (!def.onAnswer) return;
    // The flag tells two empty handles apart: a dialog asked for without an owner still gets its
    // answer, while one whose owner has gone does not.
    if (a.owned && !a.owner) {
        logInfo("DEVICE: the answer to '" + def.title + "' is dropped: whoever asked is gone");
        return;
    }
    // Runs last, when dialog() already returns null, so the callback sees this question as closed
    // and may ask for another.
    world_.guarded("dialog answer", a.owner.get(), [&] { def.onAnswer(index); });
}

void Device::frameBegin() {
    watchScreenShape();
    if (!children_.empty()) reapChildren(children_);
    // The handle reads empty once the old panel's object is gone. One dialog is then taken from
    // the front, so they appear in the order they were asked for.
    if (!dialogObject_ && !waiting_.empty()) {
        Asked next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        present(std::move(next));
    }
}

// ---- dialog components ------------------------------------------------------------------

void DialogPanel::Answer(int index) {
    // Tested before the range, so a late press on an answered panel is dropped without a warning.
    if (answered_) return;
    if (index < 0 || index >= int(buttons.size())) {
        logWarning("DEVICE: dialog '" + title + "' has no answer " + std::to_string(index) + " (it has " +
                   std::to_string(buttons.size()) + ")");
        return;
    }
    device_->answered(*this, index);
}

void DialogPanel::Cancel() { Answer(cancel_); }

void DialogPanel::bind(Registry& r) {
    r.type<DialogPanel>("DialogPanel")
        .field("title", &DialogPanel::title)
        .field("message", &DialogPanel::message)
        .field("buttons", &DialogPanel::buttons)
        .op("Answer", &DialogPanel::Answer)
        .op("Cancel", &DialogPanel::Cancel);
}

void DialogButton::Press() {
    GameObject* o = gameObject();
    // The button sits under the box, which sits under the root that holds the panel, so the search
    // has to go up through the parents.
    DialogPanel* p = o ? o->getComponentInParent<DialogPanel>() : nullptr;
    if (!p) {
        logWarning("DEVICE: dialog button on '" + (o ? o->path() : std::string("?")) + "' is not inside a dialog");
        return;
    }
    p->Answer(index);
}

void DialogButton::bind(Registry& r) {
    r.type<DialogButton>("DialogButton").field("index", &DialogButton::index).op("Press", &DialogButton::Press);
}

// ---- console words ----------------------------------------------------------------------

namespace {
// The device is fetched from the engine passed in rather than remembered, so one static word can
// serve several worlds.
Device& dev(Engine& e) { return e.module<Device>(); }
detail::WorldWord<bool> w_reachable{"Device.reachable", [](Engine& e) { return dev(e).isReachable(); }};
detail::WorldWord<int> w_memory{"Device.memoryMB", [](Engine& e) { return dev(e).systemMemoryMB(); }};
detail::WorldWord<double> w_offset{"Device.clockOffsetHours", [](Engine& e) { return dev(e).clockOffsetHours(); }};
detail::WorldWord<int> w_zone{"Device.utcOffsetMinutes", [](Engine& e) { return dev(e).utcOffsetMinutes(); }};
detail::WorldWord<std::string> w_local{"Device.localTime", [](Engine& e) { return fmt::roundTripDate(dev(e).now()); }};
detail::WorldWord<bool> w_awake{"Device.keepAwake", [](Engine& e) { return dev(e).keepAwake(); }};
detail::WorldWord<bool> w_quit{"Device.quitRequested", [](Engine& e) { return dev(e).quitRequested(); }};
detail::WorldWord<bool> w_focused{"Device.focused", [](Engine& e) { return dev(e).focused(); }};
detail::WorldWord<bool> w_paused{"Device.paused", [](Engine& e) { return dev(e).paused(); }};
detail::WorldWord<std::string> w_url{"Device.openedUrl", [](Engine& e) { return dev(e).lastOpenedUrl(); }};
detail::WorldWord<std::string> w_dialog{"Device.dialog", [](Engine& e) {
                                            DialogPanel* p = dev(e).dialog();
                                            // Reads as empty text when no dialog is up, and also
                                            // once the one on screen has been answered.
                                            return p ? p->title : std::string();
                                        }};
} // namespace

void registerDeviceTypes(Registry& r) {
    DialogPanel::bind(r);
    DialogButton::bind(r);
    // The words are handed over by address, which is why they are objects at namespace scope and
    // not locals of this function.
    r.type<WorldWords<1>>("Device")
        .staticField("reachable", &w_reachable)
        .staticField("memoryMB", &w_memory)
        .staticField("clockOffsetHours", &w_offset)
        .staticField("utcOffsetMinutes", &w_zone)
        .staticField("localTime", &w_local)
        .staticField("keepAwake", &w_awake)
        .staticField("quitRequested", &w_quit)
        .staticField("focused", &w_focused)
        .staticField("paused", &w_paused)
        .staticField("openedUrl", &w_url)
        .staticField("dialog", &w_dialog);
}

} // namespace ws
