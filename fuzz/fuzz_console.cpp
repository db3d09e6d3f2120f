// The console: every line is tokenised, and the input runs as a script in a fresh world on the
// test assets (at most 16 lines, so one input stays short).
#include "app/console.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    ws::EngineConfig c = wsfuzz::testWorld();
    c.dataDir = wsfuzz::scratch() / "console";
    std::error_code ec;
    std::filesystem::remove_all(c.dataDir, ec);
    ws::Engine world(c);
    ws::Console console(world);
    console.out = [](const std::string&) {};
    size_t start = 0;
    for (int n = 0; n < 16 && start <= text.size(); ++n) {
        size_t end = text.find('\n', start);
        std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        std::vector<ws::ConsoleToken> tokens;
        std::string error;
        ws::tokenizeConsoleLine(line, tokens, error);
        std::string message;
        console.run(line, message);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
