// Bindings of control events to operations by name: the one path from a button, slider or
// input field in a scene file into the registry.
#include <charconv>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace ws {

// The names target, op and arg given here are the same ones checkUiCall hands back in member, so
// renaming a field means changing both places.
void UiCall::describe(RecordBuilder<UiCall>& b) {
    b.field("target", &UiCall::target)
        .field("op", &UiCall::op)
        .field("arg", &UiCall::arg)
        .field("number", &UiCall::number)
        .field("object", &UiCall::object);
}

namespace {

std::string inQuotes(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.append(1, '\'').append(s).append(1, '\'');
    return q;
}

// Leading and trailing spaces and one plus sign are stripped first, because std::from_chars
// accepts neither. The rest must be consumed whole, so "3px" fails, and the finite test turns away
// "inf" and "nan", which from_chars does parse. On failure out may already have been written; use
// it only after a true result.
bool parseNumber(std::string_view s, double& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// The limit lies just under 2^53, so every whole double that passes is exact and the cast to
// int64_t cannot overflow. 2.0 gives 2 and 2.5 is refused. NaN fails the first test, since it is
// unequal to itself, and infinity fails the second.
bool wholeOf(double d, Value& out, std::string& why) {
    if (d != std::floor(d) || std::fabs(d) > 9.0e15) {
        why = "the operation takes a whole number, got " + fmt::plain(d);
        return false;
    }
    out = Value(int64_t(d));
    return true;
}

// Turns text into the operation's kind: "3", "0.5", "true", "0 -1" for a vector.
bool fromText(const std::string& s, ValueKind kind, Value& out, std::string& why) {
    double d = 0;
    switch (kind) {
    case ValueKind::String:
        out = Value(s);
        return true;
    case ValueKind::Int:
        // Leaving the switch leads to the shared "takes a number" message at the end; wholeOf
        // writes its own reason instead.
        if (!parseNumber(s, d)) break;
        return wholeOf(d, out, why);
    case ValueKind::Float:
        if (!parseNumber(s, d)) break;
        out = Value(d);
        return true;
    case ValueKind::Bool:
        // Text is matched exactly, without trimming, so "2" or " true" is refused, although a
        // numeric 2 from an event counts as true.
        if (s == "true" || s == "True" || s == "1") {
            out = Value(true);
            return true;
        }
        if (s == "false" || s == "False" || s == "0") {
            out = Value(false);
            return true;
        }
        why = "the operation takes true or false, got \"" + s + "\"";
        return false;
    case ValueKind::Vec3: {
        // A component that is not written stays 0, so "0 -1" becomes (0, -1, 0).
        float p[3] = {0, 0, 0};
        size_t n = 0, i = 0;
        while (i < s.size() && n < 4) {
            while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != ',') ++j;
            // Only separators were left, so trailing spaces or commas do no harm and n keeps its
            // count.
            if (j == i) break;
            // Setting n to 4 marks failure for both a bad number and a fourth component: in "1 2 3
            // 4" the last word arrives with n at 3, and the range check below then refuses the
            // text.
            if (n == 3 || !parseNumber(std::string_view(s).substr(i, j - i), d)) {
                n = 4;
                break;
            }
            p[n++] = float(d);
            i = j;
        }
        if (n < 2 || n > 3) {
            why = "the operation takes a vector, written \"x y\" or \"x y z\"; got \"" + s + "\"";
            return false;
        }
        out = Value(Vec3{p[0], p[1], p[2]});
        return true;
    }
    default:
        why = std::string("the operation takes ") + kindName(kind) + ", which a binding cannot pass";
        return false;
    }
    why = std::string("the operation takes ") + (kind == ValueKind::Int ? "a whole number" : "a number") + ", got \"" +
          s + "\"";
    return false;
}

// The argument of one call: the event's value when there is one, else the binding's own.
bool argumentFor(ValueKind kind, const UiCall& c, const Value* ev, Value& out, std::string& why) {
    // An operation without an argument ignores whatever the event carries, so it can be bound to
    // an event that passes a value.
    if (kind == ValueKind::None) {
        out = Value();
        return true;
    }
    // Once the event has a value the binding's own fields are out of play: a failed conversion is
    // an error and does not fall back to arg or number.
    if (ev) {
        if (ev->kind() == ValueKind::String) return fromText(ev->asString(), kind, out, why);
        if (ev->isNumber()) {
            double d = ev->asNumber();
            switch (kind) {
            case ValueKind::Float:
                out = Value(d);
                return true;
            case ValueKind::Int:
                return wholeOf(d, out, why);
            case ValueKind::Bool:
                out = Value(d != 0);
                return true;
            case ValueKind::String:
                out = Value(fmt::plain(d));
                return true;
            default:
                break;
            }
        }
        why = std::string("the event passes ") + kindName(ev->kind()) + " and the operation takes " + kindName(kind);
        return false;
    }
    // Tested before arg, so text left in that field has no effect on an operation that takes an
    // object.
    if (kind == ValueKind::Object) {
        out = Value(c.object);
        return true;
    }
    // Text wins over number: arg "5" with number 2 passes 5. A string operation takes arg even
    // when it is empty, since an empty string is a valid argument there.
    if (!c.arg.empty() || kind == ValueKind::String) return fromText(c.arg, kind, out, why);
    switch (kind) {
    case ValueKind::Float:
        out = Value(c.number);
        return true;
    case ValueKind::Int:
        return wholeOf(c.number, out, why);
    case ValueKind::Bool:
        out = Value(c.number != 0);
        return true;
    default:
        // Here arg is empty, so a vector fails in fromText with the message that shows how to
        // write one.
        return fromText(c.arg, kind, out, why);
    }
}

std::string componentList(const GameObject& o) {
    std::string names;
    for (const auto& k : o.components()) names += (names.empty() ? "" : ", ") + std::string(k->typeName());
    return names.empty() ? "it has none" : names;
}

} // namespace

