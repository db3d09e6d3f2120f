/*
 * Switches its object off in awake() unless the current mode is listed; an empty list hides it in
 * every mode.
 */
#include "widgets/mode_only.h"

#include <algorithm>

#include "platform/registry.h"
#include "state/carry_over.h"

namespace ws {

void ModeOnly::awake() {
    if (std::find(modes.begin(), modes.end(), carry::currentMode) == modes.end()) gameObject()->setActive(false);
}

void ModeOnly::bind(Registry& r) { r.type<ModeOnly>("ModeOnly").field("modes", &ModeOnly::modes); }

} // namespace ws
