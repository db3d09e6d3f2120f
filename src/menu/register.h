#pragma once

namespace ws {
class Registry;
}

/// Registers every behaviour of the menu folder.
void registerMenuTypes(ws::Registry& r);