// Resolves a binding without running it. An empty result means it passed; otherwise the text is
// the reason and member names the field at fault. With fixedArgument false only target and op are
// checked, as the argument is known only when the event fires. The lookup rules mirror
// invokeUiCalls and must change together with it.
std::string checkUiCall(const UiCall& c, bool fixedArgument, std::string& member) {
    member = "target";
    const GameObject* target = c.target.get();
    if (!target) return "no target object";
    member = "op";
    std::string_view op = c.op, typeName;
    // The split is at the first dot: "Door.Open" gives type "Door" and operation "Open", and a
    // bare "Open" leaves typeName empty. Both views point into c.op.
    if (size_t dot = op.find('.'); dot != std::string_view::npos) {
        typeName = op.substr(0, dot);
        op = op.substr(dot + 1);
    }
    if (op.empty()) return "no operation named";

    const OpInfo* info = nullptr;
    if (typeName.empty()) {
        for (const auto& k : target->components())
            if (k->typeInfo() && (info = k->typeInfo()->op(op))) break;
        // SetActive passes with info still null, because the object itself offers it when no
        // component does.
        if (!info && op != "SetActive")
            return "no operation " + inQuotes(op) + " on its components (" + componentList(*target) + ")";
    } else if (typeName == "GameObject") {
        if (op != "SetActive") return "GameObject has no operation " + inQuotes(op) + " (it has SetActive)";
    } else {
        const TypeInfo* t = Registry::get().find(typeName);
        if (!t) return "unknown type " + inQuotes(typeName);
        info = t->op(op);
        if (!info) return t->name + " has no operation " + inQuotes(op);
        // A static operation needs no matching component, though the binding must still have a
        // target.
        if (!info->isStatic) {
            bool found = false;
            for (const auto& k : target->components())
                if (k->typeInfo() && k->typeInfo()->derivesFrom(t)) found = true;
            if (!found) return inQuotes(target->path()) + " has no " + t->name + " (" + componentList(*target) + ")";
        }
    }
    if (!fixedArgument) return {};

    member = "arg";
    Value a;
    std::string why;
    // A null info at this point can only mean the object's own SetActive, which takes a bool.
    if (!argumentFor(info ? info->arg : ValueKind::Bool, c, nullptr, a, why)) return why;
    if (info && !info->argWords.empty()) {
        const std::string& word = a.asString();
        bool known = false;
        for (const std::string& w : info->argWords) known |= w == word;
        if (!known) return info->name + " knows no command \"" + word + "\"";
    }
    return {};
}

