/*
 * Runs one-line commands against a live world and turns a whole script of them into an exit
 * status. Each line is cut into words, its first word picks a handler from a table, and the
 * handler turns the rest into values: literals, or places in the running game that are reached one
 * dotted segment at a time and can be read or written later. Failures leave from any depth as a
 * ConsoleFailure, which run turns into a message and a status: 1 when a check or a save failed, 2
 * when the line could not be carried out. Frames go through runFrame, which keeps the chosen pace.
 */
#include "app/console.h"

#include "app/console_services.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/ad_clearance.h"
#include "platform/render/text_layout.h"
#include "platform/ui.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/input_tape.h"
#include "hunt/hunt_checksum.h"
#include "hunt/kill_replay.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"

namespace ws {

namespace {
// Bounds on what a script line may ask, so a typo or a hostile script ends with a message
// instead of running for ever.
constexpr double kMaxScriptSeconds = 3600;   // wait, wait-real, until ... within
constexpr int64_t kMaxScriptFrames = 216000; // an hour at 60 frames per second
constexpr double kMaxTimeScale = 100;
// The floor bounds the work a script can ask for: at 1e-4 one game second is 10,000 physics steps.
constexpr double kMinFixedStep = 1e-4; // seconds per physics step
} // namespace

// ---- words ------------------------------------------------------------------------------

bool tokenizeConsoleLine(std::string_view line, std::vector<ConsoleToken>& out, std::string& error) {
    // The list is refilled from nothing. On failure it holds the words before the bad one, so
    // callers go by the returned false.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as blank, so a script saved with Windows line ends reads the
        // same.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // A # starts a comment only where a word would start: a#b is one word, and inside quotes
        // it is plain text.
        if (c == '#') break;
        ConsoleToken t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') { closed = true; break; }
                if (d == '\\') {
                    // A backslash as the last character leaves the loop with closed still false,
                    // so it is reported as unterminated text.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e == '"' || e == '\\') t.text += e;
                    else if (e == 'n') t.text += '\n'; // a line break, for texts of several lines
                    else { error = std::string("unknown escape \\") + e + " in quoted text"; return false; }
                } else {
                    t.text += d;
                }
            }
            if (!closed) { error = "unterminated quoted text"; return false; }
            // Without this test "a"b would come out as two words, with no sign of the missing
            // space.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "quoted text must be followed by a space";
                return false;
            }
        } else {
            // @"Name with spaces".field keeps its quotes for resolve() to read.
            bool quotedName = line.substr(i, 2) == "@\"";
            // The name is copied with its quotes, so @"Big Deer".tag stays one word in spite of
            // the blank; what follows the closing quote is picked up by the plain-word loop below.
            if (quotedName) {
                t.text += "@\"";
                i += 2;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    // An escaped character is copied together with its backslash, so \" does not
                    // end the name here and resolve can undo the escape later.
                    if (d == '\\' && i < line.size()) { t.text += d; t.text += line[i++]; continue; }
                    t.text += d;
                    if (d == '"') { closed = true; break; }
                }
                if (!closed) { error = "unterminated quoted object name"; return false; }
            }
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                // Catches a missing blank as in print"x", which would otherwise become one odd
                // command word.
                if (line[i] == '"') { error = "a quote inside a word"; return false; }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// True only if the whole text is a number that fits 64 bits. from_chars takes a minus but no plus
