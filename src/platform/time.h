// Time of the world: game time (scaled), real time, frame count, time scale and physics
// step. Frame time = min(real frame time, maxFrameTime) * scale(); headless, the real frame
// time is the configured frame duration.
//
// A pause is owned by the engine, not by whoever wrote the time scale last: while any pause
// is held the world stands (scale() is 0, no physics step, no delayed call, no game-time
// routine), whatever game code keeps writing to timeScale. Writers go on writing the scale
// they want; it takes effect when the last pause is released.
#pragma once

#include <cstdint>

namespace ws {

/// Who holds a pause; each holds or releases its own bit, so an advert closing cannot lift
/// the player's pause.
enum PauseHold : unsigned {
    kPauseByPlayer = 1u << 0, ///< the in-game pause panel; a scene load releases it
    kPauseByFocus = 1u << 1,  ///< the application lost focus
    kPauseByOffer = 1u << 2,  ///< a hunt's revive offer or no-video notice; a scene load releases it
    kPauseByAdvert = 1u << 3, ///< a full-screen advert covers the game
    kPauseByScreen = 1u << 4, ///< a portrait screen: the game waits behind the turn card
};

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
    /// Real seconds the world has run unpaused: the clock of real-time effects that must
    /// stand during a pause (the action camera's timings).
    double liveTime = 0;
    /// The scale game code wants; multiplies the frame time unless a pause is held. 0 freezes
    /// game time, delayed calls and physics.
    double timeScale = 1.0;
    /// Bits of PauseHold held now.
    unsigned pauseHolds = 0;
    /// Game seconds per physics step (default 0.02). Changed by slow motion at run time.
    double fixedDeltaTime = 0.02;
    /// Longest frame counted, seconds.
    double maxFrameTime = 1.0 / 3.0;
    /// Inside a physics step (fixedUpdate callbacks and contacts).
    bool inFixedStep = false;
    /// Frame rate the window loop aims for; 0 lets it run free.
    int targetFrameRate = 60;

    /// Below this scale game time does not visibly move (1e-300 would take longer than the
    /// universe to advance a second); waits treat it as frozen.
    static constexpr double kFrozenScale = 1e-6;

    bool paused() const { return pauseHolds != 0; }
    /// Whether game time stands: paused, or a scale too small to advance.
    bool frozen() const { return scale() < kFrozenScale; }
    /// The scale in force: 0 while paused, else the wanted timeScale.
    double scale() const { return paused() ? 0.0 : timeScale; }
    void hold(PauseHold who) { pauseHolds |= unsigned(who); }
    void release(PauseHold who) { pauseHolds &= ~unsigned(who); }
};

} // namespace ws
