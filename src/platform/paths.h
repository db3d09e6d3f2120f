// Where the game keeps its files.
#pragma once

#include <filesystem>
#include <string>

namespace ws {

/// The player's data folder: $XDG_DATA_HOME/wildscope, else ~/.local/share/wildscope
/// (a folder under the system's temporary folder when neither can be found).
std::filesystem::path userDataDir();

/// A fresh, empty, private folder under the system's temporary folder.
std::filesystem::path makeTempDir(const std::string& prefix);

/// A temporary folder that is removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "wildscope") : path_(makeTempDir(prefix)) {}
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace ws
