// A stored versus ghost (state/versus_ghost.h): any text either reads as a ghost that writes
// back to the same line, or is refused with a reason; base64 text likewise.
#include <cstdlib>

#include "fuzz_common.h"
#include "state/versus_ghost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (const auto run = ghost::decode(text, why)) {
        std::string again;
        const auto back = ghost::decode(ghost::encode(*run), again);
        if (!back || ghost::encode(*back) != ghost::encode(*run)) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    if (const auto bytes = ghost::unbase64(text))
        if (ghost::unbase64(ghost::base64(*bytes)) != bytes) std::abort();
    return 0;
}
