/*
 * Hands one console to the registration function of each service in turn.
 */
#include "app/console_services.h"

#include "app/console.h"

namespace ws {

// Declared here by hand, so a signature that differs from its definition shows only when linking.
void addDeviceConsoleCommands(Console& console);
void addAnimationConsoleCommands(Console& console);
void addInputConsoleCommands(Console& console);
void addAutoplayConsoleCommands(Console& console);

void addServiceConsoleCommands(Console& console) {
    (void)console;
    // One line per service.
    addDeviceConsoleCommands(console);
    addAnimationConsoleCommands(console);
    addInputConsoleCommands(console);
    addAutoplayConsoleCommands(console);
}

} // namespace ws
