// Device services: network reachability, system memory, the local clock and time zone,
// keeping the screen awake, quitting, focus and pause events, opening addresses, and the
// yes/no and rate dialogs, shown as in-game modal panels.
//
// Reachability and memory are the machine's own (a real check, never any traffic) unless a
// test overrides them. The device clock starts from the system clock when the world starts
// and then runs with the world's real time, so a headless run that steps frames moves it
// as far as it steps; tests can pin it and move it by hours.
//
// Addresses open only for http, https and the store scheme ("market://details?id=..."),
// through the desktop's opener with an argument vector, never a shell. Until the window
// installs that opener (useDesktopOpener), an address is only recorded: headless runs and
// tests never launch anything.
//
// Focus and the background are two events, as on a phone: the console's `focus lost` is
// leaving for the background (onApplicationFocus(false), then onApplicationPause(true)); the
// window tells focus alone. The back key (Escape on a desktop) answers the dialog on screen
// through backPressed(); the window owns the keyboard and calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/format.h"

namespace ws {

class Registry;

/// How the network can be reached.
enum class Reachability {
    NotReachable,
    ViaCarrierNetwork,   ///< a mobile data interface is up
    ViaLocalAreaNetwork, ///< a wired or wireless local interface is up
};

/// A modal question on an in-game panel.
struct DialogDef {
    /// Heading ("Quit Game").
    std::string title;
    /// Body text ("Do you Really want to Quit?").
    std::string message;
    /// Answer buttons, left to right ("Yes", "No"); at least one.
    std::vector<std::string> buttons;
    /// The answer the back key gives (-1: the last button).
    int cancelButton = -1;
    /// Gets the index of the chosen button.
    std::function<void(int)> onAnswer;
    /// When given, the answer is dropped (with a log line) once this component is gone.
    /// Read when the dialog is asked for: it must be alive then.
    const Component* owner = nullptr;
};

/// The answers of the rate dialog.
enum class RateAnswer { Rate, RemindLater, Decline };

class DialogPanel;

class Device : public FrameService {
public:
    explicit Device(Engine& world);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- network -----------------------------------------------------------------------
    /// The override when one is set, else the machine's state, checked at most once per
    /// second of real time.
    Reachability reachability();
    bool isReachable() { return reachability() != Reachability::NotReachable; }
    /// true: reachable over the local network; false: not reachable; nullopt: the machine's.
    void setReachableOverride(std::optional<bool> reachable);
    std::optional<bool> reachableOverride() const { return reachableOverride_; }
    /// The real check: an interface that is up, not loopback, with a routable address.
    static Reachability probeNetwork();

    // ---- memory ------------------------------------------------------------------------
    /// System memory in MB (typical 2048 on a phone): the override, else the machine's.
    int systemMemoryMB() const;
    /// Sets (1..16777216 MB) or clears the override; false with a log line when refused.
    bool setSystemMemoryOverride(std::optional<int> mb);
    /// The machine's physical memory in MB.
    static int probeSystemMemoryMB();

    // ---- clock -------------------------------------------------------------------------
    /// Seconds since 1970-01-01 UTC on the device clock, offset included.
    double unixTime() const;
    /// Local date and time with its UTC offset.
    fmt::DateTime now() const;
    /// Offset of local time from UTC at now(), minutes (120 for UTC+2).
    int utcOffsetMinutes() const;
    /// Moves the clock by `hours` (negative and fractional allowed); false when not finite
    /// or the total would leave ±100 years.
    bool moveClock(double hours);
    /// Total of every moveClock, hours.
    double clockOffsetHours() const { return offsetHours_; }
    /// Tests: the clock reads `unixSeconds` now and runs on from there; nullopt: the system's.
    void pinClock(std::optional<double> unixSeconds);
    /// Tests: a fixed UTC offset in minutes instead of the machine's time zone.
    void pinUtcOffset(std::optional<int> minutes);

