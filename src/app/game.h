// What every way of running the game shares: the registered types, the asset folder and
// the world's configuration from the command line.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace ws {

/// Registers the engine's and the game's component types, once per process.
void registerAllTypes();

/// The game's data folder: --assets, else $WILDSCOPE_ASSETS, else the one beside the
/// program, else the one the build was made from.
std::filesystem::path findAssetDir(const std::string& override);

struct RunOptions {
    std::string assets;
    std::string dataDir;                  // empty: player's folder (play) or a fresh temporary one (scripts)
    std::optional<uint64_t> seed;
    double frameDt = 1.0 / 60.0;
    bool headless = false;
    /// The window's demo: the autoplayer plays the campaign from level 1.
    bool autoplay = false;
    bool verbose = false;
    /// The window: say how long the first frame took to reach the screen, then quit.
    bool timeStartup = false;
    int screenW = 1280, screenH = 720;
};

/// The world's configuration for a run: assets, data folder, seed (`defaultSeed` when the
/// command line gives none), headless frame time and screen size.
EngineConfig worldConfig(const RunOptions& o, const std::filesystem::path& dataDir, uint64_t defaultSeed);

} // namespace ws
