// The ad configuration file.
#include "fuzz_common.h"
#include "platform/adsdk.h"

// The string is built with an explicit length, so zero bytes reach the parser too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    ws::AdConfig c;
    ws::parseAdConfig(std::string(reinterpret_cast<const char*>(data), size), "ads.json", c);
    return 0;
}
