// Touch controls: the state the feeders set, turned into per-frame state and edges.
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace ws {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// Console names of the keys that are not a single letter or digit.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Return", Key::Return},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Delete", Key::Delete},
    {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
    {"RightArrow", Key::RightArrow},
    {"LeftArrow", Key::LeftArrow},
    {"RightShift", Key::RightShift},
    {"LeftShift", Key::LeftShift},
    {"RightControl", Key::RightControl},
    {"LeftControl", Key::LeftControl},
    {"RightAlt", Key::RightAlt},
    {"LeftAlt", Key::LeftAlt},
    {"Mouse0", Key::Mouse0},
    {"Mouse1", Key::Mouse1},
    {"Mouse2", Key::Mouse2},
};

// Letter and digit names, so keyName can hand out a view that lives for the process.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kDigits[] = "0123456789";

} // namespace

// Letters match in either case and are mapped by offset, which needs the codes of A to Z and of 0
// to 9 to be consecutive: 'c' gives Key::A + 2, '7' gives Key::Alpha0 + 7. Longer names must match
// the table exactly, case included. The -1 for an unknown name lies outside the range that key()
// and setKey accept.
int keyCodeByName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') return Key::A + (c - 'A');
        if (c >= 'a' && c <= 'z') return Key::A + (c - 'a');
        if (c >= '0' && c <= '9') return Key::Alpha0 + (c - '0');
        return -1;
    }
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.code;
    return -1;
}

// The inverse of keyCodeByName, with letters in upper case. A letter or digit comes back as a
// one-character view into the middle of its array, so it is not zero-terminated there: Key::A + 2
// views just "C". Codes without a name give an empty view.
std::string_view keyName(int code) {
    if (code >= Key::A && code < Key::A + 26) return std::string_view(kLetters + (code - Key::A), 1);
    if (code >= Key::Alpha0 && code < Key::Alpha0 + 10) return std::string_view(kDigits + (code - Key::Alpha0), 1);
    for (const NamedKey& k : kNamedKeys)
        if (k.code == code) return k.name;
    return {};
}

// The order of definition fixes the index of each axis and button, and captureFed stores them by
// that index: Horizontal is axis slot 2, Jump is bit 2 of the button masks. Reordering these lists
// would change what an existing record means.
Input::Input(Engine& world) : world_(world), keys_(Key::Count) {
    liveKeys_.reserve(16);
    for (const char* a : {"Mouse X", "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel"}) defineAxis(a);
    for (const char* b : {"Fire1", "Fire2", "Jump"}) defineButton(b);
    // Headless there is no finger: the pointer rests on the crosshair.
    pointerFed_ = pointer_ = {float(world_.config().screenWidth) * 0.5f, float(world_.config().screenHeight) * 0.5f, 0};
}

Input::~Input() = default;

void Input::defineAxis(std::string_view name) {
    if (axisIndex_.count(name)) return;
    axisIndex_.emplace(std::string(name), axes_.size());
    axisNames_.emplace_back(name);
    axes_.push_back(0);
}

void Input::defineButton(std::string_view name) {
    if (buttonIndex_.count(name)) return;
    buttonIndex_.emplace(std::string(name), buttons_.size());
    buttonNames_.emplace_back(name);
    buttons_.emplace_back();
}

// ---- reading ---------------------------------------------------------------------------

float Input::getAxis(std::string_view name) const {
    auto it = axisIndex_.find(name);
    if (it == axisIndex_.end()) {
        if (!warnedAxes_.count(name)) {
            warnedAxes_.emplace(name);
            logWarning("INPUT: unknown axis '" + std::string(name) + "' reads 0");
        }
        return 0;
    }
    return axes_[it->second];
}

float Input::getAxisRaw(std::string_view name) const { return getAxis(name); }

