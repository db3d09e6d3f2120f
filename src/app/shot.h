// Pictures of the game: `wildscope shot` renders a moment of a scene without a display,
// and the play path opens the window.
#pragma once

#include <optional>
#include <string>

#include "app/game.h"

namespace ws {

struct ShotOptions {
    /// Build index of the scene to load.
    int scene = 0;
    /// Carry-over level and mode written before the load (MainMenu.currentLevel / currentMode).
    std::optional<int> level, mode;
    /// Frames run after the load (and after the script), at least 1.
    int frames = 1;
    /// A console script run after the load, before the frames.
    std::string script;
    /// The picture written: PNG, or binary PPM when the name ends in ".ppm".
    std::string out;
    /// The 3D scale (render_scale.h); empty follows the stored choice (Auto on a fresh store).
    std::optional<float> renderScale = 1.0f;
};

/// Exit status when no GL context can be made (no offscreen driver, no Mesa): callers
/// that only want pictures when they can be had skip on it.
inline constexpr int kNoRenderStatus = 3;

/// Renders the shot; 0 when the file was written, 2 for a failed load or script, and
/// kNoRenderStatus when rendering is not possible here. Messages go to standard error.
int runShot(const RunOptions& run, const ShotOptions& shot);

/// Plays in a window; without a display (or with --headless) says how to run headless
/// and returns 0.
int playWindowed(const RunOptions& run);

} // namespace ws

namespace ws {

struct RenderBenchResult {
    int frames = 0;
    double medianFps = 0, p5Fps = 0;
    int drawCalls = 0;
    long long triangles = 0;
    /// The 3D scale the frames were drawn at (the automatic one for this renderer).
    float renderScale = 1;
    std::string glRenderer, glVersion;
};

/// Renders the bench scene (a height field, 40 moving animals, 300 trees and rocks, the
/// rifle and the HUD) offscreen at 1280 x 720 along a fixed camera path for `seconds` of
/// wall time.
/// `scale` fixes the 3D scale; empty takes the automatic one for this renderer. A `shotFile`
/// gets the first frame as a PNG (outside the timed frames). False with the reason in `why`
/// when no GL context can be made or the picture cannot be written.
bool runRenderBench(double seconds, std::optional<float> scale, const std::string& shotFile, RenderBenchResult& out,
                    std::string& why);

} // namespace ws
