// Component lookup without a dynamic_cast per component.
//
// Every concrete component type gets a small dense number (its kind) the first time an
// object holds one. For each type a lookup asks for, a table by kind remembers whether that
// kind is one (itself or derived from it): only the first meeting of a kind and a wanted
// type pays a dynamic_cast. The game runs its scene on one thread; so do these tables.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ws {

class Component;

namespace component_kind {

/// The kind of a concrete type, handed out from 1 in order of first sight (0 is "not yet").
uint32_t of(const std::type_info& concrete);

/// Per wanted type T: by kind, 0 unknown, 1 a T, -1 not a T.
template <class T>
std::vector<int8_t>& matches() {
    static std::vector<int8_t> table;
    return table;
}

/// `c` as a T when its kind is a T, else null. `kind` is `c`'s kind (never 0).
template <class T>
T* as(Component* c, uint32_t kind) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        auto& table = matches<T>();
        if (kind >= table.size()) table.resize(kind + 1, 0);
        int8_t& known = table[kind];
        if (known == 0) known = dynamic_cast<T*>(c) ? 1 : -1;
        if (known < 0) return nullptr;
        // A plain downcast is exact once the kind is known to be a T; a T that is not a
        // Component (an interface beside it) still needs the cross cast.
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

} // namespace component_kind
} // namespace ws
