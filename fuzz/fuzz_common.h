// Shared pieces of the fuzz targets: one quiet log, one scratch folder per process, and a
// world on the test assets for targets that need one. Each target is one file defining
// LLVMFuzzerTestOneInput; replay_main.cpp runs the same function over saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace wsfuzz {

/// Silences the log (it still keeps its bounded tail) and registers every type, once.
inline void quietOnce() {
    static bool done = [] {
        ws::setLogQuiet(true);
        ws::registerAllTypes();
        return true;
    }();
    (void)done;
}

/// A scratch folder removed at exit.
inline const std::filesystem::path& scratch() {
    static ws::TempDir dir("wildscope-fuzz");
    return dir.path();
}

/// Writes the input to `file`, replacing it.
inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

/// A world configuration on the tests' small asset folder (templates, clips, controllers).
inline ws::EngineConfig testWorld() {
    ws::EngineConfig c;
    c.assetDir = WS_FUZZ_ASSET_DIR;
    return c;
}

/// One world for the whole run, never destroyed: process-wide tables its objects point into
/// go away at exit before a static world would.
inline ws::Engine& sharedWorld() {
    static ws::Engine* world = new ws::Engine(testWorld());
    return *world;
}

} // namespace wsfuzz
