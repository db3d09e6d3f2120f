// Console command of the autoplayer: autoplay on / autoplay off.
#include "app/autoplay.h"
#include "app/console.h"
#include "platform/engine.h"

namespace ws {

void addAutoplayConsoleCommands(Console& console) {
    console.addCommand("autoplay", [](Console& c, const Console::Args& a) {
        Console::arity(a, 1, 1, "autoplay on|off");
        const std::string& w = a[0].text;
        if (w != "on" && w != "off") Console::fail(2, "autoplay: expects on or off, got '" + w + "'");
        c.world().module<Autoplayer>().setEnabled(w == "on");
    });
}

} // namespace ws
