/*
 * Picks the player's data folder from the environment and makes temporary folders, which TempDir
 * deletes again.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <stdlib.h>
#include <unistd.h>

#include "platform/log.h"

namespace ws {

std::filesystem::path userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only absolute values count; a relative one would depend on the working directory.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "wildscope";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".local" / "share" / "wildscope";
    // The user id keeps users of a shared temporary folder apart.
    return std::filesystem::temp_directory_path() / ("wildscope-" + std::to_string(getuid()));
}

std::filesystem::path makeTempDir(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / (prefix + "-XXXXXX")).string();
    // Overwrites the X's in place, so templ then holds the real folder name.
    if (!mkdtemp(templ.data())) {
        logError("PATHS: cannot make a temporary folder under " + base.string());
        return {};
    }
    return templ;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

} // namespace ws
