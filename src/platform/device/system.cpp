/*
 * Asks the operating system about the network, memory, clock and time zone, and starts and
 * collects child processes. The network, memory and time zone queries answer with a plain fallback
 * when the system gives nothing usable: NotReachable, 0 MB or an offset of 0. Only the child
 * processes link one call to another. An id returned by spawnDetached has to reach the list given
 * to reapChildren, or the ended child stays in the process table as a zombie.
 */
#include "platform/device/system.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

namespace ws {

namespace {
// Link-local and unset addresses say nothing about reaching the network.
bool routable(const sockaddr* a) {
    if (a->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        return ip != 0 && (ip >> 16) != 0xA9FE; // 169.254.0.0/16
    }
    if (a->sa_family == AF_INET6) {
        const auto* b = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr.s6_addr;
        // The mask keeps the top two bits of the second byte, so fe80 to febf all match
        // (fe80::/10).
        bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
        bool unset = true;
        for (int i = 0; i < 16; ++i) unset = unset && b[i] == 0;
        return !linkLocal && !unset;
    }
    return false;
}

// Mobile data interfaces go by these names on phones running Linux.
bool carrierName(const char* n) {
    for (const char* p : {"rmnet", "wwan", "ccmni", "pdp", "usb_rmnet"})
        if (std::strncmp(n, p, std::strlen(p)) == 0) return true;
    return false;
}
} // namespace

Reachability Device::probeNetwork() {
#ifdef __EMSCRIPTEN__
    // A page cannot see the interfaces; the browser knows whether it is online.
    return web::online() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability best = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, which routable would dereference.
        if (!i->ifa_addr || !i->ifa_name) continue;
        unsigned f = i->ifa_flags;
        if (!(f & IFF_UP) || !(f & IFF_RUNNING) || (f & IFF_LOOPBACK)) continue;
        if (!routable(i->ifa_addr)) continue;
        // A local network beats a carrier one whatever the list order: it ends the search, while a
        // carrier match keeps looking. With rmnet0 before wlan0, both up, the answer is still the
        // local network.
        if (!carrierName(i->ifa_name)) {
            best = Reachability::ViaLocalAreaNetwork;
            break;
        }
        best = Reachability::ViaCarrierNetwork;
    }
    freeifaddrs(list);
    return best;
}

int Device::probeSystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, because long may have 32 bits: 1048576 pages of 4096 bytes
    // overflow it, yet give 4096 MB here.
    long long mb = (long long)pages * size / (1024 * 1024);
    return mb > 0x7fffffff ? 0x7fffffff : int(mb);
}

namespace device_detail {

double systemUnixTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int localUtcOffsetMinutes(double unixSeconds) {
    if (!std::isfinite(unixSeconds)) return 0;
    // floor, not a bare cast, so times before 1970 round down too: -0.5 becomes -1, not 0.
    time_t t = time_t(std::floor(unixSeconds));
    tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return int(local.tm_gmtoff / 60);
}

int spawnDetached(const char* program, const std::vector<std::string>& args, std::string& error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so strerror gets rc, not errno.
    if (rc != 0) {
        error = std::strerror(rc);
        return -1;
    }
    return int(pid);
}

void reapChildren(std::vector<int>& children) {
    // An ended child, or one waitpid cannot report on, is replaced by the last id and the index
    // stays put, so the moved id is checked next. {11, 12, 13} with 11 ended becomes {13, 12}.
    for (size_t i = 0; i < children.size();) {
        int status = 0;
        pid_t r = waitpid(pid_t(children[i]), &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        children[i] = children.back();
        children.pop_back();
    }
}

} // namespace device_detail
} // namespace ws
