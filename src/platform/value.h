// A dynamically typed value: what the registry, the loader, UI bindings, delayed calls and
// the console pass around.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace ws {

class GameObject;
class Component;

enum class ValueKind { None, Bool, Int, Float, String, Object, Component, List, Vec3, Record };

/// Name of a kind as the messages say it ("int", "scene object").
const char* kindName(ValueKind k);

struct Value {
    using List = std::vector<Value>;
    /// Named members of a plain data record (a wave entry, a button binding).
    struct Record {
        std::vector<std::string> names;
        List values;
        const Value* find(std::string_view n) const {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == n) return &values[i];
            return nullptr;
        }
    };
    std::variant<std::monostate, bool, int64_t, double, std::string, Ref<GameObject>, Ref<Component>, List, Vec3, Record> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(int64_t(i)) {}
    Value(int64_t i) : v(i) {}
    Value(float f) : v(double(f)) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Ref<GameObject> o) : v(o) {}
    Value(Ref<Component> c) : v(c) {}
    Value(List l) : v(std::move(l)) {}
    Value(Vec3 p) : v(p) {}
    Value(Record r) : v(std::move(r)) {}

    ValueKind kind() const { return ValueKind(v.index()); }
    bool isNone() const { return v.index() == 0; }
    bool isNumber() const { return kind() == ValueKind::Int || kind() == ValueKind::Float; }

    bool asBool() const { return std::get<bool>(v); }
    int64_t asInt() const { return std::get<int64_t>(v); }
    /// Int or float as a double.
    double asNumber() const { return kind() == ValueKind::Int ? double(asInt()) : std::get<double>(v); }
    const std::string& asString() const { return std::get<std::string>(v); }
    const List& asList() const { return std::get<List>(v); }
    Vec3 asVec3() const { return std::get<Vec3>(v); }
    const Record& asRecord() const { return std::get<Record>(v); }
    /// The object of an Object value, or the object a Component value sits on.
    GameObject* asObject() const;
    Component* asComponent() const;

    /// Text as the console prints it: numbers plainly, "true"/"false", text as is,
    /// objects by name, "none" for empty references.
    std::string toText() const;
};

} // namespace ws