// Shared lookup for the three button readers; null makes them all answer false. The pointer goes
// into buttons_, which defineButton can move when it grows, so it must not be kept.
const Input::Switch* Input::button(std::string_view name) const {
    auto it = buttonIndex_.find(name);
    if (it == buttonIndex_.end()) {
        if (!warnedButtons_.count(name)) {
            warnedButtons_.emplace(name);
            logWarning("INPUT: unknown button '" + std::string(name) + "' reads as not pressed");
        }
        return nullptr;
    }
    return &buttons_[it->second];
}

const Input::Switch* Input::key(int code) const {
    if (code < 0 || code >= Key::Count) {
        if (warnedCodes_.insert(code).second)
            logWarning("INPUT: unknown key code " + std::to_string(code) + " reads as not pressed (codes are 0 to " +
                       std::to_string(Key::Count - 1) + ")");
        return nullptr;
    }
    return &keys_[size_t(code)];
}

bool Input::getButton(std::string_view name) const {
    const Switch* s = button(name);
    return s && s->now;
}
// The edge lasts from one frameBegin to the next, since now and before change only in advance, or
// when restore puts back a snapshot.
bool Input::getButtonDown(std::string_view name) const {
    const Switch* s = button(name);
    return s && s->now && !s->before;
}
bool Input::getButtonUp(std::string_view name) const {
    const Switch* s = button(name);
    return s && !s->now && s->before;
}
bool Input::getKey(int code) const {
    const Switch* s = key(code);
    return s && s->now;
}
bool Input::getKeyDown(int code) const {
    const Switch* s = key(code);
    return s && s->now && !s->before;
}
bool Input::getKeyUp(int code) const {
    const Switch* s = key(code);
    return s && !s->now && s->before;
}

// ---- feeding ---------------------------------------------------------------------------

bool Input::setAxis(std::string_view name, float value) {
    auto it = axisIndex_.find(name);
    if (it == axisIndex_.end()) {
        logWarning("INPUT: setAxis: unknown axis '" + std::string(name) + "'");
        return false;
    }
    if (!std::isfinite(value)) {
        logWarning("INPUT: setAxis: axis '" + std::string(name) + "' given a value that is not finite; kept " +
                   std::to_string(axes_[it->second]));
        return false;
    }
    // Goes straight into the array getAxis reads, so the value shows at once, without waiting for
    // frameBegin as switches, pad axes and the pointer do.
    axes_[it->second] = value;
    return true;
}

bool Input::setButton(std::string_view name, bool held) {
    auto it = buttonIndex_.find(name);
    if (it == buttonIndex_.end()) {
        logWarning("INPUT: setButton: unknown button '" + std::string(name) + "'");
        return false;
    }
    buttons_[it->second].held = held;
    return true;
}

bool Input::pressButton(std::string_view name) {
    auto it = buttonIndex_.find(name);
    if (it == buttonIndex_.end()) {
        logWarning("INPUT: pressButton: unknown button '" + std::string(name) + "'");
        return false;
    }
    // Only a flag: several presses before the next frameBegin count as one.
    buttons_[it->second].pulse = true;
    return true;
}

bool Input::setKey(int code, bool held) {
    if (code < 0 || code >= Key::Count) {
        logWarning("INPUT: setKey: key code " + std::to_string(code) + " is out of range");
        return false;
    }
    keys_[size_t(code)].held = held;
    // frameBegin advances only listed keys, so without this the change would not reach now.
    touchKey(code);
    return true;
}

bool Input::pressKey(int code) {
    if (code < 0 || code >= Key::Count) {
        logWarning("INPUT: pressKey: key code " + std::to_string(code) + " is out of range");
        return false;
    }
    keys_[size_t(code)].pulse = true;
    touchKey(code);
    return true;
}

bool Input::setMousePosition(Vec3 screen) {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        logWarning("INPUT: setMousePosition: coordinates that are not finite; the pointer stays where it was");
        return false;
    }
    pointerFed_ = {screen.x, screen.y, 0};
    return true;
}

// ---- the game controller ----------------------------------------------------------------

