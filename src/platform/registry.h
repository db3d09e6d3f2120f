// The registry: every component type's designer fields and operations, by exact name.
//
// One registration function per type (`static void bind(Registry&)`) is the single source
// of reflection. Four users read it: the scene and template loader, UI bindings (a button
// names an operation and its argument), delayed calls and messages by name, and the
// console. Fields can be instance fields or process-wide (static) fields.
//
//   void gameManager::bind(Registry& r) {
//       r.type<gameManager>("gameManager")
//           .staticField("ammo", &gameManager::ammo)
//           .field("HUD", &gameManager::HUD)
//           .op("ButtonsArgs", &gameManager::ButtonsArgs);
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/value.h"

namespace ws {

struct RecordInfo;

/// What a field holds, for the loader and the console.
struct FieldType {
    ValueKind kind = ValueKind::None;
    ValueKind element = ValueKind::None;                 // for lists
    const char* componentType = nullptr;                  // for component references
    Component* (*pick)(GameObject*) = nullptr;            // finds that component on an object
    const std::vector<std::string>* enumNames = nullptr;  // for enumerations (stored as int)
    const RecordInfo* record = nullptr;                   // for records
};

/// True when values of this type can hold references to objects or components.
bool typeHoldsReferences(const FieldType& t);

/// A member of a plain data record.
struct RecordField {
    std::string name;
    FieldType type;
    std::function<Value(const void* self)> get;
    std::function<void(void* self, const Value& converted)> set;
};

/// A plain data type registered by its members: `static void describe(RecordBuilder<S>&)`.
struct RecordInfo {
    std::string name;
    std::vector<RecordField> fields;
    const RecordField* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class S>
class RecordBuilder;

struct FieldInfo {
    std::string name;
    FieldType type;
    bool isStatic = false;
    /// Reads the field (`self` is ignored for static fields).
    std::function<Value(const Component* self)> get;
    /// Writes the field; on a type mismatch returns false and says why in `error`.
    std::function<bool(Component* self, const Value& v, std::string& error)> set;
    /// The text names an operation sent as a message at run time; the loader checks that some
    /// registered type has it.
    bool namesOperation = false;
};

struct OpInfo {
    std::string name;
    ValueKind arg = ValueKind::None; // None: takes no argument
    bool isStatic = false;
    bool returnsRoutine = false;
    /// The argument may be left out (an overload without it).
    bool argOptional = false;
    /// For an operation that dispatches on a text argument: the words it knows. Empty: any text.
    /// The loader refuses a binding whose fixed argument is not one of them.
    std::vector<std::string> argWords;
    /// Calls the operation; the argument is already converted to `arg`'s kind.
    std::function<Value(Component* self, const Value& arg)> call;
    /// For operations returning a routine: makes it without starting it.
    std::function<Routine(Component* self, const Value& arg)> makeRoutine;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::function<bool(const Component*)> isInstance; // dynamic type test
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<const TypeInfo*> bases;
    /// Name of the static field that points at the live instance ("instance", "ins").
    std::string instanceField;
    /// Whether the type is a behaviour (gets lifecycle callbacks).
    bool isBehaviour = false;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool derivesFrom(const TypeInfo* base) const;

