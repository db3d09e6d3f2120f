// One game process per data folder.
//
// Two processes on one settings store each keep their own copy of the values and write it back,
// so one overwrites the other's progress. The lock is an flock() on "<folder>/instance.lock",
// held by an open file for the life of the object: the kernel drops it when the process ends,
// crash or kill included, so a stale file never blocks a later start. The file holds the pid
// of the holder, for the message. A read-only folder, where the file cannot be made, is locked
// through the folder itself.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ws {

class InstanceLock {
public:
    /// Takes the lock of `folder` (made when missing). Null when another process holds it
    /// (`heldElsewhere` is then true) or it cannot be taken at all; `why` says which in a line
    /// for the player.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& folder, std::string& why,
                                                 bool& heldElsewhere);
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& folder, std::string& why) {
        bool heldElsewhere = false;
        return acquire(folder, why, heldElsewhere);
    }
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

/// The lock file's name inside a data folder.
inline constexpr const char* kInstanceLockFile = "instance.lock";

} // namespace ws
