#include "widgets/mode_only.h"

#include <algorithm>

#include "menu/main_menu.h"
#include "platform/registry.h"

namespace ws {

void ModeOnly::awake() {
    if (std::find(modes.begin(), modes.end(), MainMenu::currentMode) == modes.end()) gameObject()->setActive(false);
}

void ModeOnly::bind(Registry& r) { r.type<ModeOnly>("ModeOnly").field("modes", &ModeOnly::modes); }

} // namespace ws
