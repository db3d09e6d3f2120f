/*
 * Turns a Value into a scene object, a component or text according to the alternative its variant
 * holds. The kind is the variant's index, so ValueKind and the variant's list must keep the same
 * order. The object lookups return null for a kind that does not fit, whereas the plain accessors
 * use std::get, which throws; toText therefore switches on the kind before it reads.
 */
#include "platform/value.h"

#include <cmath>
#include <cstdio>

#include "platform/format.h"
#include "platform/object.h"

namespace ws {

const char* kindName(ValueKind k) {
    switch (k) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "text";
    case ValueKind::Object: return "scene object";
    case ValueKind::Component: return "component";
    case ValueKind::List: return "list";
    case ValueKind::Vec3: return "vector";
    case ValueKind::Record: return "record";
    }
    // Reached only by a number outside the enum, such as one made by a cast.
    return "?";
}

GameObject* Value::asObject() const {
    if (kind() == ValueKind::Object) return std::get<Ref<GameObject>>(v).get();
    if (kind() == ValueKind::Component) {
        // The reference can yield null, so it is tested before its object is asked for.
        Component* c = std::get<Ref<Component>>(v).get();
        return c ? c->gameObject() : nullptr;
    }
    return nullptr;
}

Component* Value::asComponent() const {
    return kind() == ValueKind::Component ? std::get<Ref<Component>>(v).get() : nullptr;
}

std::string Value::toText() const {
    switch (kind()) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return asBool() ? "true" : "false";
    case ValueKind::Int: return fmt::plain(asInt());
    case ValueKind::Float: {
        // 15 significant digits hide the rounding of sums of frame times (0.49999999999999994).
        double d = std::get<double>(v);
        // Infinities and NaN skip snprintf, whose spelling of them can differ between C libraries.
        if (!std::isfinite(d)) return fmt::plain(d);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return buf;
    }
    case ValueKind::String: return asString();
    case ValueKind::Object:
    case ValueKind::Component: {
        GameObject* o = asObject();
        return o ? o->name : "none";
    }
    case ValueKind::List: {
        std::string s = "[";
        const List& l = asList();
        // Recurses into each element, so nested lists and records print too; text inside is not
        // quoted.
        for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].toText();
        return s + "]";
    }
    case ValueKind::Vec3: {
        Vec3 p = asVec3();
        return "(" + fmt::plain(double(p.x)) + ", " + fmt::plain(double(p.y)) + ", " + fmt::plain(double(p.z)) + ")";
    }
    case ValueKind::Record: {
        const Record& r = asRecord();
        std::string s = "{";
        // Pairs names and values by index, so values must be at least as long as names.
        for (size_t i = 0; i < r.names.size(); ++i) s += (i ? ", " : "") + r.names[i] + ": " + r.values[i].toText();
        return s + "}";
    }
    }
    return "";
}

} // namespace ws
