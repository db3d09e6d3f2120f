// Console words whose value lives in a module of the running world ("Device.reachable",
// "AdSdk.rewardedReady").
//
// The console reads `Class.field` through the registry, and a process-wide field is the one
// kind it reads without a live component. A WorldWord is such a field whose value is read
// from (and written to) Engine::current() when the console asks, so the state itself stays
// per world, in its module. The holder type is never made, so scene files cannot use it.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/registry.h"

namespace ws {
namespace detail {

template <class T>
struct WorldWord {
    const char* name;
    T (*read)(Engine&);
    /// Null for a read-only word; otherwise false with the reason in `err` when refused.
    bool (*write)(Engine&, const T&, std::string& err) = nullptr;
};

template <class T>
struct FieldTraits<WorldWord<T>> {
    static FieldType type() { return FieldTraits<T>::type(); }
    static Value to(const WorldWord<T>& w) {
        Engine* e = Engine::current();
        return FieldTraits<T>::to(e ? w.read(*e) : T{});
    }
    // Registry setters cannot fail quietly here; the console turns the throw into status 2.
    static void from(const Value& v, WorldWord<T>& w) {
        if (!w.write) throw std::runtime_error(std::string(w.name) + " is read-only");
        Engine* e = Engine::current();
        if (!e) throw std::runtime_error("no world is running");
        T x{};
        FieldTraits<T>::from(v, x);
        std::string err;
        if (!w.write(*e, x, err)) throw std::runtime_error(std::string(w.name) + " " + err);
    }
};

} // namespace detail

/// The registry's holder of one module's words; `Tag` tells the modules apart.
template <int Tag>
class WorldWords final : public Component {
public:
    WorldWords() = delete;
    WorldWords(const WorldWords&) = delete;
};

} // namespace ws
