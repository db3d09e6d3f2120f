#pragma once

namespace ws {
class Registry;
}

/// Registers every behaviour of the hunt folder.
void registerHuntTypes(ws::Registry& r);