    // ---- screen and application --------------------------------------------------------
    /// Whether the screen must not dim or sleep (the window applies it).
    void setKeepAwake(bool on);
    bool keepAwake() const { return keepAwake_; }
    /// Asks the program to end; the loop's owner reads quitRequested() after each frame.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }
    /// Tells every active behaviour the application is quitting (onApplicationQuit), once.
    void notifyQuitting();
    /// Focus gained or lost: every active behaviour's onApplicationFocus, at once. Telling
    /// the state it already has does nothing.
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    /// Sent to the background (true) or back (false): onApplicationPause, at once, once per change.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // ---- addresses ---------------------------------------------------------------------
    /// Opens an http, https or store ("market://") address; anything else is refused with a
    /// log line. True when the opener took it.
    bool openUrl(std::string_view url);
    /// The last address the opener took ("" before any).
    const std::string& lastOpenedUrl() const { return lastOpened_; }
    /// Addresses the opener took so far.
    int openedCount() const { return openedCount_; }
    /// Gets each accepted address; true when it was opened.
    using UrlOpener = std::function<bool(const std::string& url)>;
    /// Replaces the opener (null: back to recording only).
    void setUrlOpener(UrlOpener opener);
    /// Launches addresses with the desktop's opener (xdg-open) from now on. The window calls it.
    void useDesktopOpener();
    /// Whether openUrl would accept `url`; `why` says why not.
    static bool isOpenableUrl(std::string_view url, std::string* why = nullptr);

    // ---- dialogs -----------------------------------------------------------------------
    /// Shows a modal panel (named "Dialog", kept across scene loads) with one button per
    /// answer. A dialog asked for while another is up waits for it.
    void showDialog(DialogDef def);
    /// Yes and No; the back key answers No.
    void showYesNo(std::string title, std::string message, std::function<void()> onYes, std::function<void()> onNo,
                   const Component* owner = nullptr);
    /// Rate, Later and "No, thanks"; Rate opens `storeUrl` first; the back key answers Later.
    void showRateDialog(std::string title, std::string message, std::string storeUrl,
                        std::function<void(RateAnswer)> onAnswer, const Component* owner = nullptr);
    /// The dialog on screen, or null.
    DialogPanel* dialog() const;
    /// Dialogs waiting behind the one on screen.
    size_t dialogsWaiting() const { return waiting_.size(); }
    /// Answers the dialog on screen with button `index`; false when none is up or no such button.
    bool answerDialog(int index);
    /// The back key: answers the dialog on screen with its cancel answer; false when none is up.
    bool backPressed();

    /// Reaps launched openers and brings up a waiting dialog once the last one is gone.
    void frameBegin() override;

    /// Whether the screen is taller than wide, so the "Turn your phone sideways" card is up
    /// (the object "TurnSideways") and the game waits behind it.
    bool portrait() const { return portrait_; }

private:
    friend class DialogPanel;
    /// A dialog asked for, its asker held by a handle that reads empty once it is gone.
    struct Asked {
        DialogDef def;
        Ref<Component> owner;
        bool owned = false;
    };
    void present(Asked a);
    void answered(DialogPanel& panel, int index);

    Engine& world_;
    std::optional<bool> reachableOverride_;
    Reachability probed_ = Reachability::NotReachable;
    double probedAt_ = -1e300; // real time of the last check
    std::optional<int> memoryOverride_;
    double anchorUnix_ = 0, anchorReal_ = 0;
    double offsetHours_ = 0;
    std::optional<int> pinnedZone_;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool focused_ = true;
    bool paused_ = false;
    std::string lastOpened_;
    int openedCount_ = 0;
    UrlOpener opener_;
    std::vector<int> children_; // launched openers still to be reaped
    Ref<GameObject> dialogObject_;
    std::vector<Asked> waiting_;
    /// Puts the turn card up on a portrait screen and takes it down on a landscape one.
    void watchScreenShape();
    bool portrait_ = false;
    Ref<GameObject> turnCard_;
};

/// The dialog panel on screen: its texts and the answer operations its buttons call.
class DialogPanel final : public Component {
public:
    DialogPanel(const DialogPanel&) = delete;
    /// Heading, body and button labels, as shown.
    std::string title, message;
    std::vector<std::string> buttons;
    /// Answers with button `index` (the buttons' operation).
    void Answer(int index);
    /// Answers as the back key does.
    void Cancel();
    /// Whether it has been answered (it goes at the end of the frame).
    bool answered() const { return answered_; }
    int cancelButton() const { return cancel_; }

    static void bind(Registry& r);

private:
    friend class Device;
    explicit DialogPanel(Device& d) : device_(&d) {}
    Device* device_;
    Device::Asked asked_;
    int cancel_ = 0;
    bool answered_ = false;
};

/// One answer button of a dialog: the UI button's binding calls its Press operation.
class DialogButton final : public Component {
public:
    DialogButton(const DialogButton&) = delete;
    /// Which answer it gives.
    int index = 0;
    void Press();

    static void bind(Registry& r);

private:
    friend class Device;
    DialogButton() = default;
};

/// Registers the dialog components and the console words of the device ("Device.reachable").
void registerDeviceTypes(Registry& r);

} // namespace ws
