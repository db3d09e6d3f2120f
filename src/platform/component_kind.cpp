/*
 * Numbers each concrete type by map size just after insertion, so the first gets 1 and repeats get
 * their own.
 */
#include "platform/component_kind.h"

#include <typeindex>
#include <unordered_map>

namespace ws::component_kind {

uint32_t of(const std::type_info& concrete) {
    static std::unordered_map<std::type_index, uint32_t> kinds;
    auto [it, added] = kinds.try_emplace(std::type_index(concrete), 0);
    if (added) it->second = static_cast<uint32_t>(kinds.size());
    return it->second;
}

} // namespace ws::component_kind
