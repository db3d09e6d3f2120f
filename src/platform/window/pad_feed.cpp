/*
 * Translates SDL's game-controller events into the pad state that Input holds. One real or virtual
 * controller is open at a time, and its instance id filters the axis and button events. The
 * window's event loop offers handle each event first and skips the ones it takes. Console lines
 * drive a virtual SDL joystick rather than Input, so their effect comes back through handle as a
 * real pad's would. Stick y changes sign in both directions, which keeps the game's up positive.
 */
#include "platform/window/pad_feed.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/gamepad.h"
#include "platform/input.h"
#include "platform/log.h"

namespace ws {

namespace {

// Buttons outside this list give nullopt; handle then leaves Input alone but still takes the
// event.
std::optional<PadButton> fromSdl(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    default: return std::nullopt;
    }
}

// The inverse of fromSdl, for the virtual pad. A new button needs its line in both; -1 makes
// consoleLine answer that the button is unknown.
int toSdl(PadButton b) {
    switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::DPadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DPadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DPadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DPadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default: return -1;
    }
}

// Has to agree with axisToSdl below, or an axis set from the console would come back as a
// different one.
std::optional<PadAxis> axisFromSdl(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return std::nullopt;
    }
}

int axisToSdl(PadAxis a) {
    switch (a) {
    case PadAxis::LeftX: return SDL_CONTROLLER_AXIS_LEFTX;
    case PadAxis::LeftY: return SDL_CONTROLLER_AXIS_LEFTY;
    case PadAxis::RightX: return SDL_CONTROLLER_AXIS_RIGHTX;
    case PadAxis::RightY: return SDL_CONTROLLER_AXIS_RIGHTY;
    case PadAxis::LeftTrigger: return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    case PadAxis::RightTrigger: return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    default: return -1;
    }
}

// SDL's stick y grows downwards; the game's grows up.
bool flipped(PadAxis a) { return a == PadAxis::LeftY || a == PadAxis::RightY; }

} // namespace

namespace {
// SDL's browser joystick backend asks the page's navigator; under node (the browser build's
// tests) there is none, and asking ends the process.
bool padsReachable() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof navigator !== 'undefined' && !!navigator.getGamepads; }) != 0;
#else
    // Says yes even where the SDL library is absent: SDL_InitSubSystem then fails and the
    // constructor logs the reason.
    return true;
#endif
}
} // namespace

// padsReachable comes first because && stops there, so SDL is not asked where asking would end the
// process. A failure is only logged, and the game runs on without pads.
PadFeed::PadFeed() {
    ready_ = padsReachable() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) logWarning(std::string("INPUT: no game controllers: ") + (padsReachable() ? SDL_GetError() : "no gamepad interface here"));
}

// Handles close before the virtual device is detached, and the subsystem goes last since they all
// belong to it. It is quit only if the constructor started it, which keeps SDL's count of starts
// and quits balanced.
PadFeed::~PadFeed() {
    if (pad_) SDL_GameControllerClose(pad_);
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (virtualStick_) SDL_JoystickClose(virtualStick_);
    if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
#endif
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Does nothing while a pad is open, so the first one keeps its place and later ones are passed
// over. A failed open leaves pad_ null, and another device can still be tried.
void PadFeed::open(int deviceIndex, Input& in) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) {
        logWarning(std::string("INPUT: a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // Device indices shift as devices come and go. The instance id stays with this device, and it
    // is what later events carry.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    const char* name = SDL_GameControllerName(pad_);
    logInfo(std::string("INPUT: game controller \"") + (name ? name : "?") + "\" connected");
    in.setPadConnected(true);
}

bool PadFeed::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index; in the removed, axis and button events it
        // is the instance id.
        open(e.cdevice.which, in);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && e.cdevice.which == padId_) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            padId_ = -1;
            // Reported before the search below, because a successful open sets the pad connected
            // again and must have the last word.
            in.setPadConnected(false);
            logInfo("INPUT: game controller disconnected");
            // Another one still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) open(i, in);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which == padId_)
            if (std::optional<PadAxis> a = axisFromSdl(e.caxis.axis)) {
                // SDL's range is -32768 to 32767, so full negative would give about -1.00003
                // without the max. A raw 16384 gives about 0.5, and on a stick's y axis that
                // becomes -0.5.
                float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
                in.setPadAxis(*a, flipped(*a) ? -v : v);
            }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == padId_)
            if (std::optional<PadButton> b = fromSdl(e.cbutton.button)) {
                // A press and its release inside one frame still counts.
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    in.pressPadButton(*b);
                    in.setPadButton(*b, true);
                    // A virtual press lets go once SDL has seen it go down.
#if SDL_VERSION_ATLEAST(2, 0, 14)
                    if (virtualStick_ && e.cbutton.button == releaseAfter_) {
                        SDL_JoystickSetVirtualButton(virtualStick_, releaseAfter_, 0);
                        // -1 means nothing is waiting: an SDL button number is unsigned and cannot
                        // match it.
                        releaseAfter_ = -1;
                    }
#endif
                } else {
                    in.setPadButton(*b, false);
                }
            }
        return true;
    default:
        return false;
    }
}

