// Scene and template files: whatever the bytes, the loader reports and never crashes.
#include "fuzz_common.h"
#include "platform/data/loader.h"
#include "platform/scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    ws::Engine& world = wsfuzz::sharedWorld();
    std::string text(reinterpret_cast<const char*>(data), size);
    ws::LoadedFile f = ws::loadSceneText(text, "fuzz.json", world.templates());
    return 0;
}
