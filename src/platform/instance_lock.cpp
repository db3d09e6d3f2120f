/*
 * Takes an exclusive, non-blocking flock() on a file in the data folder, or on the folder itself,
 * and hands the open descriptor to the returned object. The lock lasts until the destructor closes
 * it. The pid in the file serves only the refusal message and plays no part in the locking.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ws {

namespace {

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// The pid the holder wrote, or empty.
std::string holderOf(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string s(buf, size_t(n));
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    // Anything but digits counts as no pid, and the message then leaves the process out.
    for (char c : s)
        if (c < '0' || c > '9') return {};
    return s;
}

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder, std::string& why,
                                                   bool& heldElsewhere) {
    heldElsewhere = false;
    std::error_code ec;
    // A failure here is not reported on its own; the open below fails and supplies the reason.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kInstanceLockFile;
    bool inFolder = false;
    // Not opened with O_TRUNC, because the lock is not held yet and that would wipe the holder's
    // pid. O_CLOEXEC keeps programs started later from inheriting the descriptor and the lock with
    // it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // the file of an earlier run
        if (fd < 0) {
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            inFolder = true;
        }
    }
    if (fd < 0) {
        why = "cannot lock the data folder " + quoted(folder) + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since reading the pid and closing can overwrite errno.
        const int err = errno;
        const std::string pid = inFolder ? std::string() : holderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            heldElsewhere = true;
            why = "the game is already running on the data folder " + quoted(folder) +
                  (pid.empty() ? std::string() : " (process " + pid + ")") +
                  "; close it first, or give this one another --data-dir";
        } else {
            why = "cannot lock the data folder " + quoted(folder) + ": " + std::strerror(err);
        }
        return nullptr;
    }
    // Emptied before writing so a longer old pid leaves no tail: "99" over "12345" would leave
    // stray digits. On a read-only descriptor this fails and the lock stands without a pid.
    if (!inFolder && ::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0); // only for the message
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

} // namespace ws
