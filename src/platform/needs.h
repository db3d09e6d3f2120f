// The one policy for a designer reference a command needs and the scene left empty: the command
// checks everything it needs first, and when something is missing it changes nothing and says
// once which reference, on which object, so a pause never ends half-applied.
//
//   if (!allPresent(*this, "pause", {need("HUD", HUD), need("Player", Player)})) return;
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace ws {

class Component;

/// One reference a command needs: the designer field's name and whether it points at anything.
struct Needed {
    std::string field;
    bool present = false;
};

template <class T>
Needed need(std::string field, const Ref<T>& r) {
    return {std::move(field), bool(r)};
}
/// A reference needed only `when` the command will use it (a mode's own panel).
template <class T>
Needed need(std::string field, const Ref<T>& r, bool when) {
    return {std::move(field), !when || bool(r)};
}
/// An element of a designer list ("Levels[2]"); an index past the end counts as missing.
template <class T>
Needed needAt(const std::string& field, const std::vector<Ref<T>>& list, size_t i) {
    return {field + "[" + std::to_string(i) + "]", i < list.size() && bool(list[i])};
}

/// True when every reference is present. Otherwise logs, once per world, owner, command and
/// field, one line naming the owner and what is missing, and returns false: the caller then
/// changes nothing.
bool allPresent(const Component& owner, const char* command, std::initializer_list<Needed> refs);

} // namespace ws
