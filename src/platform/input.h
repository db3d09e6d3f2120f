// Touch controls: named axes, named buttons, key codes, the pointer and the cursor.
//
// The game reads its controls by name ("Mouse X", "Fire1") and by key code (304 left shift,
// 114 R). Feeders set what is held and where the pointer is: the console now, the window
// later, and the on-screen touch controls of ui.h. At the start of every frame the world
// turns what the feeders set into this frame's state, so "pressed this frame" (getButtonDown,
// getKeyDown) holds for exactly one frame and "released this frame" for one frame after.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up (the game's
// convention; see camera.h). A touch shows as pointer button 0 at the touch's position: the
// game reads only the primary pointer.
//
//   Input& in = world.module<Input>();
//   if (in.getButtonDown("Fire1")) shoot();
//   if (in.getKey(Key::LeftShift)) boost(1.7f);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine.h"
#include "platform/gamepad.h"
#include "platform/math.h"

namespace ws {

/// Key codes the game uses (the codes are the game's own numbers: letters are their
/// lower-case character codes).
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Alpha0 = 48; ///< '0'; Alpha0 + n for the digit n
inline constexpr int A = 97;      ///< 'a'; A + n for the n-th letter
inline constexpr int C = 99;
inline constexpr int Q = 113;
inline constexpr int R = 114;
inline constexpr int V = 118;
inline constexpr int X = 120;
inline constexpr int Z = 122;
inline constexpr int Delete = 127;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int RightShift = 303;
inline constexpr int LeftShift = 304;
inline constexpr int RightControl = 305;
inline constexpr int LeftControl = 306;
inline constexpr int RightAlt = 307;
inline constexpr int LeftAlt = 308;
inline constexpr int Mouse0 = 323; ///< primary pointer button (a touch); Mouse0 + b for button b
inline constexpr int Mouse1 = 324;
inline constexpr int Mouse2 = 325;
/// Codes run from 0 to Count - 1.
inline constexpr int Count = 512;
} // namespace Key

/// The code of a key by its console name ("LeftShift", "Tab", "R", "r", "7", "Mouse0"), or -1.
int keyCodeByName(std::string_view name);
/// The console name of a key code ("LeftShift"), or "" for a code without one.
std::string_view keyName(int code);

/// What the cursor may do (the window applies it).
enum class CursorLock { None, Locked, Confined };

class Input : public FrameService {
public:
    explicit Input(Engine& world);
    ~Input() override;

    // ---- reading (game code) ------------------------------------------------------------
    /// The axis value this frame ("Mouse X": look drag, "Horizontal": -1..1, "Mouse
    /// ScrollWheel": scroll steps). An unknown name reads 0 and is reported once.
    float getAxis(std::string_view name) const;
    /// The same value without smoothing; the touch controls feed finished values, so both
    /// read alike.
    float getAxisRaw(std::string_view name) const;
    /// Whether the named button ("Fire1", "Fire2", "Jump") is held this frame. An unknown
    /// name reads false and is reported once.
    bool getButton(std::string_view name) const;
    /// Whether it went down at the start of this frame (true for exactly one frame).
    bool getButtonDown(std::string_view name) const;
    /// Whether it came up at the start of this frame.
    bool getButtonUp(std::string_view name) const;
    /// Key held / went down / came up this frame; `code` is a Key:: code (0..Key::Count-1).
    /// Another code reads false and is reported once.
    bool getKey(int code) const;
    bool getKeyDown(int code) const;
    bool getKeyUp(int code) const;
    /// Pointer button 0 (primary, a touch), 1 (secondary) or 2 (middle).
    bool getMouseButton(int button) const { return getKey(Key::Mouse0 + button); }
    bool getMouseButtonDown(int button) const { return getKeyDown(Key::Mouse0 + button); }
    bool getMouseButtonUp(int button) const { return getKeyUp(Key::Mouse0 + button); }
    /// Pointer position this frame in screen pixels (x, y, 0); the screen centre until a
    /// feeder moves it.
    Vec3 mousePosition() const { return pointer_; }
    /// How far the pointer moved since the previous frame, pixels.
    Vec3 mouseDelta() const { return pointerDelta_; }
    // ---- the game controller (gamepad.h) -----------------------------------------------
    /// Whether a controller is plugged in (the window says so as pads come and go).
    bool padConnected() const { return padConnected_; }
    /// An axis this frame: sticks -1..1 with the dead zone taken out, triggers 0..1.
    float padAxis(PadAxis a) const;
    /// A pad button held / went down / came up this frame (as getButton and friends).
    bool padButton(PadButton b) const;
    bool padButtonDown(PadButton b) const;
    bool padButtonUp(PadButton b) const;

    /// Whether any key or button went down this frame.
    bool anyKeyDown() const { return anyDown_; }

