/*
 * Holds parsed files in one process-wide map, keyed by path string and guarded by one mutex. A
 * lookup hits when both size and modification time equal the stamp passed in, and keeping a path
 * again replaces its earlier entry.
 */
#include "platform/data/parse_cache.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace ws::parse_cache {

namespace {
struct Kept {
    Stamp stamp;
    std::shared_ptr<const LoadedFile> parsed;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, Kept>& files() {
    // Never destroyed: prototypes must not outlive the registry in the exit's teardown.
    static auto* f = new std::unordered_map<std::string, Kept>();
    return *f;
}
} // namespace

Stamp stampOf(const std::filesystem::path& file) {
    std::error_code e1, e2;
    Stamp s;
    s.size = std::filesystem::file_size(file, e1);
    auto t = std::filesystem::last_write_time(file, e2);
    // Either failure leaves valid false, which makes find miss and keep store nothing.
    if (e1 || e2) return s;
    s.modified = int64_t(t.time_since_epoch().count());
    s.valid = true;
    return s;
}

std::shared_ptr<const LoadedFile> find(const std::filesystem::path& file, const Stamp& stamp) {
    if (!stamp.valid) return nullptr;
    std::lock_guard g(lock());
    auto it = files().find(file.string());
    if (it == files().end() || it->second.stamp.size != stamp.size || it->second.stamp.modified != stamp.modified)
        return nullptr;
    // The shared pointer keeps this parse alive for its holder even if keep replaces the entry
    // later.
    return it->second.parsed;
}

void keep(const std::filesystem::path& file, const Stamp& stamp, std::shared_ptr<const LoadedFile> parsed) {
    if (!stamp.valid || !parsed || parsed->problems > 0 || !parsed->readable) return;
    std::lock_guard g(lock());
    files()[file.string()] = {stamp, std::move(parsed)};
}

} // namespace ws::parse_cache
