// Settings store: the game's persistent key-value store of integers and strings.
//
// SQLite in the user's data folder. Reads are served from memory and see every write at
// once. Writes are collected and committed together in one transaction by endFrame()
// (called by the loop at the end of every frame), by flush() and on destruction, in WAL
// mode with synchronous=FULL.
//
// What is promised:
// - Once flush() has returned true (or endFrame() has left nothing dirty()), every write made
//   before it survives a crash or a power loss.
// - A commit that fails (full disk, locked file, I/O error) loses nothing that was on disk
//   before it and keeps its own writes in memory: flush() returns false, saveProblem() says
//   why, and every later endFrame() tries again. Writes made while it fails are only as lasting
//   as the process until a commit succeeds.
// - A store whose file cannot be written (read-only folder or disk) still reads every value the
//   file holds, its -wal included, without changing a byte of either; it keeps the session's
//   changes in memory, and flush() returns false with saveProblem() set for as long as it runs.
// - A store file that cannot be read as a settings store (not a database, failing the integrity
//   check, shorter than its own header says, a -wal without its database) is moved aside with its
//   companions, never emptied in place, and a fresh store is started; the log says where the old
//   file went.
// - Each data folder is meant for one process at a time (the application holds its lock, see
//   platform/instance_lock.h); two stores writing one file do not merge their changes.
//
// A key holds either an integer or a string; writing one kind replaces the other.
// Writing the value a key already holds is not a change.
// Use it from the game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ws {

class SettingsStore {
public:
    /// Opens or creates the store at `file` (its folder is created when missing).
    /// Never returns null: when the file cannot be used at all, the store runs in memory
    /// only and the log says why. `durable` false (throwaway folders only) skips syncing
    /// commits to disk: a crash may lose them.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, bool durable = true);
    /// Reads the store at `file` without changing a byte of it or its companions, and without
    /// minding a game that has it open (a private copy is read): for tools that only look.
    /// An absent or unreadable file gives an empty store (the log says why for the latter).
    /// Writes stay in memory.
    static std::unique_ptr<SettingsStore> openReadOnly(const std::filesystem::path& file);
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
    /// Every key that holds a value, sorted.
    std::vector<std::string> keys() const;

    /// One stored value, for a copy of the whole store (sandbox()).
    struct Stored {
        bool isText = false;
        int32_t number = 0;
        std::string text;
    };
    using Values = std::unordered_map<std::string, Stored>;
    /// Every stored value as it reads now.
    Values values() const;
    /// From now on reads see `start` and writes change only it: nothing written reaches the
    /// file or the real values until leaveSandbox() (a replayed level must not pay or record).
    /// Writes made before stay pending and are committed as usual.
    void enterSandbox(Values start);
    /// Back to the real values; what was written meanwhile is dropped.
    void leaveSandbox();
    bool sandboxed() const;

    /// Commits every pending write now. True once every write is durable, and for a store kept
    /// in memory on purpose; false while writes cannot reach the file (see saveProblem()).
    bool flush();
    /// The loop's end-of-frame commit: the same as flush(), and free when nothing is pending.
    void endFrame() { if (dirty()) flush(); }
    /// True while writes are waiting for the next commit.
    bool dirty() const;
    /// Empty while writes reach the file (or the store is in memory on purpose); else why the
    /// player's progress cannot be saved right now (full disk, read-only folder, unusable file).
    const std::string& saveProblem() const;
    /// Keys whose latest change is not on disk: pending ones, and those a store that cannot
    /// write its file holds in memory only.
    size_t unsavedChanges() const;

    /// Where the store lives; empty for a store in memory, including one that fell back to
    /// memory because its file could not be used.
    const std::filesystem::path& path() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace ws
