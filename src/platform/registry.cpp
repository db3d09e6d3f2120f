/*
 * Stores the registered component types and converts loosely typed values into the kinds their
 * fields accept. Registration creates entries by name, and lookups hand out raw pointers into
 * them. Components made or copied here are stamped with their type, which later type queries read
 * first. The field setters built in the header run the conversion before they write, so a failed
 * one leaves the member untouched.
 */
#include "platform/registry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"

namespace ws {

// Goes through the shortest decimal text that reads back as the same float: 0.1f prints as "0.1"
// and returns as the double 0.1, where a plain cast would show 0.10000000149.
double detail::widenFloat(float f) {
    if (!std::isfinite(f)) return double(f);
    char buf[32];
    // One byte is held back for the terminator, which to_chars does not write but strtod needs.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = 0;
    return std::strtod(buf, nullptr);
}

// The result points into the vector, so registering further fields on this type can invalidate it.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// One pass is enough because `inherits` also copies the base's own bases, which keeps the list
// flat. A type counts as derived from itself.
bool TypeInfo::derivesFrom(const TypeInfo* base) const {
    if (base == this) return true;
    for (const TypeInfo* b : bases)
        if (b == base) return true;
    return false;
}

// Null when the C++ type has no default constructor, since registration then leaves `create`
// empty.
std::unique_ptr<Component> TypeInfo::make() const {
    if (!create) return nullptr;
    auto c = create();
    c->typeInfo_ = this;
    return c;
}

// The registered clone function casts `from` to this type without a test, so the caller must pass
// an instance of it.
std::unique_ptr<Component> TypeInfo::copy(const Component& from) const {
    if (!clone) return nullptr;
    auto c = clone(from);
    c->typeInfo_ = this;
    return c;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

// Entries live behind unique_ptr so their addresses survive growth of `types_`; both maps, the
// base lists and stamped components keep raw pointers to them. Asking for a known name returns the
// same entry, so repeated registration adds to it.
TypeInfo& Registry::entry(const char* name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return *it->second;
    types_.push_back(std::make_unique<TypeInfo>());
    TypeInfo* t = types_.back().get();
    t->name = name;
    byName_[t->name] = t;
    return *t;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

bool Registry::anyTypeHasOp(std::string_view op) const {
    for (const auto& t : types_)
        if (t->op(op)) return true;
    return false;
}

// An unstamped component is looked up by its exact dynamic class, with no walk up to a base, so an
// unregistered subclass gives null.
const TypeInfo* Registry::typeOf(const Component* c) const {
    if (!c) return nullptr;
    if (c->typeInfo()) return c->typeInfo();
    auto it = byCppType_.find(std::type_index(typeid(*c)));
    return it == byCppType_.end() ? nullptr : it->second;
}

const TypeInfo* registeredTypeOf(const std::type_info& t) {
    return Registry::get().findCpp(t);
}

// Always returns false, so callers can fill in the error and fail in one statement.
static bool wantKind(const Value& in, ValueKind k, std::string& error) {
    error = std::string("expects ") + kindName(k) + ", got " + kindName(in.kind());
    return false;
}

// `out` is written only on success. Error texts lack a subject ("has no member 7") so that the
// caller can put the field, element or member name in front.
bool convertValue(const Value& in, const FieldType& to, Value& out, std::string& error) {
    switch (to.kind) {
    case ValueKind::Bool:
        if (in.kind() == ValueKind::Bool) { out = in; return true; }
        return wantKind(in, to.kind, error);
    case ValueKind::Int:
        if (in.kind() == ValueKind::Int) {
            if (to.enumNames) {
                int64_t i = in.asInt();
                // The sign is tested first because the cast to size_t would turn -1 into a huge
                // index. With three names, 0 to 2 pass.
                if (i < 0 || size_t(i) >= to.enumNames->size()) { error = "has no member " + std::to_string(i); return false; }
            }
            out = in;
            return true;
        }
        if (in.kind() == ValueKind::Float) {
            double d = in.asNumber();
            // The bound stays below 2^53, where doubles still hold every whole number exactly and
            // the cast cannot overflow. So 3.0 becomes 3, while 3.5 is refused.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) { out = Value(int64_t(d)); return true; }
            error = "expects a whole number, got " + in.toText();
            return false;
        }
        if (in.kind() == ValueKind::String && to.enumNames) {
            for (size_t i = 0; i < to.enumNames->size(); ++i)
                if ((*to.enumNames)[i] == in.asString()) { out = Value(int64_t(i)); return true; }
            error = "has no member '" + in.asString() + "'";
            return false;
        }
        return wantKind(in, to.kind, error);
    case ValueKind::Float:
        if (in.isNumber()) {
            if (!std::isfinite(in.asNumber())) { error = "expects a finite number"; return false; }
            // Integers are stored as floating point too, so a Float field receives one kind only.
            out = Value(in.asNumber());
            return true;
        }
        return wantKind(in, to.kind, error);
    case ValueKind::String:
        if (in.kind() == ValueKind::String) { out = in; return true; }
        return wantKind(in, to.kind, error);
    case ValueKind::Vec3:
        if (in.kind() == ValueKind::Vec3) {
            if (!in.asVec3().isFinite()) { error = "expects finite coordinates"; return false; }
            out = in;
            return true;
        }
        if (in.kind() == ValueKind::List && in.asList().size() == 3) {
            const auto& l = in.asList();
            if (l[0].isNumber() && l[1].isNumber() && l[2].isNumber()) {
                Vec3 p{float(l[0].asNumber()), float(l[1].asNumber()), float(l[2].asNumber())};
                // Tested after narrowing, because a number that is finite as a double, such as
                // 1e39, can exceed the float range.
                if (!p.isFinite()) { error = "expects finite coordinates"; return false; }
                out = Value(p);
                return true;
            }
        }
        return wantKind(in, to.kind, error);
    case ValueKind::Object:
        if (in.isNone()) { out = Value(Ref<GameObject>()); return true; }
        if (in.kind() == ValueKind::Object || in.kind() == ValueKind::Component) {
            out = Value(Ref<GameObject>(in.asObject()));
            return true;
        }
        return wantKind(in, to.kind, error);
    case ValueKind::Component: {
        if (in.isNone()) { out = Value(Ref<Component>()); return true; }
        Component* c = nullptr;
        if (in.kind() == ValueKind::Component) {
            c = in.asComponent();
            // A component of another type on the same object is as good as its object.
            if (c && to.pick && to.pick(c->gameObject()) != c) c = to.pick(c->gameObject());
        } else if (in.kind() == ValueKind::Object) {
            GameObject* o = in.asObject();
            c = (o && to.pick) ? to.pick(o) : nullptr;
            // A null object passes as a null reference; only an existing object without the
            // component is an error.
            if (o && !c) { error = "needs an object with the right component; '" + o->name + "' has none"; return false; }
        } else {
            return wantKind(in, to.kind, error);
        }
        out = Value(Ref<Component>(c));
        return true;
    }
    case ValueKind::List: {
        if (in.kind() != ValueKind::List) return wantKind(in, to.kind, error);
        // Copying the list's type carries `enumNames`, `pick` and `record` over, so elements are
        // checked as strictly as a single field would be.
        FieldType elem = to;
        elem.kind = to.element;
        elem.element = ValueKind::None;
        Value::List l;
        l.reserve(in.asList().size());
        for (size_t i = 0; i < in.asList().size(); ++i) {
            Value e;
            if (!convertValue(in.asList()[i], elem, e, error)) {
                // For example, a bad enumeration value at index 2 reads "element 2 has no member
                // 7".
                error = "element " + std::to_string(i) + " " + error;
                return false;
            }
            l.push_back(std::move(e));
        }
        out = Value(std::move(l));
        return true;
    }
    case ValueKind::Record: {
        if (in.kind() != ValueKind::Record || !to.record) return wantKind(in, to.kind, error);
        const Value::Record& r = in.asRecord();
        Value::Record o;
        // Walks the members given, not those declared. Omitted ones stay out of the result, and
        // the record's `from` then leaves them at their current values.
        for (size_t i = 0; i < r.names.size(); ++i) {
            const RecordField* f = to.record->field(r.names[i]);
            if (!f) { error = "has no member '" + r.names[i] + "'"; return false; }
            Value e;
            if (!convertValue(r.values[i], f->type, e, error)) {
                error = r.names[i] + " " + error;
                return false;
            }
            o.names.push_back(r.names[i]);
            o.values.push_back(std::move(e));
        }
        out = Value(std::move(o));
        return true;
    }
    case ValueKind::None: out = Value(); return true;
    }
    return false;
}

bool typeHoldsReferences(const FieldType& t) {
    switch (t.kind) {
    case ValueKind::Object:
    case ValueKind::Component: return true;
    case ValueKind::List: {
        // Retypes a copy as the element, keeping `record`, so a list of records is searched
        // through its members as well.
        FieldType e = t;
        e.kind = t.element;
        e.element = ValueKind::None;
        return typeHoldsReferences(e);
    }
    case ValueKind::Record:
        if (!t.record) return false;
        for (const auto& f : t.record->fields)
            if (typeHoldsReferences(f.type)) return true;
        return false;
    default: return false;
    }
}

} // namespace ws
