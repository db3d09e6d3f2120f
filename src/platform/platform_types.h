// Registration of the engine's own component types (colliders, cameras, UI controls, ...).
#pragma once

namespace ws {
class Registry;

/// Registers every engine component type, once per process. Each engine module adds one
/// call here to its own `registerXTypes(Registry&)`.
void registerPlatformTypes(Registry& r);
} // namespace ws
