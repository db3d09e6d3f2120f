// Time of the world: game time (scaled), real time, frame count, time scale and physics
// step. Frame time = min(real frame time, maxFrameTime) * scale; headless, the real frame
// time is the configured frame duration.
#pragma once

#include <cstdint>

namespace ws {

struct Time {
    /// Game time since the world started, in seconds; frozen while the scale is 0.
    double gameTime = 0;
    /// Real time since the world started, in seconds.
    double realTime = 0;
    /// Scaled duration of the current frame, seconds (typically 1/60).
    double deltaTime = 0;
    /// Unscaled duration of the current frame, capped at maxFrameTime.
    double unscaledDeltaTime = 0;
    /// Frames run so far.
    int64_t frameCount = 0;
    /// Multiplies the frame time; 0 freezes game time, delayed calls and physics.
    double timeScale = 1.0;
    /// Game seconds per physics step (default 0.02). Changed by slow motion at run time.
    double fixedDeltaTime = 0.02;
    /// Longest frame counted, seconds.
    double maxFrameTime = 1.0 / 3.0;
    /// Inside a physics step (fixedUpdate callbacks and contacts).
    bool inFixedStep = false;
    /// Frame rate the window loop aims for; 0 lets it run free.
    int targetFrameRate = 60;
};

} // namespace ws
