/*
 * Turns a recorded run of input into one block of bytes and back. A record holds the state at the
 * start, the frames with what was fed in each, one shared list of keys that frames address by
 * first index and count, and the events. serialize writes these through Writer and ends with a
 * check sum; parse reads them through Reader in the same order and widths, so a field changed in
 * one must change in the other. On a problem parse gives nullopt and a reason, never a partial
 * record.
 */
#include "platform/input_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace ws {

namespace {

constexpr char kMagic[5] = {'W', 'S', 'R', 'E', 'C'};
constexpr uint8_t kVersion = 2;

// Xors in each byte, then multiplies, wrapping at 64 bits. Both constants belong to the format:
// with either changed, parse would reject existing records.
uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct Writer {
    std::string out;
    template <class T>
    void put(const T& v) {
        // Numbers only: a struct could bring padding bytes into the output. They go out in the
        // machine's own byte order, which Reader expects as well.
        static_assert(std::is_arithmetic_v<T>);
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(const std::string& s) {
        put(uint32_t(s.size()));
        out += s;
    }
    void fed(const Input::Fed& f) {
        for (float v : f.pointer) put(v);
        for (float v : f.axes) put(v);
        put(f.buttonHeld);
        put(f.buttonPulse);
        for (float v : f.padAxes) put(v);
        put(f.padHeld);
        put(f.padPulse);
        put(f.padConnected);
    }
};

/// Reads what Writer wrote; the first problem sticks and every later read gives zeros.
struct Reader {
    std::string_view in;
    size_t at = 0;
    std::string why;

    bool ok() const { return why.empty(); }
    void fail(std::string w) {
        if (why.empty()) why = std::move(w);
    }
    template <class T>
    T get() {
        T v{};
        if (!ok()) return v;
        if (in.size() - at < sizeof v) {
            fail("the record is cut short at byte " + std::to_string(in.size()) + " (it needs more than " +
                 std::to_string(at + sizeof v - 1) + ")");
            return v;
        }
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        // Every float and double is read here, so callers need no check of their own for NaN or
        // infinity. at has already moved on, hence the subtraction in the message.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(v)) fail("the record holds a value that is not a number at byte " + std::to_string(at - sizeof v));
        return v;
    }
    std::string text(size_t limit) {
        const uint32_t n = get<uint32_t>();
        if (!ok()) return {};
        // The length is checked before the string is built, so a damaged count cannot ask for
        // gigabytes. at - 4 points back at the length itself.
        if (n > limit || in.size() - at < n) {
            fail("the record is cut short or damaged at byte " + std::to_string(at - 4) + " (a text of " +
                 std::to_string(n) + " bytes)");
            return {};
        }
        std::string s(in.substr(at, n));
        at += n;
        return s;
    }
    void fed(Input::Fed& f) {
        for (float& v : f.pointer) v = get<float>();
        for (float& v : f.axes) v = get<float>();
        f.buttonHeld = get<uint16_t>();
        f.buttonPulse = get<uint16_t>();
        for (float& v : f.padAxes) v = get<float>();
        f.padHeld = get<uint32_t>();
        f.padPulse = get<uint32_t>();
        f.padConnected = get<uint8_t>();
    }
};

} // namespace

// With this capacity reserved, adding frames, keys and events up to their limits does not
// reallocate; clear keeps the capacity.
void InputRecord::reserveRoom() {
    frames.reserve(kMaxFrames);
    keys.reserve(kMaxKeys);
    events.reserve(kMaxEvents);
}

void InputRecord::clear() {
    start = Start{};
    frames.clear();
    keys.clear();
    events.clear();
    full = false;
}

std::string InputRecord::serialize() const {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.put(kVersion);
    w.put(uint8_t(full ? 1 : 0));
    w.put(int32_t(start.scene));
    for (uint32_t v : start.random.s) w.put(v);
    const Time& t = start.clock.time;
    for (double v : {t.gameTime, t.realTime, t.deltaTime, t.unscaledDeltaTime, t.liveTime, t.timeScale,
                     t.fixedDeltaTime, t.maxFrameTime, start.clock.fixedAccumulator})
        w.put(v);
    w.put(int64_t(t.frameCount));
    w.put(uint32_t(t.pauseHolds));
    w.put(int32_t(t.targetFrameRate));
    const Input::Snapshot& in = start.input;
    w.fed(in.fed);
    w.put(uint32_t(in.keys.size()));
    for (const auto& k : in.keys) {
        w.put(k.code);
        w.put(k.bits);
    }
    for (uint8_t b : in.buttons) w.put(b);
    for (uint8_t b : in.pad) w.put(b);
    for (float v : in.padAxesNow) w.put(v);
    for (float v : {in.pointerNow[0], in.pointerNow[1], in.pointerDelta[0], in.pointerDelta[1]}) w.put(v);
    w.put(in.anyDown);
    w.put(uint32_t(start.store.size()));
    // Sorted, so one record always writes the same bytes.
    std::vector<const SettingsStore::Values::value_type*> stored;
    for (const auto& kv : start.store) stored.push_back(&kv);
    std::sort(stored.begin(), stored.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* kv : stored) {
        const std::string& key = kv->first;
        const SettingsStore::Stored& v = kv->second;
        w.text(key);
        w.put(uint8_t(v.isText ? 1 : 0));
        // The flag decides which of the two forms follows. parse reads number as int32_t, so the
        // field has to stay four bytes wide.
        if (v.isText) w.text(v.text);
        else w.put(v.number);
    }
    w.put(uint32_t(frames.size()));
    for (const Frame& f : frames) {
        w.put(f.realDt);
        w.fed(f.fed);
        // A range in the shared key list written below: keyFirst 5 with keyCount 2 means keys 5
        // and 6.
        w.put(f.keyFirst);
        w.put(f.keyCount);
        w.put(f.holds);
    }
    w.put(uint32_t(keys.size()));
    for (const auto& k : keys) {
        w.put(k.code);
        w.put(k.bits);
    }
    w.put(uint32_t(events.size()));
    for (const Event& e : events) {
        w.put(e.frame);
        w.put(uint8_t(e.kind));
        for (float v : e.point) w.put(v);
        // Only the characters before the terminator are written, and strnlen stops at kPathLength
        // if there is none.
        w.text(std::string(e.path, strnlen(e.path, kPathLength)));
    }
    // The sum covers all bytes so far, magic and version included, and must stay the last thing
    // written: parse takes it from the final 8 bytes.
    w.put(fnv1a(w.out));
    return std::move(w.out);
}

std::optional<InputRecord> InputRecord::parse(std::string_view bytes, std::string& why) {
    if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not an input record (it does not begin with WSREC)";
        return std::nullopt;
    }
    // Tested before the sum, so a record of another version is reported as such and not as
    // damaged. The size test above has made sure this byte exists.
    if (uint8_t(bytes[sizeof kMagic]) != kVersion) {
        why = "input record version " + std::to_string(int(uint8_t(bytes[sizeof kMagic]))) + " is not known (this game reads " +
              std::to_string(int(kVersion)) + ")";
        return std::nullopt;
    }
    // 5 bytes of magic, 1 of version and 8 of sum make 14, the least that allows the subtraction
    // below.
    if (bytes.size() < sizeof kMagic + 1 + 8) {
        why = "the record is cut short at byte " + std::to_string(bytes.size());
        return std::nullopt;
    }
    // The check sum first: a damaged record says so, whatever its damage looks like.
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - 8, 8);
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    if (fnv1a(body) != sum) {
        why = "the record is damaged or cut short: its check sum does not match (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    // Starts at byte 6, past magic and version. body leaves out the sum, so a short record cannot
    // have it read as data.
    Reader r{body, sizeof kMagic + 1, {}};
    InputRecord rec;
    rec.full = r.get<uint8_t>() != 0;
    rec.start.scene = r.get<int32_t>();
    for (uint32_t& v : rec.start.random.s) v = r.get<uint32_t>();
    Time& t = rec.start.clock.time;
    for (double* v : {&t.gameTime, &t.realTime, &t.deltaTime, &t.unscaledDeltaTime, &t.liveTime, &t.timeScale,
                      &t.fixedDeltaTime, &t.maxFrameTime, &rec.start.clock.fixedAccumulator})
        *v = r.get<double>();
    t.frameCount = r.get<int64_t>();
    t.pauseHolds = r.get<uint32_t>();
    t.targetFrameRate = r.get<int32_t>();
    Input::Snapshot& in = rec.start.input;
    r.fed(in.fed);
    const uint32_t startKeys = r.get<uint32_t>();
    // For start keys only the number is checked, not the codes; Input::restore skips codes out of
    // range.
    if (startKeys > size_t(Key::Count)) r.fail("the record's start lists " + std::to_string(startKeys) + " keys, more than there are");
    for (uint32_t i = 0; i < startKeys && r.ok(); ++i) {
        Input::FedKey k;
        k.code = r.get<uint16_t>();
        k.bits = r.get<uint8_t>();
        in.keys.push_back(k);
    }
    for (uint8_t& b : in.buttons) b = r.get<uint8_t>();
    for (uint8_t& b : in.pad) b = r.get<uint8_t>();
    for (float& v : in.padAxesNow) v = r.get<float>();
    for (float* v : {&in.pointerNow[0], &in.pointerNow[1], &in.pointerDelta[0], &in.pointerDelta[1]}) *v = r.get<float>();
    in.anyDown = r.get<uint8_t>();
    const uint32_t stored = r.get<uint32_t>();
    if (stored > 100000) r.fail("the record's start holds " + std::to_string(stored) + " stored values, more than it may");
    for (uint32_t i = 0; i < stored && r.ok(); ++i) {
        std::string key = r.text(4096);
        SettingsStore::Stored v;
        v.isText = r.get<uint8_t>() != 0;
        if (v.isText) v.text = r.text(1u << 20);
        else v.number = r.get<int32_t>();
        rec.start.store.emplace(std::move(key), std::move(v));
    }
    const uint32_t nFrames = r.get<uint32_t>();
    // The count is checked before the resize, so a false one cannot cause a huge allocation.
    if (nFrames > kMaxFrames)
        r.fail("the record holds " + std::to_string(nFrames) + " frames, more than the " + std::to_string(kMaxFrames) + " it may");
    if (r.ok()) rec.frames.resize(nFrames);
    for (Frame& f : rec.frames) {
        if (!r.ok()) break;
        f.realDt = r.get<double>();
        r.fed(f.fed);
        f.keyFirst = r.get<uint32_t>();
        f.keyCount = r.get<uint16_t>();
        f.holds = uint8_t(r.get<uint8_t>() & kOutsideHolds);
        // NaN has already failed in get, so a sign test is enough. The index comes from the
        // address, which needs f to be a reference into frames.
        if (r.ok() && f.realDt < 0) r.fail("frame " + std::to_string(&f - rec.frames.data()) + " has a negative duration");
    }
    const uint32_t nKeys = r.get<uint32_t>();
    if (nKeys > kMaxKeys) r.fail("the record holds " + std::to_string(nKeys) + " keys, more than the " + std::to_string(kMaxKeys) + " it may");
    for (uint32_t i = 0; i < nKeys && r.ok(); ++i) {
        Input::FedKey k;
        k.code = r.get<uint16_t>();
        k.bits = r.get<uint8_t>();
        if (k.code >= Key::Count) r.fail("key " + std::to_string(i) + " has the code " + std::to_string(k.code) + ", beyond the last");
        rec.keys.push_back(k);
    }
    // Keys follow frames in the file, so these ranges can be checked only now. The sum is widened
    // to size_t: in 32 bits, keyFirst 4294967295 plus 1 would wrap to 0 and pass.
    for (size_t i = 0; i < rec.frames.size() && r.ok(); ++i) {
        const Frame& f = rec.frames[i];
        if (size_t(f.keyFirst) + f.keyCount > rec.keys.size())
            r.fail("frame " + std::to_string(i) + " names keys beyond the " + std::to_string(rec.keys.size()) + " recorded");
    }
    const uint32_t nEvents = r.get<uint32_t>();
    if (nEvents > kMaxEvents)
        r.fail("the record holds " + std::to_string(nEvents) + " events, more than the " + std::to_string(kMaxEvents) + " it may");
    for (uint32_t i = 0; i < nEvents && r.ok(); ++i) {
        Event e;
        e.frame = r.get<uint32_t>();
        const uint8_t kind = r.get<uint8_t>();
        if (kind > uint8_t(EventKind::Aim)) r.fail("event " + std::to_string(i) + " is of an unknown kind " + std::to_string(kind));
        e.kind = EventKind(kind);
        for (float& v : e.point) v = r.get<float>();
        // The limit leaves room for a final zero in path. memcpy adds none, so it has to come from
        // Event's own initial values.
        const std::string path = r.text(kPathLength - 1);
        std::memcpy(e.path, path.data(), path.size());
        // A frame equal to the count is allowed: with 10 frames, 0 to 10 pass, 10 standing for the
        // point after the last one.
        if (r.ok() && e.frame > rec.frames.size())
            r.fail("event " + std::to_string(i) + " comes at frame " + std::to_string(e.frame) + ", after the last");
        rec.events.push_back(e);
    }
    // Leftover bytes mean that writer and reader disagree about the layout, even though the sum
    // matched.
    if (r.ok() && r.at != body.size())
        r.fail("the record has " + std::to_string(body.size() - r.at) + " bytes too many after byte " + std::to_string(r.at));
    if (!r.ok()) {
        why = r.why;
        return std::nullopt;
    }
    return rec;
}

} // namespace ws