// Calls run in list order, and each target is looked up at its turn, because an earlier operation
// may have destroyed it. A binding that cannot be resolved is logged and skipped, and the later
// ones still run.
void invokeUiCalls(Engine& world, const std::vector<UiCall>& list, const Value* ev, const Component* source,
                   const char* event) {
    if (list.empty()) return;
    const std::vector<UiCall> calls = list; // an operation may change or destroy the control
    // Composed before the first call, so the log text does not depend on source outliving the
    // operations.
    std::string who;
    if (source) {
        const GameObject* o = source->gameObject();
        who = std::string(source->typeName()) + " on '" + (o ? o->path() : std::string("?")) + "'";
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        const UiCall& c = calls[i];
        // This only logs; each use has to be followed by continue.
        auto skip = [&](const std::string& why) {
            logWarning("UI: " + who + ": " + event + " " + std::to_string(i) + " (" + (c.op.empty() ? "no op" : c.op) +
                       "): " + why + "; skipped");
        };
        GameObject* target = c.target.get();
        if (!target || target->world() != &world || target->destroyPending()) {
            skip("the target is empty or destroyed");
            continue;
        }
        std::string_view op = c.op, typeName;
        if (size_t dot = op.find('.'); dot != std::string_view::npos) {
            typeName = op.substr(0, dot);
            op = op.substr(dot + 1);
        }
        if (op.empty()) {
            skip("no operation named");
            continue;
        }

        Component* comp = nullptr;
        const OpInfo* info = nullptr;
        if (typeName == "GameObject" || typeName.empty()) {
            if (!typeName.empty() || op == "SetActive") {
                // Switching the target itself, as designers bind panels' close buttons.
                bool found = false;
                // A bare SetActive gives way to a component that has an operation of that name.
                // Writing "GameObject.SetActive" skips this search and always switches the object.
                if (typeName.empty())
                    for (const auto& k : target->components())
                        if (k->typeInfo() && k->typeInfo()->op(op)) {
                            found = true;
                            break;
                        }
                if (!found) {
                    if (op != "SetActive") {
                        skip("GameObject has no operation '" + std::string(op) + "' (it has SetActive)");
                        continue;
                    }
                    Value a;
                    std::string why;
                    if (!argumentFor(ValueKind::Bool, c, ev, a, why)) {
                        skip(why);
                        continue;
                    }
                    target->setActive(a.asBool());
                    continue;
                }
            }
            // Only bare names get here, as the GameObject prefix ends in continue above. The first
            // component in order that has the operation wins.
            for (const auto& k : target->components()) {
                if (k->typeInfo() && !k->gameObject()->destroyPending())
                    if ((info = k->typeInfo()->op(op))) {
                        comp = k.get();
                        break;
                    }
            }
            if (!comp) {
                skip("no component on " + inQuotes(target->path()) + " has an operation " + inQuotes(op));
                continue;
            }
        } else {
            const TypeInfo* t = Registry::get().find(typeName);
            if (!t) {
                skip("unknown type '" + std::string(typeName) + "'");
                continue;
            }
            info = t->op(op);
            if (!info) {
                skip(t->name + " has no operation '" + std::string(op) + "'");
                continue;
            }
            // For a static operation comp stays null.
            if (!info->isStatic) {
                for (const auto& k : target->components())
                    if (k->typeInfo() && k->typeInfo()->derivesFrom(t)) {
                        comp = k.get();
                        break;
                    }
                if (!comp) {
                    skip(inQuotes(target->path()) + " has no " + t->name);
                    continue;
                }
            }
        }

        Value a;
        std::string why;
        // Every path to this point has set info; the object's own SetActive was handled earlier.
        if (!argumentFor(info->arg, c, ev, a, why)) {
            skip(why);
            continue;
        }
        // There is no instance to pass, so the call gets nullptr; operations on a component go
        // through the world by name instead.
        if (info->isStatic) {
            world.guarded(info->name.c_str(), source, [&] { info->call(nullptr, a); });
            continue;
        }
        world.callOperation(comp, info->name, a);
    }
}

} // namespace ws