namespace {
bool isTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }
bool validPad(PadButton b, const char* what) {
    if (b < PadButton::Count) return true;
    logWarning(std::string("INPUT: ") + what + ": pad button " + std::to_string(int(b)) + " does not exist");
    return false;
}
} // namespace

// Sticks pass through the dead zone at reading time, while padAxes_ keeps the values as fed.
// Triggers run from 0 to 1 and come back unshaped.
float Input::padAxis(PadAxis a) const {
    if (a >= PadAxis::Count) return 0;
    float v = padAxes_[size_t(a)];
    return isTrigger(a) ? v : padDeadZone(v);
}

bool Input::padButton(PadButton b) const { return b < PadButton::Count && pad_[size_t(b)].now; }
bool Input::padButtonDown(PadButton b) const {
    return b < PadButton::Count && pad_[size_t(b)].now && !pad_[size_t(b)].before;
}
bool Input::padButtonUp(PadButton b) const {
    return b < PadButton::Count && !pad_[size_t(b)].now && pad_[size_t(b)].before;
}

// Clears only the fed side; now stays as it is until frameBegin, which then turns a held button
// into a normal release edge. The fed axes must be cleared too, since frameBegin derives the
// triggers' held from them.
void Input::setPadConnected(bool on) {
    padConnected_ = on;
    if (on) return;
    // A pad pulled out mid-shot must not leave the trigger held.
    for (Switch& s : pad_) s.held = s.pulse = false;
    for (float& v : padAxesFed_) v = 0;
}

bool Input::setPadAxis(PadAxis a, float value) {
    if (a >= PadAxis::Count) return false;
    if (!std::isfinite(value)) {
        logWarning("INPUT: setPadAxis: axis " + std::string(padAxisName(a)) + " given a value that is not finite; kept " +
                   std::to_string(padAxesFed_[size_t(a)]));
        return false;
    }
    padAxesFed_[size_t(a)] = std::clamp(value, isTrigger(a) ? 0.0f : -1.0f, 1.0f);
    return true;
}

bool Input::setPadButton(PadButton b, bool held) {
    if (!validPad(b, "setPadButton")) return false;
    // frameBegin overwrites the triggers' held from their axes, so a value written to pad_ here
    // would be lost. The axis is fed instead, as a full pull or a full release.
    if (b == PadButton::LeftTrigger || b == PadButton::RightTrigger)
        return setPadAxis(b == PadButton::LeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger, held ? 1.0f : 0.0f);
    pad_[size_t(b)].held = held;
    return true;
}

bool Input::pressPadButton(PadButton b) {
    if (!validPad(b, "pressPadButton")) return false;
    pad_[size_t(b)].pulse = true;
    return true;
}

// ---- the frame -------------------------------------------------------------------------

void Input::touchKey(int code) {
    Switch& s = keys_[size_t(code)];
    // The flag keeps a code in liveKeys_ only once. Listed twice, a key would be advanced twice in
    // one frame and its edge would be lost, because the second pass copies now into before.
    if (s.listed) return;
    s.listed = true;
    liveKeys_.push_back(code);
}

// held is the fed state, pulse a press waiting to be shown, pulseLive a press being shown. Take
// two quick presses without held: the first frame shows down; a second press then arrives, the
// next frame shows up and leaves pulse set, and the frame after that shows down again. With held
// set there is no gap, so the second press gives no new edge.
void Input::advance(Switch& s) {
    s.before = s.now;
    if (s.pulse && s.pulseLive && !s.held) {
        // A second press right after the first: let go for one frame so it counts again.
        s.pulseLive = false;
        s.now = false;
    } else if (s.pulse) {
        // A one-frame press: down now, and let go at the next frame unless fed as held.
        s.pulse = false;
        s.pulseLive = true;
        s.now = true;
    } else if (s.pulseLive) {
        s.pulseLive = false;
        s.now = s.held;
    } else {
        s.now = s.held;
    }
}

