#include "platform/platform_types.h"

#include "platform/registry.h"

namespace ws {

void registerPlatformTypes(Registry& r) {
    (void)r;
    // One line per engine module, in the order the modules build on each other.
}

} // namespace ws