    /// Stamps a made component with this type (the loader and copies use it).
    std::unique_ptr<Component> make() const;
    std::unique_ptr<Component> copy(const Component& from) const;
};

/// Converts a value to the given kind the way assignments do (int to float, a component
/// to its object); false when it cannot.
bool convertValue(const Value& in, const FieldType& to, Value& out, std::string& error);

// ---- field traits: C++ member types the registry understands ---------------------------
namespace detail {
template <class M, class = void>
struct FieldTraits;

template <> struct FieldTraits<bool> {
    static FieldType type() { return {ValueKind::Bool}; }
    static Value to(bool b) { return Value(b); }
    static void from(const Value& v, bool& out) { out = v.asBool(); }
};
template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static FieldType type() { return {ValueKind::Int}; }
    static Value to(I i) { return Value(int64_t(i)); }
    static void from(const Value& v, I& out) { out = I(v.asInt()); }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() { return {ValueKind::Int}; }
    static Value to(E e) { return Value(int64_t(e)); }
    static void from(const Value& v, E& out) { out = E(v.asInt()); }
};
/// A float widened to the double with the same shortest decimal text (0.1f reads 0.1).
double widenFloat(float f);

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static FieldType type() { return {ValueKind::Float}; }
    static Value to(F f) {
        if constexpr (std::is_same_v<F, float>) return Value(widenFloat(f));
        else return Value(double(f));
    }
    static void from(const Value& v, F& out) { out = F(v.asNumber()); }
};
template <> struct FieldTraits<std::string> {
    static FieldType type() { return {ValueKind::String}; }
    static Value to(const std::string& s) { return Value(s); }
    static void from(const Value& v, std::string& out) { out = v.asString(); }
};
template <> struct FieldTraits<Vec3> {
    static FieldType type() { return {ValueKind::Vec3}; }
    static Value to(Vec3 p) { return Value(p); }
    static void from(const Value& v, Vec3& out) { out = v.asVec3(); }
};
template <> struct FieldTraits<Ref<GameObject>> {
    static FieldType type() { return {ValueKind::Object}; }
    static Value to(const Ref<GameObject>& r) { return Value(r); }
    static void from(const Value& v, Ref<GameObject>& out) { out = v.asObject(); }
};
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType type() {
        FieldType t{ValueKind::Component};
        t.pick = [](GameObject* o) -> Component* { return o ? o->getComponent<T>() : nullptr; };
        return t;
    }
    static Value to(const Ref<T>& r) { return Value(Ref<Component>(r.get())); }
    static void from(const Value& v, Ref<T>& out) { out = dynamic_cast<T*>(v.asComponent()); }
};
template <> struct FieldTraits<Color> {
    static FieldType type() { return {ValueKind::List, ValueKind::Float}; }
    static Value to(const Color& c) {
        return Value(Value::List{Value(widenFloat(c.r)), Value(widenFloat(c.g)), Value(widenFloat(c.b)), Value(widenFloat(c.a))});
    }
    static void from(const Value& v, Color& out) {
        const auto& l = v.asList();
        float* parts[4] = {&out.r, &out.g, &out.b, &out.a};
        for (size_t i = 0; i < l.size() && i < 4; ++i) *parts[i] = float(l[i].asNumber());
    }
};
template <class S>
const RecordInfo* recordInfoOf();
template <class S>
concept DescribedRecord = requires(RecordBuilder<S>& b) { S::describe(b); };
template <DescribedRecord S>
struct FieldTraits<S> {
    static FieldType type() {
        FieldType t{ValueKind::Record};
        t.record = recordInfoOf<S>();
        return t;
    }
    static Value to(const S& s) {
        const RecordInfo* info = recordInfoOf<S>();
        Value::Record r;
        for (const auto& f : info->fields) {
            r.names.push_back(f.name);
            r.values.push_back(f.get(&s));
        }
        return Value(std::move(r));
    }
    static void from(const Value& v, S& out) {
        const RecordInfo* info = recordInfoOf<S>();
        const Value::Record& r = v.asRecord();
        for (size_t i = 0; i < r.names.size(); ++i)
            if (const RecordField* f = info->field(r.names[i])) f->set(&out, r.values[i]);
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType t = FieldTraits<E>::type();
        t.element = t.kind;
        t.kind = ValueKind::List;
        return t;
    }
    static Value to(const std::vector<E>& l) {
        Value::List out;
        out.reserve(l.size());
        for (const auto& e : l) out.push_back(FieldTraits<E>::to(e));
        return Value(std::move(out));
    }
    static void from(const Value& v, std::vector<E>& out) {
        out.clear();
        for (const auto& e : v.asList()) {
            E x{};
            FieldTraits<E>::from(e, x);
            out.push_back(std::move(x));
        }
    }
};

template <class A>
using ArgT = std::remove_cvref_t<A>;
} // namespace detail

/// Registers the members of a record type S inside `S::describe`.
template <class S>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class M>
    RecordBuilder& field(const char* name, M S::*member) {
        using Tr = detail::FieldTraits<M>;
        RecordField f;
        f.name = name;
        f.type = Tr::type();
        f.get = [member](const void* self) { return Tr::to(static_cast<const S*>(self)->*member); };
        f.set = [member](void* self, const Value& v) { Tr::from(v, static_cast<S*>(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    RecordInfo& info_;
};

namespace detail {
template <class S>
const RecordInfo* recordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo i;
        i.name = typeid(S).name();
        RecordBuilder<S> b(i);
        S::describe(b);
        return i;
    }();
    return &info;
}

template <class A>
Value argFrom(const Value& v) { return v; }

/// The argument by value: an operation taking `const std::string&` binds to the result.
template <class A>
ArgT<A> convertArg(const Value& v) {
    using D = ArgT<A>;
    D out{};
    if (!v.isNone()) FieldTraits<D>::from(v, out);
    return out;
}

template <class R>
Value resultTo(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<D>) return Value();
    else return FieldTraits<D>::to(r);
}
} // namespace detail

