// A contact sheet of what the game draws: every species standing and down, every rifle of
// the armory, and the three hunting grounds, one labelled tile each. Artists and reviewers
// look at one picture instead of playing forty levels.
#pragma once

#include <string>

#include "app/game.h"

namespace ws {

struct GalleryOptions {
    /// The sheet written (PNG).
    std::string out;
    /// One tile's size in pixels.
    int tileWidth = 320, tileHeight = 240;
    /// Tiles per row.
    int columns = 6;
};

/// Renders the sheet offscreen; 0 when it was written, 2 when an asset is missing or the file
/// cannot be written, kNoRenderStatus (app/shot.h) when there is no GL context here.
int runGallery(const RunOptions& run, const GalleryOptions& gallery);

} // namespace ws
