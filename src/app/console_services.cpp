#include "app/console_services.h"

#include "app/console.h"

namespace ws {

void addServiceConsoleCommands(Console& console) {
    (void)console;
    // One line per service.
}

} // namespace ws