// Latches what was fed since the last call. It has to run once per frame, before the frame's
// readers: a second call copies now into before and wipes out the edges.
void Input::frameBegin() {
    anyDown_ = false;
    for (Switch& s : buttons_) {
        advance(s);
        anyDown_ |= s.now && !s.before;
    }
    // Advances the listed keys and packs those still in use to the front in the same pass. w never
    // passes the reading position, so no unread code is overwritten: of three codes with the
    // middle one idle, the third moves to slot 1 and the list shrinks to two.
    size_t w = 0;
    for (int code : liveKeys_) {
        Switch& s = keys_[size_t(code)];
        advance(s);
        anyDown_ |= s.now && !s.before;
        if (s.idle())
            s.listed = false;
        else
            liveKeys_[w++] = code;
    }
    liveKeys_.resize(w);
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) padAxes_[i] = padAxesFed_[i];
    // The triggers' held comes from the axes just latched, so this has to sit between the axis
    // copy and the loop that advances pad_.
    pad_[size_t(PadButton::LeftTrigger)].held = padAxes_[size_t(PadAxis::LeftTrigger)] >= kTriggerPressed;
    pad_[size_t(PadButton::RightTrigger)].held = padAxes_[size_t(PadAxis::RightTrigger)] >= kTriggerPressed;
    for (Switch& s : pad_) {
        advance(s);
        anyDown_ |= s.now && !s.before;
    }
    // The delta needs the old pointer_, so it is taken before the overwrite: fed 110 after 100
    // gives 10, and 0 in the next frame if nothing new is fed.
    pointerDelta_ = pointerFed_ - pointer_;
    pointer_ = pointerFed_;
}

// ---- recording and replaying --------------------------------------------------------------

namespace {
// Bits 1 and 2 mean the same as in the keys captureFed writes; restore unpacks all five. A
// one-frame press being shown is pulseLive and now: 4 + 8 = 12.
uint8_t bitsOf(bool held, bool pulse, bool pulseLive, bool now, bool before) {
    return uint8_t((held ? 1 : 0) | (pulse ? 2 : 0) | (pulseLive ? 4 : 0) | (now ? 8 : 0) | (before ? 16 : 0));
}
} // namespace

// Copies what has been fed, not what frameBegin made of it. The return value counts all held or
// pulsed keys, even those that did not fit, so a result above maxKeys means the list was
// truncated. With maxKeys 0 the array is not touched and may be null.
size_t Input::captureFed(Fed& out, FedKey* keys, size_t maxKeys) const {
    out = Fed{};
    out.pointer[0] = pointerFed_.x;
    out.pointer[1] = pointerFed_.y;
    for (size_t i = 0; i < axes_.size() && i < kTapeAxes; ++i) out.axes[i] = axes_[i];
    for (size_t i = 0; i < buttons_.size() && i < kTapeButtons; ++i) {
        if (buttons_[i].held) out.buttonHeld |= uint16_t(1u << i);
        if (buttons_[i].pulse) out.buttonPulse |= uint16_t(1u << i);
    }
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) out.padAxes[i] = padAxesFed_[i];
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) {
        if (pad_[i].held) out.padHeld |= 1u << i;
        if (pad_[i].pulse) out.padPulse |= 1u << i;
    }
    out.padConnected = padConnected_ ? 1 : 0;
    size_t n = 0;
    for (int code : liveKeys_) {
        const Switch& k = keys_[size_t(code)];
        if (!k.held && !k.pulse) continue;
        if (n < maxKeys) keys[n] = {uint16_t(code), uint8_t((k.held ? 1 : 0) | (k.pulse ? 2 : 0))};
        ++n;
    }
    return n;
}

void Input::captureAxes(float (&axes)[kTapeAxes]) const {
    for (size_t i = 0; i < kTapeAxes; ++i) axes[i] = i < axes_.size() ? axes_[i] : 0;
}

void Input::applyAxes(const float (&axes)[kTapeAxes]) {
    for (size_t i = 0; i < axes_.size() && i < kTapeAxes; ++i) axes_[i] = axes[i];
}

