// Scene and template files parsed once per process: every world of the process (validate
// makes one a level) instantiates its own copies from the same read-only prototypes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/data/loader.h"

namespace ws::parse_cache {

/// What a file was read as: an entry is used only while its file still has this size and
/// modification time (tests rewrite their fixtures between worlds).
struct Stamp {
    uintmax_t size = 0;
    int64_t modified = 0; // file clock ticks
    bool valid = false;   // false: the file could not be looked at; nothing is cached
};

Stamp stampOf(const std::filesystem::path& file);
/// The parse of `file` kept under `stamp`, or null.
std::shared_ptr<const LoadedFile> find(const std::filesystem::path& file, const Stamp& stamp);
/// Keeps a clean parse (no problems logged) for the rest of the process.
void keep(const std::filesystem::path& file, const Stamp& stamp, std::shared_ptr<const LoadedFile> parsed);

} // namespace ws::parse_cache
