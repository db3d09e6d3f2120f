#pragma once

namespace ws {
class Registry;
}

/// Registers every behaviour of the animals folder.
void registerAnimalTypes(ws::Registry& r);
