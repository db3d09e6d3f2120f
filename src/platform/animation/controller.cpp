/*
 * Turns the JSON text of an animation state machine into a ControllerDef and later makes behaviour
 * instances from it. parseController wraps readController, which hands one ControllerDef through
 * the reader's passes: parameters, states, transitions, then target binding. That order is
 * required, because transitions store indices of parameters and states already in the definition,
 * and binding walks the finished states. Problems are logged and cost as little as possible: a bad
 * optional value falls back to its default, a bad entry is dropped, and the rest of the controller
 * is still used.
 */
#include "platform/animation/controller.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/animation/clip.h"
#include "platform/data/json_util.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

using json = nlohmann::json;

// Spells the types the way the "type" key of a parameter does, so log messages use the words a
// designer writes in the file.
const char* paramTypeName(ParamType t) {
    switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Trigger: return "trigger";
    }
    return "?";
}

namespace {

// A designer value for a field of a state behaviour. References cannot be named from a
// controller file: it is shared by every animal that uses it.
bool toValue(const json& j, ValueKind kind, const FieldType& type, Value& v, std::string& what) {
    // On success v holds the value and what is unused; on failure v must not be used and what
    // holds the reason for the log. The JSON type is tested before each get, since get throws on a
    // mismatch.
    switch (kind) {
    case ValueKind::Bool:
        if (j.is_boolean()) { v = Value(j.get<bool>()); return true; }
        break;
    case ValueKind::Int:
        if (j.is_number_integer()) { v = Value(j.get<int64_t>()); return true; }
        // A number with a fraction part is passed on as a double rather than rounded here; the
        // field's own set has the last word in behaviour().
        if (j.is_number_float()) { v = Value(j.get<double>()); return true; }
        // Text is taken for an integer field only when its type has enum names. The name is not
        // looked up here, so an unknown one gets past this point and is left to the field's set.
        if (j.is_string() && type.enumNames) { v = Value(j.get<std::string>()); return true; }
        break;
    case ValueKind::Float:
        if (j.is_number()) { v = Value(j.get<double>()); return true; }
        break;
    case ValueKind::String:
        if (j.is_string()) { v = Value(j.get<std::string>()); return true; }
        break;
    case ValueKind::Vec3: {
        Vec3 p;
        if (readVec3(j, p)) { v = Value(p); return true; }
        break;
    }
    case ValueKind::List: {
        if (!j.is_array()) break;
        Value::List l;
        for (size_t i = 0; i < j.size(); ++i) {
            Value e;
            // Elements are read with the list's own FieldType but the element kind, so enum names
            // on the list apply to its elements. One bad element rejects the whole list: a string
            // as the third number of a list is reported as "element 2: expects ..., got string".
            if (!toValue(j[i], type.element, type, e, what)) {
                what = "element " + std::to_string(i) + ": " + (what.empty() ? "wrong type" : what);
                return false;
            }
            l.push_back(std::move(e));
        }
        v = Value(std::move(l));
        return true;
    }
    case ValueKind::Object:
    case ValueKind::Component:
        what = "references to objects cannot be set from a controller file";
        return false;
    default:
        what = std::string("fields of kind ") + kindName(kind) + " cannot be set from a controller file";
        return false;
    }
    // Reached by the cases that broke out because the JSON type did not match; kinds that can
    // never be set have returned with their own message.
    what = std::string("expects ") + kindName(kind) + ", got " + j.type_name();
    return false;
}

// The match is exact, including case: "Greater" is accepted and "greater" is not. m keeps its old
// value when nothing matches.
bool readCondMode(const std::string& s, CondMode& m) {
    static const std::pair<const char*, CondMode> names[] = {{"If", CondMode::If},           {"IfNot", CondMode::IfNot},
                                                             {"Greater", CondMode::Greater}, {"Less", CondMode::Less},
                                                             {"Equals", CondMode::Equals},   {"NotEqual", CondMode::NotEqual}};
    for (const auto& [n, v] : names)
        if (s == n) { m = v; return true; }
    return false;
}

// Bool and trigger parameters are tested for being set or not, numeric ones against a threshold;
// the two groups do not mix. transitions() relies on this to decide whether a threshold is needed.
bool modeFits(CondMode m, ParamType t) {
    switch (m) {
    case CondMode::If:
    case CondMode::IfNot: return t == ParamType::Bool || t == ParamType::Trigger;
    case CondMode::Greater:
    case CondMode::Less:
    case CondMode::Equals:
    case CondMode::NotEqual: return t == ParamType::Int || t == ParamType::Float;
    }
    return false;
}

// Keeps no results of its own: everything read goes into the ControllerDef passed to each method,
// so what one pass may look up is exactly what earlier passes have stored there.
class ControllerReader {
public:
    ControllerReader(const std::string& label, const std::function<const ClipDef*(const std::string&)>& clipOf)
        : label_(label), clipOf_(clipOf) {}

