// The settings store opened on a file holding arbitrary bytes: it is used, or moved aside and
// started afresh, never a crash. Reads, a write and a commit follow.
#include "fuzz_common.h"
#include "platform/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    const std::filesystem::path dir = wsfuzz::scratch() / "store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "settings.db";
    wsfuzz::writeFile(file, data, size);
    {
        auto store = ws::SettingsStore::open(file);
        (void)store->getInt("levelsUnlock");
        (void)store->getString("Username");
        (void)store->hasKey("LookSensitivity");
        store->setInt("fuzz", 1);
        store->flush();
    }
    return 0;
}
