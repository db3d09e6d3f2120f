// The store configuration file (config/store.json).
#include "fuzz_common.h"
#include "state/store_links.h"

// Links and reason are new for each input, so no result depends on an earlier one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    storelinks::Links links;
    std::string why;
    storelinks::parseLinks(std::string(reinterpret_cast<const char*>(data), size), links, why);
    return 0;
}