    // Used where reading goes on with a default or without the odd value; error() is for a lost
    // entry or a name that cannot be resolved. An empty where means the message concerns the
    // controller as a whole.
    void warn(const std::string& where, const std::string& what) {
        logWarning("ANIM: " + label_ + (where.empty() ? "" : ": " + where) + ": " + what);
    }
    void error(const std::string& where, const std::string& what) {
        logError("ANIM: " + label_ + (where.empty() ? "" : ": " + where) + ": " + what);
    }

    // A number of at least 0 (above 0 unless `zeroOk`); a bad one warns and keeps the default.
    bool number(const json& o, const char* key, const std::string& where, float& out, bool zeroOk = true) {
        // The result tells whether a usable number was given, so a missing key and a bad one both
        // give false and leave out alone. states() needs this to know if a length was really set.
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            (!zeroOk && it->get<double>() == 0)) {
            warn(where, std::string("\"") + key + "\" must be a number " + (zeroOk ? "of at least 0" : "above 0") +
                            "; the default is used");
            return false;
        }
        out = it->get<float>();
        return true;
    }

    void parameters(const json& j, ControllerDef& c) {
        if (!j.is_array()) { error("", "\"parameters\" must be a list"); return; }
        for (size_t i = 0; i < j.size(); ++i) {
            const json& p = j[i];
            std::string where = "parameter " + std::to_string(i);
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty()) {
                error(where, "a parameter needs a \"name\"; left out");
                continue;
            }
            ParamDef d;
            d.name = p["name"].get<std::string>();
            where = "parameter '" + d.name + "'";
            // A missing or non-text type becomes empty text, which matches no name below and ends
            // in the same error as a misspelled one.
            std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            if (type == "bool") d.type = ParamType::Bool;
            else if (type == "int") d.type = ParamType::Int;
            else if (type == "float") d.type = ParamType::Float;
            else if (type == "trigger") d.type = ParamType::Trigger;
            else {
                error(where, "\"type\" must be bool, int, float or trigger; left out");
                continue;
            }
            // The first declaration wins, which keeps each name tied to one index and params free
            // of entries that no lookup could reach.
            if (c.paramIndex.count(d.name)) {
                error(where, "is declared twice; the second is left out");
                continue;
            }
            if (auto it = p.find("default"); it != p.end()) {
                bool ok = false;
                if (d.type == ParamType::Bool && it->is_boolean()) { d.defaultBool = it->get<bool>(); ok = true; }
                // Read as 64 bits and range-checked before narrowing: 3000000000 is refused and
                // the default stays 0 instead of wrapping. A value written as 2.0 is not an
                // integer to the JSON library and is refused too.
                if (d.type == ParamType::Int && it->is_number_integer()) {
                    int64_t v = it->get<int64_t>();
                    ok = v >= INT32_MIN && v <= INT32_MAX;
                    if (ok) d.defaultInt = int(v);
                }
                if (d.type == ParamType::Float && it->is_number() && std::isfinite(it->get<double>())) {
                    d.defaultFloat = it->get<float>();
                    ok = true;
                }
                // No branch above accepts a default for a trigger, so giving one always ends here
                // and the trigger starts unset.
                if (!ok) warn(where, std::string("\"default\" does not fit a ") + paramTypeName(d.type) + "; it starts at 0/false");
            }
            // The index is the size before the push, and the name has to be copied into the map
            // before d is moved from on the next line.
            c.paramIndex.emplace(d.name, int(c.params.size()));
            c.params.push_back(std::move(d));
        }
    }

    // Builds a prototype and tries every designer value on it, so a bad value shows up in the log
    // at load time rather than when an Animator is created. A bad field costs only that field; a
    // bad type costs the behaviour.
    void behaviour(const json& b, StateDef& s, size_t i) {
        std::string where = "state '" + s.name + "': behaviour " + std::to_string(i);
        if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
            error(where, "a behaviour needs a \"type\"; left out");
            return;
        }
        std::string typeName = b["type"].get<std::string>();
        where = "state '" + s.name + "': behaviour '" + typeName + "'";
        const TypeInfo* t = Registry::get().find(typeName);
        if (!t || !t->create) {
            error(where, "unknown type; left out");
            return;
        }
        std::unique_ptr<Component> proto = t->make();
        // Whether a type is a state behaviour can only be asked of an instance here, so one is
        // made first. A null from make() fails this cast as well.
        if (!dynamic_cast<StateBehaviour*>(proto.get())) {
            error(where, "is not a state behaviour; left out");
            return;
        }
        StateBehaviourDef d;
        d.type = t;
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldInfo* f = t->field(it.key());
            if (!f || f->isStatic) {
                warn(where, "unknown field \"" + it.key() + "\"; ignored");
                continue;
            }
            Value v;
            std::string what, err;
            if (!toValue(it.value(), f->type.kind, f->type, v, what)) {
                warn(where, it.key() + ": " + what + "; ignored");
                continue;
            }
            // Setting the field both checks the value and prepares the prototype. Only values
            // accepted here are recorded in d.fields, which is why makeStateBehaviour can replay
            // them without looking at errors.
            if (!f->set(proto.get(), v, err)) {
                warn(where, it.key() + ": " + err + "; ignored");
                continue;
            }
            d.fields.emplace_back(f, std::move(v));
        }
        d.prototype = std::move(proto);
        s.behaviours.push_back(std::move(d));
    }

    void states(const json& j, ControllerDef& c) {
        if (!j.is_array()) { error("", "\"states\" must be a list"); return; }
        for (size_t i = 0; i < j.size(); ++i) {
            const json& sj = j[i];
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string() || sj["name"].get<std::string>().empty()) {
                error("state " + std::to_string(i), "a state needs a \"name\"; left out");
                continue;
            }
            StateDef s;
            s.name = sj["name"].get<std::string>();
            std::string where = "state '" + s.name + "'";
            // transitions() reads "*" as any state before it looks up names, so a state called
            // that could never be the source of a transition.
            if (s.name == "*") {
                error(where, "\"*\" stands for any state and cannot name one; left out");
                continue;
            }
            if (c.stateIndex.count(s.name)) {
                error(where, "is declared twice; the second is left out");
                continue;
            }
            for (auto it = sj.begin(); it != sj.end(); ++it) {
                const std::string& k = it.key();
                if (k != "name" && k != "tag" && k != "speed" && k != "clip" && k != "loop" && k != "length" && k != "behaviours")
                    warn(where, "unknown key \"" + k + "\"");
            }
            if (auto it = sj.find("tag"); it != sj.end()) {
                if (it->is_string()) s.tag = it->get<std::string>();
                else warn(where, "\"tag\" must be text");
            }
            number(sj, "speed", where, s.speed);
            // Read into a local because a clip's duration takes precedence; 1 second remains for a
            // state with neither a clip nor a valid length.
            float length = 1;
            bool hasLength = number(sj, "length", where, length, false);
            // An explicit null means the same as leaving the key out: a state without motion, with
            // no message.
            if (auto it = sj.find("clip"); it != sj.end() && !it->is_null()) {
                if (!it->is_string() || it->get<std::string>().empty()) {
                    warn(where, "\"clip\" must be a clip name");
                } else {
                    // The pointer is borrowed, so the clip must outlive this controller.
                    s.clip = clipOf_(it->get<std::string>());
                    if (!s.clip) error(where, "clip '" + it->get<std::string>() + "' cannot be found or read; the state has no motion");
                }
            }
            // With a clip, its duration is the state's length: "length": 3 beside a 1.2 second
            // clip gives 1.2 and a warning. Once becomes Clamp because a state goes on after its
            // clip has ended and has to hold the last pose.
            if (s.clip) {
                s.length = s.clip->length;
                s.wrap = s.clip->wrap == ClipWrap::Once ? ClipWrap::Clamp : s.clip->wrap;
                if (hasLength) warn(where, "\"length\" is for states without a clip; the clip's duration is used");
            } else {
                s.length = length;
            }
            // Has to come after the clip block, because an explicit "loop" overrides the wrap mode
            // taken from the clip.
            if (auto it = sj.find("loop"); it != sj.end()) {
                if (it->is_boolean()) s.wrap = it->get<bool>() ? ClipWrap::Loop : ClipWrap::Clamp;
                else warn(where, "\"loop\" must be true or false");
            }
            if (auto it = sj.find("behaviours"); it != sj.end()) {
                if (!it->is_array()) error(where, "\"behaviours\" must be a list");
                else
                    for (size_t b = 0; b < it->size(); ++b) behaviour((*it)[b], s, b);
            }
            c.stateIndex.emplace(s.name, int(c.states.size()));
            c.states.push_back(std::move(s));
        }
    }

    // Each transition is built in a local and stored only at the very end, so any continue drops
    // it without a trace in the lists. Stored indices therefore have no gaps: if the second of
    // three entries is dropped, the third gets index 1, while its messages still say transition 2.
    void transitions(const json& j, ControllerDef& c) {
        if (!j.is_array()) { error("", "\"transitions\" must be a list"); return; }
        for (size_t i = 0; i < j.size(); ++i) {
            const json& tj = j[i];
            std::string where = "transition " + std::to_string(i);
            if (!tj.is_object()) { error(where, "must be a JSON object; left out"); continue; }
            std::string from = tj.contains("from") && tj["from"].is_string() ? tj["from"].get<std::string>() : "";
            std::string to = tj.contains("to") && tj["to"].is_string() ? tj["to"].get<std::string>() : "";
            where += " (" + (from.empty() ? "?" : from) + " -> " + (to.empty() ? "?" : to) + ")";
            for (auto it = tj.begin(); it != tj.end(); ++it) {
                const std::string& k = it.key();
                if (k != "from" && k != "to" && k != "conditions" && k != "exitTime" && k != "duration" && k != "offset" &&
                    k != "canTransitionToSelf")
                    warn(where, "unknown key \"" + k + "\"");
            }
            TransitionDef t;
            // "*" must be tested before the lookup, since c.state() also answers -1, there meaning
            // not found. Past this block, a negative from can only mean any state.
            if (from == "*") t.from = -1;
            else if ((t.from = c.state(from)) < 0) {
                error(where, from.empty() ? "needs a \"from\" state; left out" : "unknown state '" + from + "'; left out");
                continue;
            }
            // "*" is no valid target: states() refuses that name, so the lookup fails.
            if ((t.to = c.state(to)) < 0) {
                error(where, to.empty() ? "needs a \"to\" state; left out" : "unknown state '" + to + "'; left out");
                continue;
            }
            bool ok = true;
            if (auto it = tj.find("conditions"); it != tj.end()) {
                if (!it->is_array()) { error(where, "\"conditions\" must be a list; left out"); continue; }
                for (const json& cj : *it) {
                    std::string pname = cj.is_object() && cj.contains("parameter") && cj["parameter"].is_string()
                                            ? cj["parameter"].get<std::string>()
                                            : "";
                    std::string mname = cj.is_object() && cj.contains("mode") && cj["mode"].is_string() ? cj["mode"].get<std::string>() : "";
                    ConditionDef cd;
                    // An absent parameter name is looked up as empty text, which is never found
                    // because parameters() refuses empty names.
                    if ((cd.param = c.param(pname)) < 0) {
                        error(where, pname.empty() ? "a condition needs a \"parameter\"; the transition is left out"
                                                   : "unknown parameter '" + pname + "'; the transition is left out");
                        ok = false;
                        // This leaves only the loop over conditions; ok carries the failure out to
                        // the check after it. Dropping just the bad condition would make the
                        // transition fire more readily than the file asks for.
                        break;
                    }
                    if (!readCondMode(mname, cd.mode)) {
                        error(where, "condition on '" + pname + "': \"mode\" must be If, IfNot, Greater, Less, Equals or NotEqual; the transition is left out");
                        ok = false;
                        break;
                    }
                    ParamType pt = c.params[size_t(cd.param)].type;
                    if (!modeFits(cd.mode, pt)) {
                        error(where, "condition " + mname + " does not apply to the " + paramTypeName(pt) + " '" + pname +
                                         "'; the transition is left out");
                        ok = false;
                        break;
                    }
                    // If and IfNot ignore a threshold in the file and keep 0. For the others it is
                    // stored as a float even for int parameters, so Greater 2.5 on an int is
                    // accepted.
                    if (cd.mode != CondMode::If && cd.mode != CondMode::IfNot) {
                        auto th = cj.find("threshold");
                        if (th == cj.end() || !th->is_number() || !std::isfinite(th->get<double>())) {
                            error(where, "condition " + mname + " on '" + pname + "' needs a numeric \"threshold\"; the transition is left out");
                            ok = false;
                            break;
                        }
                        cd.threshold = th->get<float>();
                    }
                    if (pt == ParamType::Trigger) t.triggers.push_back(cd.param);
                    t.conditions.push_back(cd);
                }
            }
            if (!ok) continue;
            // Null counts as no exit time, while 0 is a real one and sets hasExitTime. A bad value
            // drops the transition, unlike duration and offset below, which fall back to 0.25 and
            // 0.
            if (auto it = tj.find("exitTime"); it != tj.end() && !it->is_null()) {
                if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
                    error(where, "\"exitTime\" must be a number of at least 0; left out");
                    continue;
                }
                t.hasExitTime = true;
                t.exitTime = it->get<float>();
            }
            number(tj, "duration", where, t.duration);
            number(tj, "offset", where, t.offset);
            if (auto it = tj.find("canTransitionToSelf"); it != tj.end()) {
                if (it->is_boolean()) t.canTransitionToSelf = it->get<bool>();
                else warn(where, "\"canTransitionToSelf\" must be true or false");
            }
            // A transition needs something to wait for. One with just "from": "A" and "to": "B"
            // gets exit time 1, so it leaves A after a full pass; from any state there is no such
            // single state to wait for.
            if (t.conditions.empty() && !t.hasExitTime) {
                if (t.from < 0) {
                    error(where, "an any-state transition without conditions would fire on every step; left out");
                    continue;
                }
                warn(where, "has neither conditions nor an exit time; it waits for the end of the state (exit time 1)");
                t.hasExitTime = true;
                t.exitTime = 1;
            }
            // The index is taken before the push and filed under the source state or the any-state
            // list, so both lists keep the order of the file.
            int index = int(c.transitions.size());
            if (t.from < 0) c.anyTransitions.push_back(index);
            else c.states[size_t(t.from)].transitions.push_back(index);
            c.transitions.push_back(std::move(t));
        }
    }

    // Gives each distinct track path one slot shared by all states. If Walk animates body and leg,
    // and Idle leg and tail, targetPaths becomes body, leg, tail; Walk's tracks map to 0, 1 and
    // Idle's to 1, 2; the clips noted for leg are "Walk, Idle". Run it once per controller,
    // because it appends to trackTarget.
    void bindTargets(ControllerDef& c) {
        for (StateDef& s : c.states) {
            if (!s.clip) continue;
            for (const TrackDef& tr : s.clip->tracks) {
                int idx = -1;
                for (size_t k = 0; k < c.targetPaths.size(); ++k)
                    if (c.targetPaths[k] == tr.path) { idx = int(k); break; }
                if (idx < 0) {
                    idx = int(c.targetPaths.size());
                    c.targetPaths.push_back(tr.path);
                    c.targetClips.push_back(s.clip->name);
                } else if (c.targetClips[size_t(idx)].find(s.clip->name) == std::string::npos) {
                    c.targetClips[size_t(idx)] += ", " + s.clip->name;
                }
                // Pushed once for every track, new path or not, so trackTarget[i] belongs to
                // clip->tracks[i].
                s.trackTarget.push_back(idx);
            }
        }
    }