class Registry;

/// Fluent registration of one type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& r, TypeInfo& t) : reg_(r), t_(t) {}

    /// An instance field of T (or of a base of T).
    template <class C, class M>
    TypeBuilder& field(const char* name, M C::*member) {
        return memberField(name, member, nullptr);
    }
    /// A text field naming an operation that is sent as a message ("ApplyDamage"); checked at load.
    template <class C>
    TypeBuilder& messageField(const char* name, std::string C::*member) {
        field(name, member);
        for (auto& f : t_.fields)
            if (f.name == name) f.namesOperation = true;
        return *this;
    }
    /// The words an already registered operation taking text dispatches on (its commands).
    TypeBuilder& opArgs(const char* opName, std::vector<std::string> words) {
        for (auto& o : t_.ops)
            if (o.name == opName) o.argWords = words;
        return *this;
    }
    /// An enumeration field with member names the loader and the console accept.
    template <class C, class E>
    TypeBuilder& enumField(const char* name, E C::*member, const std::vector<std::string>* names) {
        static_assert(std::is_enum_v<E>);
        return memberField(name, member, names);
    }
    /// A process-wide field of T.
    template <class M>
    TypeBuilder& staticField(const char* name, M* ptr) {
        using Tr = detail::FieldTraits<M>;
        FieldInfo f;
        f.name = name;
        f.type = Tr::type();
        f.isStatic = true;
        f.get = [ptr](const Component*) { return Tr::to(*ptr); };
        f.set = [ptr, ft = f.type](Component*, const Value& v, std::string& err) {
            Value conv;
            if (!convertValue(v, ft, conv, err)) return false;
            Tr::from(conv, *ptr);
            return true;
        };
        add(std::move(f));
        return *this;
    }
    /// The process-wide field that points at the live instance (registered as a static
    /// field too).
    template <class M>
    TypeBuilder& instanceField(const char* name, M* ptr) {
        staticField(name, ptr);
        t_.instanceField = name;
        return *this;
    }
    /// A field read and written through functions (a property).
    template <class M>
    TypeBuilder& property(const char* name, M (*getter)(const T&), void (*setter)(T&, M)) {
        using D = std::remove_cvref_t<M>;
        using Tr = detail::FieldTraits<D>;
        FieldInfo f;
        f.name = name;
        f.type = Tr::type();
        f.get = [getter](const Component* self) { return Tr::to(getter(*static_cast<const T*>(self))); };
        f.set = [setter, ft = f.type](Component* self, const Value& v, std::string& err) {
            if (!setter) { err = "is read-only"; return false; }
            Value conv;
            if (!convertValue(v, ft, conv, err)) return false;
            D x{};
            Tr::from(conv, x);
            setter(*static_cast<T*>(self), x);
            return true;
        };
        add(std::move(f));
        return *this;
    }

    /// An operation of T (or a base) with no argument or one.
    template <class C, class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...)) { return addOp<C, R, A...>(name, fn); }
    template <class C, class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...) const) { return addOp<C, R, A...>(name, fn); }
    /// One operation name for two overloads: called without an argument it runs `none`,
    /// with one it runs `one` (`SwitchGun()` and `SwitchGun(index)`).
    template <class C, class A>
    TypeBuilder& overloadedOp(const char* name, void (C::*none)(), void (C::*one)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = name;
        o.arg = detail::FieldTraits<detail::ArgT<A>>::type().kind;
        o.argOptional = true;
        o.call = [none, one](Component* self, const Value& a) -> Value {
            if (a.isNone()) (static_cast<T*>(self)->*none)();
            else (static_cast<T*>(self)->*one)(detail::convertArg<A>(a));
            return Value();
        };
        for (auto& existing : t_.ops)
            if (existing.name == o.name) { existing = std::move(o); return *this; }
        t_.ops.push_back(std::move(o));
        return *this;
    }
    /// A process-wide operation.
    template <class R, class... A>
    TypeBuilder& staticOp(const char* name, R (*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OpInfo o;
        o.name = name;
        o.isStatic = true;
        if constexpr (sizeof...(A) == 1) o.arg = detail::FieldTraits<detail::ArgT<A>...>::type().kind;
        o.call = [fn](Component*, const Value& a) -> Value {
            if constexpr (std::is_void_v<R>) { fn(detail::convertArg<A>(a)...); return Value(); }
            else return detail::resultTo(fn(detail::convertArg<A>(a)...));
        };
        t_.ops.push_back(std::move(o));
        return *this;
    }

    /// Takes over the fields and operations already registered for a base type.
    template <class B>
    TypeBuilder& inherits(const char* baseName);

private:
    template <class C, class M>
    TypeBuilder& memberField(const char* name, M C::*member, const std::vector<std::string>* enumNames) {
        static_assert(std::is_base_of_v<C, T>);
        using Tr = detail::FieldTraits<M>;
        FieldInfo f;
        f.name = name;
        f.type = Tr::type();
        if (enumNames) f.type.enumNames = enumNames; // before the setter captures the type
        f.get = [member](const Component* self) { return Tr::to(static_cast<const T*>(self)->*member); };
        f.set = [member, ft = f.type](Component* self, const Value& v, std::string& err) {
            Value conv;
            if (!convertValue(v, ft, conv, err)) return false;
            Tr::from(conv, static_cast<T*>(self)->*member);
            return true;
        };
        add(std::move(f));
        return *this;
    }
    template <class C, class R, class... A, class Fn>
    TypeBuilder& addOp(const char* name, Fn fn) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OpInfo o;
        o.name = name;
        if constexpr (sizeof...(A) == 1) o.arg = detail::FieldTraits<detail::ArgT<A>...>::type().kind;
        if constexpr (std::is_same_v<R, Routine>) {
            o.returnsRoutine = true;
            o.makeRoutine = [fn](Component* self, const Value& a) {
                return (static_cast<T*>(self)->*fn)(detail::convertArg<A>(a)...);
            };
            o.call = [](Component*, const Value&) { return Value(); };
        } else {
            o.call = [fn](Component* self, const Value& a) -> Value {
                if constexpr (std::is_void_v<R>) {
                    (static_cast<T*>(self)->*fn)(detail::convertArg<A>(a)...);
                    return Value();
                } else {
                    return detail::resultTo((static_cast<T*>(self)->*fn)(detail::convertArg<A>(a)...));
                }
            };
        }
        for (auto& existing : t_.ops)
            if (existing.name == o.name) { existing = std::move(o); return *this; }
        t_.ops.push_back(std::move(o));
        return *this;
    }
    void add(FieldInfo f) {
        for (auto& existing : t_.fields)
            if (existing.name == f.name) { existing = std::move(f); return; }
        t_.fields.push_back(std::move(f));
    }

    Registry& reg_;
    TypeInfo& t_;
};