    /// Cursor shown (true by default).
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool on) { cursorVisible_ = on; }
    /// Cursor held in place (Locked) or kept in the window (Confined).
    CursorLock cursorLockState() const { return cursorLock_; }
    void setCursorLockState(CursorLock s) { cursorLock_ = s; }

    // ---- names ----------------------------------------------------------------------------
    /// Known from the start: axes "Mouse X", "Mouse Y", "Horizontal", "Vertical",
    /// "Mouse ScrollWheel"; buttons "Fire1", "Fire2", "Jump". Games may add more.
    void defineAxis(std::string_view name);
    void defineButton(std::string_view name);
    bool hasAxis(std::string_view name) const { return axisIndex_.count(name) != 0; }
    bool hasButton(std::string_view name) const { return buttonIndex_.count(name) != 0; }
    /// The known names, in the order they were defined.
    const std::vector<std::string>& axisNames() const { return axisNames_; }
    const std::vector<std::string>& buttonNames() const { return buttonNames_; }

    // ---- feeding (console, window, on-screen controls); takes effect at the next frame ----
    /// Sets an axis; it keeps the value until set again. False (and a log line) for an
    /// unknown name or a value that is not finite.
    bool setAxis(std::string_view name, float value);
    /// Holds or lets go of a named button. False for an unknown name.
    bool setButton(std::string_view name, bool held);
    /// Presses a named button for one frame: down at the next frame, up at the one after.
    bool pressButton(std::string_view name);
    /// Holds or lets go of a key. False for a code out of range.
    bool setKey(int code, bool held);
    /// Presses a key for one frame.
    bool pressKey(int code);
    /// Moves the pointer (screen pixels). False for coordinates that are not finite.
    bool setMousePosition(Vec3 screen);

    /// A controller came or went; going lets go of all its buttons and axes.
    void setPadConnected(bool on);
    /// Sets a pad axis (clamped to its range). False (and a log line) for a value that is
    /// not finite.
    bool setPadAxis(PadAxis a, float value);
    /// Holds or lets go of a pad button; the trigger buttons follow their axes instead.
    bool setPadButton(PadButton b, bool held);
    /// Presses a pad button for one frame.
    bool pressPadButton(PadButton b);

    /// Start of the frame: this frame's held state and edges from what the feeders set.
    void frameBegin() override;

    // ---- recording and replaying (platform/input_tape.h) ------------------------------------
    static constexpr size_t kTapeAxes = 8;
    static constexpr size_t kTapeButtons = 16;
    /// One key as fed: its code and held (bit 0) / a one-frame press waiting (bit 1).
    struct FedKey {
        uint16_t code = 0;
        uint8_t bits = 0;
    };
    /// What the feeders set for the coming frame, but the keys (FedKey): all a frame's
    /// outcome depends on from the input's side.
    struct Fed {
        float pointer[2] = {};
        float axes[kTapeAxes] = {};
        uint16_t buttonHeld = 0, buttonPulse = 0;
        float padAxes[size_t(PadAxis::Count)] = {};
        uint32_t padHeld = 0, padPulse = 0;
        uint8_t padConnected = 0;
    };
    /// Whether this input fits a record (at most kTapeAxes axes and kTapeButtons buttons).
    bool recordable() const { return axes_.size() <= kTapeAxes && buttons_.size() <= kTapeButtons; }
    /// The fed state, and up to `maxKeys` fed keys into `keys`; returns how many keys are fed
    /// (more than `maxKeys` means some were left out).
    size_t captureFed(Fed& out, FedKey* keys, size_t maxKeys) const;
    /// The axes as they read now (they are read live, not taken at the frame's start).
    void captureAxes(float (&axes)[kTapeAxes]) const;
    void applyAxes(const float (&axes)[kTapeAxes]);
    /// Puts a captured fed state in place of what the feeders set (the keys not listed are let go).
    void applyFed(const Fed& fed, const FedKey* keys, size_t keyCount);
    /// Everything the input holds, fed and derived: a level's starting point for a replay.
    struct Snapshot {
        Fed fed;
        /// Per key, button and pad button: held 1, pulse 2, pulseLive 4, now 8, before 16.
        std::vector<FedKey> keys; ///< the keys that are not idle
        uint8_t buttons[kTapeButtons] = {};
        uint8_t pad[size_t(PadButton::Count)] = {};
        float padAxesNow[size_t(PadAxis::Count)] = {};
        float pointerNow[2] = {}, pointerDelta[2] = {};
        uint8_t anyDown = 0;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& s);

private:
    /// One button or key: what the feeders say, and this frame's and the last frame's state.
    struct Switch {
        bool held = false;      // fed
        bool pulse = false;     // a one-frame press waiting for the next frame
        bool pulseLive = false; // that press is what holds it this frame
        bool now = false;
        bool before = false;
        bool listed = false; // keys: in liveKeys_
        bool idle() const { return !held && !pulse && !pulseLive && !now && !before; }
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;

    static void advance(Switch& s);
    const Switch* button(std::string_view name) const;
    const Switch* key(int code) const;
    void touchKey(int code);

    Engine& world_;
    NameIndex axisIndex_, buttonIndex_;
    std::vector<std::string> axisNames_, buttonNames_;
    std::vector<float> axes_;
    std::vector<Switch> buttons_;
    std::vector<Switch> keys_;
    Switch pad_[size_t(PadButton::Count)];
    float padAxesFed_[size_t(PadAxis::Count)] = {};
    float padAxes_[size_t(PadAxis::Count)] = {};
    bool padConnected_ = false;
    std::vector<int> liveKeys_; // keys that are or were just down: the only ones a frame looks at
    Vec3 pointerFed_, pointer_, pointerDelta_;
    bool anyDown_ = false;
    bool cursorVisible_ = true;
    CursorLock cursorLock_ = CursorLock::None;
    // Names already reported, so a misspelt name read every frame is said once and costs
    // no allocation after that.
    mutable std::unordered_set<std::string, NameHash, std::equal_to<>> warnedAxes_, warnedButtons_;
    mutable std::unordered_set<int> warnedCodes_;
};

} // namespace ws