private:
    // Both members are references, so the label and the function must outlive the reader;
    // readController keeps it as a local beside its own arguments.
    const std::string& label_;
    const std::function<const ClipDef*(const std::string&)>& clipOf_;
};

} // namespace

// Copies the prototype when the type can be cloned. Otherwise, or when the copy comes back null,
// it makes a new object and sets the recorded fields again, in the order they were first accepted.
// d.type must not be null.
std::unique_ptr<StateBehaviour> makeStateBehaviour(const StateBehaviourDef& d) {
    std::unique_ptr<Component> c;
    if (d.prototype && d.type->clone) c = d.type->copy(*d.prototype);
    if (!c) {
        c = d.type->make();
        std::string err;
        if (c)
            for (const auto& [f, v] : d.fields) f->set(c.get(), v, err);
    }
    // The cast comes before the release so that ownership is given up only on success; if it
    // fails, c still owns the object and destroys it on return.
    auto* sb = dynamic_cast<StateBehaviour*>(c.get());
    if (!sb) return nullptr;
    c.release();
    return std::unique_ptr<StateBehaviour>(sb);
}

static std::unique_ptr<ControllerDef> readController(const std::string& text, const std::string& name, const std::string& label,
                                                     const std::function<const ClipDef*(const std::string&)>& clipOf) {
    json j;
    if (!parseJsonText(text, label, j)) return nullptr;
    if (!j.is_object()) {
        logError("ANIM: " + label + ": a controller must be a JSON object");
        return nullptr;
    }
    auto c = std::make_unique<ControllerDef>();
    c->name = name;
    ControllerReader r(label, clipOf);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "parameters" && k != "states" && k != "transitions" && k != "defaultState") r.warn("", "unknown key \"" + k + "\"");
    }
    // Sections are fetched by name in the order they depend on each other, so their order in the
    // file does not matter.
    if (auto it = j.find("parameters"); it != j.end()) r.parameters(*it, *c);
    if (auto it = j.find("states"); it != j.end()) r.states(*it, *c);
    // An empty machine is still returned, not null, so users of the result must check states
    // before indexing with defaultState.
    if (c->states.empty()) r.error("", "has no states; its animators do nothing");
    if (auto it = j.find("transitions"); it != j.end()) r.transitions(*it, *c);
    // Without this key defaultState stays 0, the first state that was kept, and nothing is logged.
    // A value that is not text is treated as empty text, which names no state and falls back to 0
    // with an error.
    if (auto it = j.find("defaultState"); it != j.end()) {
        std::string d = it->is_string() ? it->get<std::string>() : "";
        int s = c->state(d);
        if (s < 0 && !c->states.empty())
            r.error("", "default state '" + d + "' is not a state; '" + c->states[0].name + "' is used");
        c->defaultState = s < 0 ? 0 : s;
    }
    r.bindTargets(*c);
    return c;
}

std::unique_ptr<ControllerDef> parseController(const std::string& text, const std::string& name, const std::string& label,
                                               const std::function<const ClipDef*(const std::string&)>& clipOf) {
    try {
        // Only JSON library exceptions are turned into null; others, such as one thrown by clipOf,
        // pass to the caller. A half-built definition is freed as the exception unwinds.
        return readController(text, name, label, clipOf);
    } catch (const json::exception& e) { // a value the checks above missed: the controller is not used
        logError("ANIM: " + label + ": cannot be read (" + e.what() + ")");
        return nullptr;
    }
}

} // namespace ws