/// Every registered type, by name. Process-wide: types are code, not data.
class Registry {
public:
    static Registry& get();

    /// Registers (or returns the already registered) type T under `name`.
    template <class T>
    TypeBuilder<T> type(const char* name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& t = entry(name);
        if (!t.create) {
            t.isBehaviour = std::is_base_of_v<Behaviour, T>;
            if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
            if constexpr (std::is_copy_constructible_v<T>)
                t.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
            t.isInstance = [](const Component* c) { return const_cast<Component*>(c)->as<T>() != nullptr; };
            byCppType_[std::type_index(typeid(T))] = &t;
        }
        return TypeBuilder<T>(*this, t);
    }

    const TypeInfo* find(std::string_view name) const;
    /// True when some registered type has an operation of this name (messages by name).
    bool anyTypeHasOp(std::string_view op) const;
    /// The registered type of C++ class T, or null.
    template <class T>
    const TypeInfo* infoOf() const {
        auto it = byCppType_.find(std::type_index(typeid(T)));
        return it == byCppType_.end() ? nullptr : it->second;
    }
    /// The registered type of a live component (the most derived one registered).
    const TypeInfo* typeOf(const Component* c) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }
    const TypeInfo* findCpp(const std::type_info& t) const {
        auto it = byCppType_.find(std::type_index(t));
        return it == byCppType_.end() ? nullptr : it->second;
    }

private:
    TypeInfo& entry(const char* name);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCppType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::inherits(const char* baseName) {
    static_assert(std::is_base_of_v<B, T>);
    if (const TypeInfo* b = reg_.find(baseName)) {
        t_.bases.push_back(b);
        for (const auto& f : b->fields) add(f);
        for (const auto& o : b->ops) t_.ops.push_back(o);
        for (const TypeInfo* bb : b->bases) t_.bases.push_back(bb);
    }
    return *this;
}

} // namespace ws