// The counterpart of captureFed: it replaces the fed state, and frameBegin must follow before
// switches, pad axes and the pointer show it. The named axes change at once.
void Input::applyFed(const Fed& fed, const FedKey* keys, size_t keyCount) {
    pointerFed_ = {fed.pointer[0], fed.pointer[1], 0};
    for (size_t i = 0; i < axes_.size() && i < kTapeAxes; ++i) axes_[i] = fed.axes[i];
    for (size_t i = 0; i < buttons_.size() && i < kTapeButtons; ++i) {
        buttons_[i].held = (fed.buttonHeld >> i) & 1u;
        buttons_[i].pulse = (fed.buttonPulse >> i) & 1u;
    }
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) padAxesFed_[i] = fed.padAxes[i];
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) {
        pad_[i].held = (fed.padHeld >> i) & 1u;
        pad_[i].pulse = (fed.padPulse >> i) & 1u;
    }
    padConnected_ = fed.padConnected != 0;
    // The incoming list names only keys that are held or pulsed, so the others have to be let go
    // first. They stay listed, which lets frameBegin give them their release edge.
    for (int code : liveKeys_) keys_[size_t(code)].held = keys_[size_t(code)].pulse = false;
    for (size_t i = 0; i < keyCount; ++i) {
        if (keys[i].code >= Key::Count) continue;
        Switch& k = keys_[keys[i].code];
        k.held = keys[i].bits & 1u;
        k.pulse = keys[i].bits & 2u;
        touchKey(keys[i].code);
    }
}

Input::Snapshot Input::snapshot() const {
    Snapshot s;
    // Called for the fed part alone; the loop below stores the keys with all five bits, which
    // captureFed does not record.
    captureFed(s.fed, nullptr, 0);
    for (int code : liveKeys_) {
        const Switch& k = keys_[size_t(code)];
        if (!k.idle()) s.keys.push_back({uint16_t(code), bitsOf(k.held, k.pulse, k.pulseLive, k.now, k.before)});
    }
    for (size_t i = 0; i < buttons_.size() && i < kTapeButtons; ++i) {
        const Switch& b = buttons_[i];
        s.buttons[i] = bitsOf(b.held, b.pulse, b.pulseLive, b.now, b.before);
    }
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) {
        const Switch& b = pad_[i];
        s.pad[i] = bitsOf(b.held, b.pulse, b.pulseLive, b.now, b.before);
    }
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) s.padAxesNow[i] = padAxes_[i];
    s.pointerNow[0] = pointer_.x;
    s.pointerNow[1] = pointer_.y;
    s.pointerDelta[0] = pointerDelta_.x;
    s.pointerDelta[1] = pointerDelta_.y;
    s.anyDown = anyDown_ ? 1 : 0;
    return s;
}

void Input::restore(const Snapshot& s) {
    auto put = [](Switch& w, uint8_t bits) {
        w.held = bits & 1u;
        w.pulse = bits & 2u;
        w.pulseLive = bits & 4u;
        w.now = bits & 8u;
        w.before = bits & 16u;
    };
    // applyFed clears only held and pulse, so now, before and pulseLive of the live keys are wiped
    // here; otherwise a key missing from the snapshot would keep its old edge.
    for (int code : liveKeys_) put(keys_[size_t(code)], 0);
    applyFed(s.fed, nullptr, 0);
    for (const FedKey& k : s.keys) {
        if (k.code >= Key::Count) continue;
        put(keys_[k.code], k.bits);
        touchKey(k.code);
    }
    for (size_t i = 0; i < buttons_.size() && i < kTapeButtons; ++i) put(buttons_[i], s.buttons[i]);
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) put(pad_[i], s.pad[i]);
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) padAxes_[i] = s.padAxesNow[i];
    pointer_ = {s.pointerNow[0], s.pointerNow[1], 0};
    pointerDelta_ = {s.pointerDelta[0], s.pointerDelta[1], 0};
    anyDown_ = s.anyDown != 0;
}

} // namespace ws
