// Calls the unit tests name that emscripten's C library lacks. The tests that make them (a
// crash child's parent-death signal) are left out under node: see node_skips.cmake.
#include <cerrno>

extern "C" int prctl(int, ...) {
    errno = ENOSYS;
    return -1;
}
