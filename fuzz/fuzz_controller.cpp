// Animation controllers (state machines): read against one known clip.
#include "fuzz_common.h"
#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/animation/controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    // Parsed on the first input only and kept for the process, so later inputs pay nothing for it.
    static std::unique_ptr<ws::ClipDef> walk =
        ws::parseClip(R"({"wrap": "loop", "tracks": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]},
                         {"time": 1, "value": [0, 0, 1]}]}]})",
                      "walk", "walk.json");
    std::string text(reinterpret_cast<const char*>(data), size);
    // The lookup knows "walk" alone and returns null for other names, so both found and missing
    // clips are exercised.
    auto def = ws::parseController(text, "fuzz", "fuzz.json", [](const std::string& name) -> const ws::ClipDef* {
        return name == "walk" ? walk.get() : nullptr;
    });
    return 0;
}