std::string PadFeed::consoleLine(const std::string& line) {
    std::istringstream words(line);
    std::string head, verb, name;
    words >> head >> verb >> name;
    // An empty reply tells the window's console that the line is not for the pad, and it passes
    // the line to the game's runner.
    if (head != "vpad") return {};
    if (!ready_) return "vpad: no game-controller support: " + std::string(SDL_GetError());
#if !SDL_VERSION_ATLEAST(2, 0, 14)
    return "vpad: this SDL has no virtual controllers (2.0.14 or later has)";
#else
    if (verb == "attach") {
        if (virtualIndex_ >= 0) return "vpad: already attached";
        // Sized by SDL's own controller enums, so the numbers from toSdl and axisToSdl index the
        // virtual joystick directly. The new device is announced like a plugged-in one, and
        // becomes the game's pad only if none is open.
        virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex_ < 0) return "vpad: " + std::string(SDL_GetError());
        virtualStick_ = SDL_JoystickOpen(virtualIndex_);
        return virtualStick_ ? "vpad attached" : "vpad: " + std::string(SDL_GetError());
    }
    if (verb == "detach") {
        if (virtualIndex_ < 0) return "vpad: none attached";
        // Closes only the handle used for setting buttons and axes. If the game was reading this
        // pad, handle closes pad_ when the removal event arrives.
        if (virtualStick_) SDL_JoystickClose(virtualStick_);
        virtualStick_ = nullptr;
        SDL_JoystickDetachVirtual(virtualIndex_);
        virtualIndex_ = -1;
        return "vpad detached";
    }
    if (!virtualStick_) return "vpad: attach one first";
    if (verb == "press" || verb == "hold" || verb == "release") {
        std::optional<PadButton> b = padButtonByName(name);
        int sdl = b ? toSdl(*b) : -1;
        if (sdl < 0) return "vpad: unknown button '" + name + "'";
        SDL_JoystickSetVirtualButton(virtualStick_, sdl, verb == "release" ? 0 : 1);
        // Letting go right here would put the state back before SDL had looked at it, and no press
        // would be reported. handle releases the button once its down event arrives.
        if (verb == "press") releaseAfter_ = sdl;
        return "vpad " + verb + " " + name;
    }
    if (verb == "axis") {
        double v = 0;
        std::optional<PadAxis> a = padAxisByName(name);
        // A missing, non-numeric or out-of-range value is refused, not clamped.
        if (!a || !(words >> v) || !std::isfinite(v) || v < -1 || v > 1) return "vpad: axis NAME VALUE (-1 to 1)";
        double sdl = flipped(*a) ? -v : v;
        // Scaled to SDL's integers: 0.5 gives 16383.5, rounded to 16384. On a stick's y axis 0.5
        // is sent as -16384, and handle flips it back.
        SDL_JoystickSetVirtualAxis(virtualStick_, axisToSdl(*a), Sint16(std::lround(std::clamp(sdl, -1.0, 1.0) * 32767)));
        return "vpad axis " + name;
    }
    return "vpad: attach, detach, press|hold|release BUTTON, axis AXIS VALUE";
#endif
}

} // namespace ws
