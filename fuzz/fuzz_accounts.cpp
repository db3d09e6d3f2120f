// An account file holding arbitrary bytes, read as the login screen reads it.
#include "fuzz_common.h"
#include "menu/accounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    const std::filesystem::path file = wsfuzz::scratch() / "account";
    wsfuzz::writeFile(file, data, size);
    std::vector<std::string> lines;
    std::string why;
    if (!accounts::readLines(file, lines, why)) return 0;
    // Hashing is slow by design: a wrong password against a real hash line only.
    if (lines.size() >= 3 && accounts::isHashString(lines[2])) (void)accounts::verifyPassword(lines[2], "not the password");
    return 0;
}
