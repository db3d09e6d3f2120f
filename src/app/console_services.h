// Console commands that belong to engine services (input, device, ads, ...).
#pragma once

namespace ws {
class Console;

/// Adds every service's commands to a console; each service adds one call here to its own
/// `addXConsoleCommands(Console&)`, which replaces the "not available yet" placeholder.
void addServiceConsoleCommands(Console& console);
} // namespace ws