// and no blanks, so +5 and 5x are both refused.
static bool parseInt(const std::string& s, int64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Stricter than from_chars alone, which would also read inf and nan: only digits, signs, a point
// and e may occur, with at least one digit among them. 1e400 is refused as out of range, and a
// leading plus passes the filter but not from_chars.
static bool parseFloat(const std::string& s, double& v) {
    if (s.empty()) return false;
    bool hasDigit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') hasDigit = true;
        else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') return false;
    }
    if (!hasDigit) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Decides by form alone, in this order: quoted text, the fixed words, whole numbers, decimals. So
// 5 is an Int and 5.0 a double, which compareConsoleValues treats differently, while
// 9223372036854775808 is too large for parseInt and becomes a double. False means the word has to
// be a name for resolve.
static bool isLiteral(const ConsoleToken& t, Value& v) {
    if (t.quoted) { v = Value(t.text); return true; }
    if (t.text == "true") { v = Value(true); return true; }
    if (t.text == "false") { v = Value(false); return true; }
    if (t.text == "none") { v = Value(); return true; }
    int64_t i;
    if (parseInt(t.text, i)) { v = Value(i); return true; }
    double d;
    if (parseFloat(t.text, d)) { v = Value(d); return true; }
    return false;
}

// ---- the console ------------------------------------------------------------------------

Console::Console(Engine& world) : world_(world), logMark_(logNextSeq()) {
    // Flushed after each line, so that piped output appears at once and keeps its place beside the
    // messages on stderr.
    out = [](const std::string& s) {
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // The core commands come first because a later registration under the same name replaces the
    // earlier one; this lets the service commands take over names that the core set answers with
    // "not available yet".
    registerCoreCommands();
    addServiceConsoleCommands(*this);
    world.module<Device>(); // from the first frame on it watches the screen's shape
}

void Console::addCommand(const std::string& name, Handler h) { commands_[name] = std::move(h); }

// Counts the words after the command. Both bounds are inclusive, and a miss ends the command with
// status 2.
void Console::arity(const Args& a, size_t lo, size_t hi, const char* usage) {
    if (a.size() < lo || a.size() > hi) fail(2, std::string("usage: ") + usage);
}

// Returns the status of one line and fills message only when that is not 0. Blank and comment-only
// lines count as done.
int Console::run(std::string_view line, std::string& message) {
    std::vector<ConsoleToken> words;
    std::string err;
    if (!tokenizeConsoleLine(line, words, err)) {
        message = "malformed line: " + err;
        return 2;
    }
    if (words.empty()) return 0;
    // Quoted text never names a command, so "print" 5 is refused even though print exists.
    if (words[0].quoted) {
        message = "a line must start with a command";
        return 2;
    }
    auto it = commands_.find(words[0].text);
    if (it == commands_.end()) {
        message = "unknown command '" + words[0].text + "'";
        return 2;
    }
    Args args(words.begin() + 1, words.end());
    // ConsoleFailure is caught first because it carries its own status; another standard exception
    // thrown while the handler runs becomes status 2, so one bad line ends in a message and not in
    // a crash.
    try {
        it->second(*this, args);
    } catch (const ConsoleFailure& f) {
        message = f.message;
        return f.status;
    } catch (const std::exception& e) {
        message = std::string("cannot be carried out: ") + e.what();
        return 2;
    }
    return 0;
}

void Console::runFrames(long n) {
    for (long i = 0; i < n; ++i) runFrame();
}

// Without a pace the engine picks the frame time. With one, the times are handed out in turn and
// start over: 0.01 and 0.03 give frames of 0.01, 0.03, 0.01 and so on.
void Console::runFrame() {
    if (pace_.empty()) return world_.runFrame();
    const double dt = pace_[paceNext_];
    paceNext_ = (paceNext_ + 1) % pace_.size();
    world_.runFrame(dt);
}

// The condition is asked before each frame, the first included, so one that already holds costs no
// frame, and one that comes true in the frame that passes the limit still counts. The limit is
// measured in realTime, so a frozen game clock cannot keep the loop going.
bool Console::runUntil(const std::function<bool()>& done, double realLimit) {
    double start = world_.time().realTime;
    while (!done()) {
        if (world_.time().realTime - start >= realLimit) return false;
        runFrame();
    }
    return true;
}

// Lets a script write Class.field without naming an object, which works only when the choice is
// clear: no instance and several instances each end the command with their own message. fail does
// not come back, so no path runs off the end.
Component* Console::liveInstance(const TypeInfo* t) {
    size_t n = 0;
    if (Component* c = world_.registeredInstance(t, &n)) return c;
    if (n == 0) fail(2, "no live " + t->name + " in the scene");
    fail(2, std::to_string(n) + " live " + t->name + " objects; name one with @");
}

// The value is copied now and does not follow the game afterwards. The empty setter is what the
// set command takes as the sign of a read-only place.
static ConsoleLValue readOnly(Value v) {
    return {[v] { return v; }, nullptr};
}

// Keeps empty parts: a..b gives a, an empty part and b, and an empty text gives one empty part.
// The result therefore has at least one entry, which resolve relies on when it reads segs[0].
static std::vector<std::string> splitDots(std::string_view s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t d = s.find('.', start);
        parts.emplace_back(s.substr(start, d == std::string_view::npos ? s.npos : d - start));
        if (d == std::string_view::npos) break;
        start = d + 1;
    }
    return parts;
}

// Holds the component through a Ref and not a bare pointer, so a place kept across frames notices
// that its object was destroyed. A static field has no component and is reached with null, which
// is why the checks let null through for it.
static ConsoleLValue fieldPlace(Component* c, const FieldInfo* f) {
    Ref<Component> ref(c);
    ConsoleLValue lv;
    lv.get = [ref, f]() -> Value {
        Component* cc = ref.get();
        if (!cc && !f->isStatic) Console::fail(2, "the object holding '" + f->name + "' is gone");
        return f->get(cc);
    };
    lv.set = [ref, f](const Value& v, std::string& err) {
        Component* cc = ref.get();
        if (!cc && !f->isStatic) { err = "the object holding it is gone"; return false; }
        return f->set(cc, v, err);
    };
    return lv;
}

// Goes one segment further from base: the kind of value that base holds now decides what seg
// means. The path so far, where, serves only the messages. A place reached through a read-only one
// can still be writable: @Name is read-only, yet @Name.active has a setter.
ConsoleLValue Console::step(const ConsoleLValue& base, const std::string& seg, const std::string& where) {
    Value v = base.get();
    switch (v.kind()) {
    case ValueKind::Vec3: {
        int axis = seg == "x" ? 0 : seg == "y" ? 1 : seg == "z" ? 2 : -1;
        if (axis < 0) fail(2, where + " is a vector: use .x, .y or .z");
        ConsoleLValue lv;
        lv.get = [base, axis] {
            Vec3 p = base.get().asVec3();
            return Value(double(axis == 0 ? p.x : axis == 1 ? p.y : p.z));
        };
        // A vector is written whole: the setter reads the current one, changes one axis and hands
        // it back, so setting y to 3 on (1, 2, 4) writes (1, 3, 4). If the base cannot be written,
        // neither can its axis.
        if (base.set)
            lv.set = [base, axis](const Value& nv, std::string& err) {
                if (!nv.isNumber()) { err = "expects a number"; return false; }
                Vec3 p = base.get().asVec3();
                (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = float(nv.asNumber());
                return base.set(Value(p), err);
            };
        return lv;
    }
    // Count and entries are copies taken at this moment, but an entry that is a component can
    // still lead to a writable field on the next segment.
    case ValueKind::List: {
        const auto& l = v.asList();
        if (seg == "count" || seg == "Count" || seg == "length" || seg == "Length") return readOnly(Value(int64_t(l.size())));
        int64_t i;
        if (!parseInt(seg, i)) fail(2, where + " is a list: use .count or an index");
        if (i < 0 || size_t(i) >= l.size())
            fail(2, where + " has " + std::to_string(l.size()) + " entries; no entry " + seg);
        return readOnly(l[size_t(i)]);
    }
    case ValueKind::Component: {
        Component* c = v.asComponent();
        if (!c) fail(2, where + " is none");
        // Registered fields come first, so a field called enabled or gameObject hides the built-in
        // word of that name.
        if (const TypeInfo* t = c->typeInfo())
            if (const FieldInfo* f = t->field(seg)) return fieldPlace(c, f);
        if (seg == "enabled") {
            // The type is checked once here, so the closures may use static_cast on the same
            // component. Once the component is gone the place reads as false.
            if (dynamic_cast<Behaviour*>(c)) {
                Ref<Component> ref(c);
                ConsoleLValue lv;
                lv.get = [ref] { auto* bb = static_cast<Behaviour*>(ref.get()); return Value(bb && bb->enabled()); };
                lv.set = [ref](const Value& nv, std::string& err) {
                    auto* bb = static_cast<Behaviour*>(ref.get());
                    if (!bb || nv.kind() != ValueKind::Bool) { err = "expects true or false"; return false; }
                    bb->setEnabled(nv.asBool());
                    return true;
                };
                return lv;
            }
        }
        if (seg == "gameObject") return readOnly(Value(Ref<GameObject>(c->gameObject())));
        // Otherwise the words of the object it sits on.
        ConsoleLValue obj = readOnly(Value(Ref<GameObject>(c->gameObject())));
        return step(obj, seg, where);
    }
    case ValueKind::Object: {
        GameObject* o = v.asObject();
        if (!o) fail(2, where + " is none");
        Ref<GameObject> ref(o);
        // The closures below go through live, so a place that outlives its object ends in a
        // message and not in a dangling pointer.
        auto live = [ref, where]() -> GameObject* {
            GameObject* g = ref.get();
            if (!g) Console::fail(2, where + " is gone");
            return g;
        };
        ConsoleLValue lv;
        // The two words read different things but write the same one. Since active asks
        // activeInHierarchy while setActive is called on the object itself, a place just set to
        // true may still read false under an inactive parent.
        if (seg == "active" || seg == "activeSelf") {
            bool self = seg == "activeSelf";
            lv.get = [live, self] { GameObject* g = live(); return Value(self ? g->activeSelf() : g->activeInHierarchy()); };
            lv.set = [live](const Value& nv, std::string& err) {
                if (nv.kind() != ValueKind::Bool) { err = "expects true or false"; return false; }
                live()->setActive(nv.asBool());
                return true;
            };
            return lv;
        }
        if (seg == "tag") {
            lv.get = [live] { return Value(live()->tag()); };
            lv.set = [live](const Value& nv, std::string& err) {
                // A bare word is not text: the new tag has to be quoted or come from a place that
                // holds text.
                if (nv.kind() != ValueKind::String) { err = "expects text"; return false; }
                live()->setTag(nv.asString());
                return true;
            };
            return lv;
        }
        // The Ref still finds the object after a rename, while an @ path in a later line has to
        // use the new name.
        if (seg == "name") {
            lv.get = [live] { return Value(live()->name); };
            lv.set = [live](const Value& nv, std::string& err) {
                if (nv.kind() != ValueKind::String) { err = "expects text"; return false; }
                live()->name = nv.asString();
                return true;
            };
            return lv;
        }
        if (seg == "childCount") return {[live] { return Value(int64_t(live()->childCount())); }, nullptr};
        // Where a player would tap it: the centre of its screen rectangle, pixels from the
        // bottom-left corner as `pointer` takes them.
        if (seg == "screenCenter") return {[live] { return Value(UiRect::screenRectOf(*live()).center()); }, nullptr};
        // What it would hide: the seen texts and reachable controls (as `ui.adOverlaps` measures
        // them) its screen rectangle crosses, its own children left out.
        if (seg == "crosses") {
            return {[live] {
                GameObject* g = live();
                const Rect r = UiRect::screenRectOf(*g);
                std::string found;
                for (const auto& item : adObstacles(*g->world())) {
                    bool own = false;
                    // Climbs from the obstacle towards the root. Meeting g on the way, or right at
                    // the start, marks the obstacle as part of g, and it is left out.
                    for (const GameObject* p = item.object; p && !own; p = p->parent()) own = p == g;
                    if (own) continue;
                    // Obstacles are tested one at a time, so that all the crossed ones are listed
                    // and not just the first.
                    if (firstCrossed({item}, r)) found += (found.empty() ? "" : "; ") + item.object->path();
                }
                return Value(found);
            }, nullptr};
        }
        if (seg == "screenSize") {
            return {[live] {
                const Rect r = UiRect::screenRectOf(*live());
                return Value(Vec3{r.width, r.height, 0});
            }, nullptr};
        }
        // Where the main camera shows it: its world position in screen pixels from the
        // bottom-left corner, z its depth in world units; (0, 0, -1) when it is behind the
        // camera or no main camera is on.
        if (seg == "screenPoint") {
            return {[live] {
                GameObject* g = live();
                Camera* cam = g->world() ? Camera::main(*g->world()) : nullptr;
                Vec3 p = cam ? cam->worldToScreenPoint(g->position()) : Vec3{0, 0, -1};
                // A depth of exactly 0 folds into the same answer as a point behind the camera, so
                // a script has one thing to test.
                return Value(p.z > 0 ? p : Vec3{0, 0, -1});
            }, nullptr};
        }
        if (seg == "layer") return {[live] { return Value(int64_t(live()->layer)); }, nullptr};
        if (seg == "position" || seg == "localPosition" || seg == "eulerAngles" || seg == "localEulerAngles" ||
            seg == "localScale") {
            // The number picks the property in both closures, so the two switches below have to
            // keep the same order.
            int which = seg == "position" ? 0 : seg == "localPosition" ? 1 : seg == "eulerAngles" ? 2 : seg == "localEulerAngles" ? 3 : 4;
            lv.get = [live, which] {
                GameObject* g = live();
                switch (which) {
                case 0: return Value(g->position());
                case 1: return Value(g->localPosition());
                case 2: return Value(g->eulerAngles());
                case 3: return Value(g->localEulerAngles());
                default: return Value(g->localScale());
                }
            };
            lv.set = [live, which](const Value& nv, std::string& err) {
                // isLiteral makes no vectors, so the value has to come from another place, as in
                // set @A.position @B.position; a single number goes through .x, .y or .z. NaN and
                // infinity are stopped before they reach the transform.
                if (nv.kind() != ValueKind::Vec3 || !nv.asVec3().isFinite()) { err = "expects a finite vector"; return false; }
                GameObject* g = live();
                Vec3 p = nv.asVec3();
                switch (which) {
                case 0: g->setPosition(p); break;
                case 1: g->setLocalPosition(p); break;
                case 2: g->setEulerAngles(p); break;
                case 3: g->setLocalEulerAngles(p); break;
                default: g->setLocalScale(p); break;
                }
                return true;
            };
            return lv;
        }
        // Component types are looked up last, so a type named like one of the properties above
        // cannot be reached this way. The component itself is read-only as a place, but the next
        // segment opens its fields for writing.
        if (Component* c = o->componentByType(seg)) return readOnly(Value(Ref<Component>(c)));
        // A type the registry knows but the object lacks gets its own message, which tells a
        // missing component from a misspelt word.
        if (Registry::get().find(seg)) fail(2, where + " has no " + seg);
        fail(2, where + " has no property or component '" + seg + "'");
    }
    case ValueKind::None: fail(2, where + " is none");
    default: fail(2, where + " is " + kindName(v.kind()) + " and has no '" + seg + "'");
    }
}

// Turns a word into a place. It takes three forms: @Object with optional segments, a fixed head
// such as time or store, and Class.field. The result can at least be read; a word that leads
// nowhere ends the command with status 2.
ConsoleLValue Console::resolve(const std::string& word) {
    if (word.empty()) fail(2, "empty value");
    if (word[0] == '@') {
        std::string rest = word.substr(1);
        std::string path;
        size_t dot;
        if (!rest.empty() && rest[0] == '"') {
            size_t j = 1;
            // Undoes the escapes the tokenizer kept. For "Big Deer".tag the closing quote is at
            // index 9, so path is Big Deer and dot is 10; with nothing after the quote, dot is
            // npos.
            for (; j < rest.size() && rest[j] != '"'; ++j) {
                if (rest[j] == '\\' && j + 1 < rest.size()) ++j;
                path += rest[j];
            }
            dot = j + 1 < rest.size() ? j + 1 : std::string::npos;
            if (dot != std::string::npos && rest[dot] != '.') fail(2, "a quoted object name must be followed by '.' or a space");
        } else {
            // An unquoted name ends at its first point, so an object whose name holds a point has
            // to be quoted.
            dot = rest.find('.');
            path = rest.substr(0, dot);
        }
        if (path.empty()) fail(2, "'@' needs an object name");
        GameObject* o = world_.findAny(path);
        if (!o) fail(2, "no object named '" + path + "'");
        // The walk starts at the object and replaces lv at each segment; where grows alongside, so
        // a message names the part of the path that failed.
        ConsoleLValue lv = readOnly(Value(Ref<GameObject>(o)));
        if (dot == std::string::npos) return lv;
        std::string where = "@" + path;
        for (const std::string& seg : splitDots(rest.substr(dot + 1))) {
            lv = step(lv, seg, where);
            where += "." + seg;
        }
        return lv;
    }
    // Only the first point splits, so tags and store keys may hold points themselves: store.a.b
    // reads the key a.b. The fixed heads are tried before the registry, so a class named like one
    // of them cannot be reached.
    size_t dot = word.find('.');
    if (dot == std::string::npos) fail(2, "unknown name '" + word + "'");
    std::string head = word.substr(0, dot);
    std::string rest = word.substr(dot + 1);
    if (rest.empty()) fail(2, "'" + word + "' names nothing after the dot");

    if (head == "tag") {
        return {[this, rest] { return Value(int64_t(world_.countTag(rest))); }, nullptr};
    }
    // The third word asks hasKey, so a script can tell an absent key from one that holds 0 or
    // empty text.
    if (head == "store" || head == "storestr" || head == "stored") {
        SettingsStore& s = world_.store();
        if (head == "store") return {[&s, rest] { return Value(int64_t(s.getInt(rest))); }, nullptr};
        if (head == "storestr") return {[&s, rest] { return Value(s.getString(rest)); }, nullptr};
        return {[&s, rest] { return Value(s.hasKey(rest)); }, nullptr};
    }
    if (head == "time") {
        Time& t = world_.time();
        // Reading asks t.scale() but writing sets timeScale, so the value read back can differ
        // from the one set; time.wanted reads what was set.
        if (rest == "scale")
            return {[&t] { return Value(t.scale()); },
                    [&t](const Value& v, std::string& err) {
                        // Written as a negated range so that NaN, for which both comparisons are
                        // false, is refused as well.
                        if (!v.isNumber() || !(v.asNumber() >= 0 && v.asNumber() <= kMaxTimeScale)) {
                            err = "expects a number from 0 to " + fmt::plain(kMaxTimeScale);
                            return false;
                        }
                        t.timeScale = v.asNumber();
                        return true;
                    }};
        if (rest == "fixed")
            return {[&t] { return Value(t.fixedDeltaTime); },
                    [&t](const Value& v, std::string& err) {
                        if (!v.isNumber() || !(v.asNumber() >= kMinFixedStep && v.asNumber() <= 1)) {
                            err = "expects a number from " + fmt::plain(kMinFixedStep) + " to 1";
                            return false;
                        }
                        t.fixedDeltaTime = v.asNumber();
                        return true;
                    }};
        if (rest == "wanted") return {[&t] { return Value(t.timeScale); }, nullptr};
        if (rest == "paused") return {[&t] { return Value(t.paused()); }, nullptr};
        if (rest == "live") return {[&t] { return Value(t.liveTime); }, nullptr};
        if (rest == "game") return {[&t] { return Value(t.gameTime); }, nullptr};
        if (rest == "real") return {[&t] { return Value(t.realTime); }, nullptr};
        if (rest == "frame") return {[&t] { return Value(int64_t(t.frameCount)); }, nullptr};
        fail(2, "unknown time value '" + rest + "' (scale, wanted, paused, fixed, game, real, live, frame)");
    }
    if (head == "pad") {
        if (rest == "connected") return {[this] { return Value(world_.module<Input>().padConnected()); }, nullptr};
        if (rest == "focus") return {[this] { return Value(world_.module<UiEvents>().padFocusPath()); }, nullptr};
        fail(2, "unknown pad value '" + rest + "' (connected, focus)");
    }
    if (head == "audio") {
        if (rest == "paused") return {[this] { return Value(world_.module<Audio>().paused()); }, nullptr};
        if (rest == "music") return {[this] { return Value(double(world_.module<Audio>().musicGain())); }, nullptr};
        if (rest == "effects") return {[this] { return Value(double(world_.module<Audio>().effectsGain())); }, nullptr};
        fail(2, "unknown audio value '" + rest + "' (paused, music, effects)");
    }
    if (head == "replay") {
        // The kill replay and the hunt's state checksum (hunt/kill_replay.h), checksums as hex.
        auto hex = [](uint64_t v) {
            // Sixteen digits and the closing zero. The fixed width makes text comparison agree
            // with the order of the numbers, and text keeps the full unsigned range, which a
            // signed Int would not.
            char b[17];
            std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
            return Value(std::string(b));
        };
        if (rest == "checksum") return {[this, hex] { return hex(huntChecksum(world_)); }, nullptr};
        if (rest == "kill") return {[this, hex] { return hex(KillReplay::of(world_).killChecksum()); }, nullptr};
        if (rest == "replayed") return {[this, hex] { return hex(KillReplay::of(world_).replayChecksum()); }, nullptr};
        if (rest == "phase")
            return {[this] { return Value(std::string(KillReplay::phaseName(KillReplay::of(world_).phase()))); }, nullptr};
        if (rest == "available") return {[this] { return Value(KillReplay::of(world_).available()); }, nullptr};
        if (rest == "zone") return {[this] { return Value(KillReplay::of(world_).zoneWord()); }, nullptr};
        if (rest == "recorded")
            return {[this] { return Value(int64_t(world_.module<InputTape>().framesRecorded())); }, nullptr};
        if (rest == "played") return {[this] { return Value(int64_t(world_.module<InputTape>().framesPlayed())); }, nullptr};
        fail(2, "unknown replay value '" + rest + "' (checksum, kill, replayed, phase, available, zone, recorded, played)");
    }
    // Each read takes a draw, so even a print shifts the numbers that later draws from this
    // generator get.
    if (head == "random") {
        // Draws from the run's own generator, so scripts can show that a seed repeats.
        if (rest == "value") return {[this] { return Value(double(world_.random().value())); }, nullptr};
        fail(2, "unknown random value '" + rest + "' (value)");
    }
    // The checks run when the value is read, not when the name is resolved, so a place that is
    // read again measures the layout afresh.
    if (head == "ui") {
        // The layout check: the texts on screen measured with the fonts the window draws.
        auto atlas = [this]() -> const render::FontAtlas& { return render::layoutFont(world_); };
        if (rest == "overlaps")
            return {[this, atlas] {
                        std::string s;
                        for (const auto& o : render::findTextOverlaps(world_, atlas()))
                            s += (s.empty() ? "" : "; ") + o.first + " & " + o.second;
                        return Value(s);
                    },
                    nullptr};
        if (rest == "offscreen")
            return {[this, atlas] {
                        std::string s;
                        for (const auto& p : render::findTextsOffScreen(world_, atlas())) s += (s.empty() ? "" : "; ") + p;
                        return Value(s);
                    },
                    nullptr};
        if (rest == "adOverlaps")
            return {[this] {
                        std::string s;
                        for (const auto& o : findAdOverlaps(world_)) s += (s.empty() ? "" : "; ") + o.first + " & " + o.second;
                        return Value(s);
                    },
                    nullptr};
        fail(2, "unknown ui value '" + rest + "' (overlaps, offscreen, adOverlaps)");
    }
    if (head == "gui") {
        if (rest == "draws")
            return {[this] {
                        // Texture names are joined in the order of draws(), so one expect can
                        // check both what was drawn and in which order.
                        Gui& g = world_.module<Gui>();
                        std::string s;
                        for (const GuiDraw& d : g.draws()) s += (s.empty() ? "" : " ") + std::string(g.textureName(d.texture));
                        return Value(s);
                    },
                    nullptr};
        fail(2, "unknown gui value '" + rest + "' (draws)");
    }
    if (head == "scene") {
        SceneManager& sm = world_.scenes();
        if (rest == "index") return {[&sm] { return Value(int64_t(sm.activeIndex())); }, nullptr};
        if (rest == "name") return {[&sm] { return Value(sm.activeName()); }, nullptr};
        fail(2, "unknown scene value '" + rest + "' (index, name)");
    }

    const TypeInfo* t = Registry::get().find(head);
    if (!t) fail(2, "unknown name '" + head + "'");
    std::vector<std::string> segs = splitDots(rest);
    const FieldInfo* f = t->field(segs[0]);
    if (!f) fail(2, head + " has no field '" + segs[0] + "'");
    // A static field needs nothing alive in the scene. Other fields go through liveInstance, which
    // ends the command when it cannot settle on one object.
    ConsoleLValue lv = f->isStatic ? fieldPlace(nullptr, f) : fieldPlace(liveInstance(t), f);
    std::string where = head + "." + segs[0];
    for (size_t i = 1; i < segs.size(); ++i) {
        lv = step(lv, segs[i], where);
        where += "." + segs[i];
    }
    return lv;
}

// Literals win over names, and quoted text is never looked up: "scene.name" is those ten
// characters, while scene.name is the name of the active scene.
Value Console::evaluate(const ConsoleToken& t) {
    Value v;
    if (isLiteral(t, v)) return v;
    return resolve(t.text).get();
}

// ---- comparisons ------------------------------------------------------------------------

bool compareConsoleValues(const Value& a, const std::string& op, const Value& b, double tol, std::string& err) {
    // Maps a three-way result onto the operator. The last line stands for >= and would take an
    // unknown operator for it too, so callers check with isConsoleComparison first.
    auto ordered = [&](int c) {
        if (op == "==") return c == 0;
        if (op == "!=") return c != 0;
        if (op == "<") return c < 0;
        if (op == "<=") return c <= 0;
        if (op == ">") return c > 0;
        return c >= 0;
    };
    // Kinds without an order accept only these two. A refusal comes back as false with err filled,
    // so a caller has to look at err before using the result.
    bool eqOnly = op == "==" || op == "!=";
    if (a.isNumber() && b.isNumber()) {
        // Two whole numbers are compared exactly and the tolerance is left out: as doubles,
        // 9007199254740993 and 9007199254740992 would be equal. Writing 10.0 for 10 brings the
        // tolerance into play.
        if (a.kind() == ValueKind::Int && b.kind() == ValueKind::Int) {
            int64_t x = a.asInt(), y = b.asInt();
            return ordered(x < y ? -1 : x > y ? 1 : 0);
        }
        double x = a.asNumber(), y = b.asNumber();
        // Within the tolerance the values count as equal for every operator: with 0.0001, 5.00005
        // > 5 is false and 5.00005 <= 5 is true.
        if (std::fabs(x - y) <= tol) return ordered(0);
        return ordered(x < y ? -1 : 1);
    }
    if (a.kind() == ValueKind::Bool && b.kind() == ValueKind::Bool) {
        if (!eqOnly) { err = "true and false only compare with == and !="; return false; }
        return ordered(a.asBool() == b.asBool() ? 0 : 1);
    }
    if (a.kind() == ValueKind::String && b.kind() == ValueKind::String) {
        // Compared character by character, so "10" comes before "9" and capitals come before small
        // letters.
        int c = a.asString().compare(b.asString());
        return ordered(c < 0 ? -1 : c > 0 ? 1 : 0);
    }
    // none counts as a reference, which lets a script ask whether a field is empty. Compared with
    // a number or text it ends in the mismatch error below.
    auto isRef = [](const Value& v) {
        return v.isNone() || v.kind() == ValueKind::Object || v.kind() == ValueKind::Component;
    };
    if (isRef(a) && isRef(b)) {
        if (!eqOnly) { err = "objects only compare with == and !="; return false; }
        return ordered(a.asObject() == b.asObject() ? 0 : 1);
    }
    if (a.kind() == ValueKind::Vec3 && b.kind() == ValueKind::Vec3) {
        if (!eqOnly) { err = "vectors only compare with == and !="; return false; }
        Vec3 p = a.asVec3(), q = b.asVec3();
        // The tolerance holds for each axis on its own, not for the distance: with 1, two points
        // 0.9 apart on all three axes are the same although they lie about 1.56 apart.
        bool same = std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
        return ordered(same ? 0 : 1);
    }
    // Different kinds are an error and not merely unequal, so a != between text and a number does
    // not pass by accident.
    err = std::string("cannot compare ") + kindName(a.kind()) + " with " + kindName(b.kind());
    return false;
}

bool isConsoleComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// The quotes let a message tell the text "5" from the number 5 and make empty text visible.
static std::string shown(const Value& v) {
    if (v.kind() == ValueKind::String) return "\"" + v.asString() + "\"";
    return v.toText();
}

// ---- commands ---------------------------------------------------------------------------

static double numberArg(Console& c, const ConsoleToken& t, const char* what) {
    // The word is evaluated, not just parsed, so a place works too: wait time.fixed waits for the
    // length of a physics step.
    Value v = c.evaluate(t);
    if (!v.isNumber() || !std::isfinite(v.asNumber())) Console::fail(2, std::string(what) + " must be a number, got '" + t.text + "'");
    return v.asNumber();
}

/// A duration a script may ask to run: 0 to kMaxScriptSeconds, so a typo cannot hang a test run.
static double secondsArg(Console& c, const ConsoleToken& t, const char* what) {
    double s = numberArg(c, t, what);
    if (s < 0 || s > kMaxScriptSeconds)
        Console::fail(2, std::string(what) + " must be 0 to " + fmt::plain(kMaxScriptSeconds) + " seconds, got '" + t.text + "'");
    return s;
}

// Uses resolve and not evaluate, so none and plain numbers are looked up as names and refused
// there.
static GameObject* objectArg(Console& c, const ConsoleToken& t) {
    if (t.quoted) Console::fail(2, "expects an object (@Name or a field), got text");
    Value v = c.resolve(t.text).get();
    GameObject* o = v.asObject();
    if (!o) Console::fail(2, t.text + " is not a scene object");
    return o;
}

// The handlers get the console as an argument and return nothing: they either end normally or
// leave through fail.
void Console::registerCoreCommands() {
    addCommand("load", [](Console& c, const Args& a) {
        arity(a, 1, 1, "load N | load \"Name\"");
        SceneManager& sm = c.world().scenes();
        bool ok;
        int64_t i;
        // A bare number is a build index and a quoted one a name, so load 3 and load "3" differ.
        if (!a[0].quoted && parseInt(a[0].text, i)) {
            if (i < 0 || i >= sm.sceneCount()) fail(2, "no scene with build index " + a[0].text);
            ok = sm.load(int(i));
        } else {
            if (sm.indexOf(a[0].text) < 0) fail(2, "no scene named \"" + a[0].text + "\"");
            ok = sm.load(a[0].text);
        }
        if (!ok) fail(2, "the scene cannot be loaded");
        // The frame has to come before lastLoadOk is asked: load only says whether the request was
        // taken, and a scene that could not be read shows up after it.
        c.runFrames(1);
        if (!sm.lastLoadOk()) fail(2, "scene \"" + sm.activeName() + "\" could not be read (see the log)");
    });
    addCommand("frames", [](Console& c, const Args& a) {
        arity(a, 1, 1, "frames N");
        int64_t n;
        // Needs a bare whole number, not a place. 0 is allowed and runs nothing.
        if (a[0].quoted || !parseInt(a[0].text, n) || n < 0 || n > kMaxScriptFrames)
            fail(2, "frames needs a whole number from 0 to " + fmt::plain(kMaxScriptFrames));
        c.runFrames(long(n));
    });
    addCommand("pace", [](Console& c, const Args& a) {
        if (a.size() > 16) fail(2, "usage: pace [SECONDS ...] (at most 16 frame times)");
        // The times are gathered first and handed over together, so a bad one leaves the old pace
        // in force. No times at all make an empty pace, which returns runFrame to the engine's own
        // frame time.
        std::vector<double> times;
        for (const ConsoleToken& t : a) {
            double v = 0;
            if (t.quoted || !parseFloat(t.text, v) || !(v > 0) || v > 1)
                fail(2, "pace needs frame times above 0 and at most 1 s, not '" + t.text + "'");
            times.push_back(v);
        }
        c.pace(std::move(times));
    });
    addCommand("wait", [](Console& c, const Args& a) {
        arity(a, 1, 1, "wait SECONDS");
        double s = secondsArg(c, a[0], "the wait");
        Time& t = c.world().time();
        // Counted in game time, which follows the time scale: at scale 2 a wait of 10 takes about
        // 5 s of real time. The loop runs a frame before it tests, so wait 0 still runs one.
        double target = t.gameTime + s;
        // When the present standstill began, or -1 while game time moves. A moving frame resets
        // it, so only 10 s of unbroken standstill end the wait; without it a paused game would
        // hang the script.
        double frozenSince = -1;
        do {
            c.runFrame();
            if (t.frozen()) { // a scale of 1e-300 moves game time as little as 0 does
                if (frozenSince < 0) frozenSince = t.realTime;
                else if (t.realTime - frozenSince >= 10) fail(2, "game time stood still (time scale 0, or too small to move it) for 10 s of real time");
            } else {
                frozenSince = -1;
            }
        } while (t.gameTime < target - 1e-9);
    });
    addCommand("wait-real", [](Console& c, const Args& a) {
        arity(a, 1, 1, "wait-real SECONDS");
        double s = secondsArg(c, a[0], "the wait");
        Time& t = c.world().time();
        // Real time moves on in a paused game, so no standstill check is needed. The 1e-9 in the
        // test below absorbs rounding: sixty frames of 1/60 s may add up to just under 1, and
        // without it a sixty-first would run.
        double target = t.realTime + s;
        do c.runFrame();
        while (t.realTime < target - 1e-9);
    });
    addCommand("until", [](Console& c, const Args& a) {
        if (a.size() != 3 && a.size() != 5) fail(2, "usage: until VALUE OP VALUE [within SECONDS]");
        if (!isConsoleComparison(a[1].text) || a[1].quoted) fail(2, "unknown comparison '" + a[1].text + "'");
        // In real seconds, as runUntil counts them, for a line without within.
        double limit = 120;
        if (a.size() == 5) {
            if (a[3].text != "within" || a[3].quoted) fail(2, "usage: until VALUE OP VALUE [within SECONDS]");
            limit = secondsArg(c, a[4], "within");
        }
        std::string err;
        // Both words are resolved anew each time, so a name is looked up as the scene stands then.
        // A name that cannot be resolved ends the command with status 2 at once: until does not
        // wait for an object to appear.
        bool ok = c.runUntil(
            [&] {
                Value x = c.evaluate(a[0]), y = c.evaluate(a[2]);
                bool held = compareConsoleValues(x, a[1].text, y, 0.0001, err);
                if (!err.empty()) fail(2, err);
                return held;
            },
            limit);
        // Status 1 tells a condition that did not come true from a line that cannot be carried
        // out. The left side is read once more for the message.
        if (!ok)
            fail(1, "until failed after " + fmt::plain(limit) + " s: " + a[0].text + " " + a[1].text + " " + a[2].text +
                        ": found " + shown(c.evaluate(a[0])));
    });
    addCommand("set", [](Console& c, const Args& a) {
        arity(a, 2, 2, "set VALUE VALUE");
        if (a[0].quoted) fail(2, "set needs a place to write, got text");
        // A read-only place is refused before the value is even looked up, and nothing is written
        // until both are known.
        ConsoleLValue place = c.resolve(a[0].text);
        if (!place.set) fail(2, a[0].text + " is read-only");
        Value v = c.evaluate(a[1]);
        std::string err;
        // Setters phrase err to follow the name, as in: time.scale expects a number from 0 to 100.
        if (!place.set(v, err)) fail(2, a[0].text + " " + err);
    });
    // The operation is found in two ways. @Object.Type names the component outright;
    // Class.Operation looks up the class and asks for its live instance only if the operation is
    // not static.
    addCommand("call", [](Console& c, const Args& a) {
        arity(a, 1, 2, "call Class.Operation [ARG]");
        Value arg = a.size() == 2 ? c.evaluate(a[1]) : Value();
        const std::string& w = a[0].text;
        // The last point splits, since what comes before may be a path of its own: @A.Type.Run
        // gives @A.Type and Run.
        size_t dot = w.rfind('.');
        if (a[0].quoted || dot == std::string::npos) fail(2, "call needs Class.Operation");
        std::string head = w.substr(0, dot), opName = w.substr(dot + 1);
        Component* target = nullptr;
        const TypeInfo* t = nullptr;
        if (head[0] == '@') {
            Value v = c.resolve(head).get();
            target = v.asComponent();
            if (!target) fail(2, head + " is not a component (use @Object.Type.Operation)");
            t = target->typeInfo();
        } else {
            t = Registry::get().find(head);
            if (!t) fail(2, "unknown class '" + head + "'");
        }
        const OpInfo* op = t ? t->op(opName) : nullptr;
        if (!op) fail(2, head + " has no operation '" + opName + "'");
        if (op->arg == ValueKind::None && a.size() == 2) fail(2, opName + " takes no argument");
        // A static operation is called with no component, so it works with no instance in the
        // scene. A missing argument still goes to convertValue as none, which decides whether that
        // will do.
        if (op->isStatic) {
            Value conv;
            std::string err;
            if (op->arg != ValueKind::None && !convertValue(arg, FieldType{op->arg}, conv, err)) fail(2, opName + " " + err);
            op->call(nullptr, conv);
            return;
        }
        if (!target) target = c.liveInstance(t);
        Value conv;
        std::string err;
        // Unlike the static case, a missing argument or the word none skips the conversion and is
        // passed on as none.
        if (op->arg != ValueKind::None && !arg.isNone() && !convertValue(arg, FieldType{op->arg}, conv, err))
            fail(2, opName + " " + err);
        c.world().callOperation(target, opName, conv);
    });
    addCommand("store-set", [](Console& c, const Args& a) {
        arity(a, 2, 2, "store-set KEY INT");
        int64_t v;
        // Tested as 64 bits before the cast below, so 2147483648 is refused instead of wrapping to
        // a negative number.
        if (a[1].quoted || !parseInt(a[1].text, v) || v < INT32_MIN || v > INT32_MAX)
            fail(2, "store-set needs a 32-bit whole number");
        c.world().store().setInt(a[0].text, int32_t(v));
    });
    addCommand("store-set-string", [](Console& c, const Args& a) {
        arity(a, 2, 2, "store-set-string KEY \"text\"");
        // Evaluated like other values: "5" is text, a bare 5 is a number and refused, and a place
        // that holds text, such as scene.name, has its present text stored.
        Value v = c.evaluate(a[1]);
        if (v.kind() != ValueKind::String) fail(2, "store-set-string needs text");
        c.world().store().setString(a[0].text, v.asString());
    });
    addCommand("store-delete", [](Console& c, const Args& a) {
        arity(a, 1, 1, "store-delete KEY");
        c.world().store().deleteKey(a[0].text);
    });
    addCommand("store-flush", [](Console& c, const Args& a) {
        arity(a, 0, 0, "store-flush");
        // Status 1, because the line itself was right and only the saving failed.
        if (!c.world().store().flush()) fail(1, "store-flush failed: " + c.world().store().saveProblem());
    });
    addCommand("destroy", [](Console& c, const Args& a) {
        arity(a, 1, 1, "destroy OBJECT");
        c.world().destroyImmediate(objectArg(c, a[0]));
    });
    addCommand("expect", [](Console& c, const Args& a) {
        if (a.size() != 3 && a.size() != 5) fail(2, "usage: expect VALUE OP VALUE [~ TOL]");
        if (a[1].quoted || !isConsoleComparison(a[1].text)) fail(2, "unknown comparison '" + a[1].text + "'");
        // Counts for numbers that are not both whole and for each axis of vectors; a closing ~ 0.5
        // replaces it for that line.
        double tol = 0.0001;
        if (a.size() == 5) {
            if (a[3].text != "~" || a[3].quoted) fail(2, "usage: expect VALUE OP VALUE [~ TOL]");
            tol = numberArg(c, a[4], "the tolerance");
            if (tol < 0) fail(2, "the tolerance must be at least 0");
        }
        // Unlike until, this reads both sides once and runs no frame, so it judges the world as
        // the previous line left it.
        Value x = c.evaluate(a[0]), y = c.evaluate(a[2]);
        std::string err;
        bool held = compareConsoleValues(x, a[1].text, y, tol, err);
        if (!err.empty()) fail(2, err);
        if (!held) fail(1, "expect failed: " + a[0].text + " " + a[1].text + " " + a[2].text + ": found " + shown(x));
    });
    addCommand("expect-log", [](Console& c, const Args& a) {
        arity(a, 1, 1, "expect-log \"text\"");
        bool found = logContainsSince(c.logMark_, a[0].text);
        // Moved before the result is judged, so a log line that satisfied one expect-log cannot
        // satisfy the next.
        c.logMark_ = logNextSeq();
        if (!found) fail(1, "expect-log failed: no log line since the previous expect-log contains \"" + a[0].text + "\"");
    });
    addCommand("print", [](Console& c, const Args& a) {
        arity(a, 1, 1, "print VALUE");
        c.out(c.evaluate(a[0]).toText());
    });

    // Commands whose services arrive with later parts of the engine.
    for (const char* name : {"click", "type", "press", "hold", "release", "axis", "pointer", "aim", "autoplay", "net",
                             "memory", "clock", "focus", "ads"}) {
        // Each name is registered so that a script using it gets a clearer answer than "unknown
        // command"; the entry gives way once a handler is added under the same name.
        std::string n = name;
        addCommand(n, [n](Console&, const Args&) { fail(2, n + ": not available yet"); });
    }
}

// ---- scripts ----------------------------------------------------------------------------

int runConsoleScript(Console& console, const std::string& file) {
    // Declared outside the if, because in may point to it for the whole run.
    std::ifstream f;
    std::istream* in = &std::cin;
    if (file != "-") {
        f.open(file);
        if (!f) {
            std::fprintf(stderr, "%s: cannot be opened\n", file.c_str());
            return 2;
        }
        in = &f;
    }
    std::string line;
    int number = 0;
    while (std::getline(*in, line)) {
        ++number;
        std::string message;
        int status = console.run(line, message);
        // The first failing line ends the script and its status becomes the result, so later lines
        // do not run on a world that is not as they expect. For standard input the message starts
        // with - in place of a file name.
        if (status != 0) {
            std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), number, message.c_str());
            return status;
        }
    }
    return 0;
}

} // namespace ws
