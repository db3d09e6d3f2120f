#include "platform/no_replace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ws {

int publishNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has no link(): the name is claimed with O_EXCL (it fails when
    // taken), then the finished file is renamed over the empty claim. The page runs on one
    // thread, so nothing reads the claim while it is empty.
    int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (std::rename(from, to) != 0) {
        int err = errno;
        ::unlink(to);
        return err;
    }
    return 0;
#else
    // link() never replaces, and the name appears complete or not at all.
    return ::link(from, to) == 0 ? 0 : errno;
#endif
}

} // namespace ws
