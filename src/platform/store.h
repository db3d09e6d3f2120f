// Settings store: the game's persistent key-value store of integers and strings.
//
// SQLite in the user's data folder. Reads are served from memory and see every write at
// once. Writes are collected and committed together in one transaction by endFrame()
// (called by the loop at the end of every frame), by flush() and on destruction, in WAL
// mode with synchronous=FULL: once endFrame() or flush() has returned, every write made
// before it survives a crash or a power loss. A frame that wrote nothing costs nothing.
//
// A key holds either an integer or a string; writing one kind replaces the other.
// Writing the value a key already holds is not a change. A commit that fails (full disk,
// locked file) keeps its writes and is tried again by the next endFrame().
// A store file that cannot be read as a database is moved aside (never emptied in place)
// and a fresh store is started; the log says where the old file went.
// Use it from the game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ws {

class SettingsStore {
public:
    /// Opens or creates the store at `file` (its folder is created when missing).
    /// Never returns null: when the file cannot be used at all, the store runs in memory
    /// only and the log says why.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, benchmarks).
    static std::unique_ptr<SettingsStore> openInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored integer, 0 when the key is absent or holds a string.
    int32_t getInt(const std::string& key) const;
    /// The stored integer, `fallback` when the key is absent or holds a string.
    int32_t getInt(const std::string& key, int32_t fallback) const;
    void setInt(const std::string& key, int32_t value);
    /// The stored text, empty when the key is absent or holds an integer.
    std::string getString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    /// Commits every pending write now; returns once it is durable.
    void flush();
    /// The loop's end-of-frame commit: the same as flush(), and free when nothing is pending.
    void endFrame() { if (dirty()) flush(); }
    /// True while writes are waiting for the next commit.
    bool dirty() const;

    /// Where the store lives; empty for a store in memory, including one that fell back to
    /// memory because its file could not be used.
    const std::filesystem::path& path() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace ws
