#pragma once

namespace ws {
class Registry;
}

/// Registers every behaviour of the weapon folder.
void registerWeaponTypes(ws::Registry& r);
