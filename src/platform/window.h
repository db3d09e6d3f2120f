// The game's window: an SDL2 window with its GL context, or the same thing without a
// display through SDL's offscreen driver (screenshots, benchmarks, tests). Events go to the
// world's services: pointer, keys and wheel to Input, focus to Device, size to Cameras.
// SDL stays behind this header.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render.h"

namespace ws {

class Audio;
class Engine;

struct WindowConfig {
    /// Drawable size in pixels (typical 1280 x 720); at least 1 each.
    int width = 1280;
    int height = 720;
    /// Render without a display (SDL's offscreen driver and Mesa): nothing is shown.
    bool offscreen = false;
    /// Wait for the display's refresh on present (windowed only).
    bool vsync = true;
    std::string title = "Wildscope";
};

/// An event fed through the same path as the player's (tests, the developer console).
struct WindowEvent {
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        Wheel,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        Close,
        /// Typed text (`text`, UTF-8), as the keyboard or an on-screen keyboard sends it.
        Text,
        /// A finger (`finger`) touching, lifting or moving at (x, y).
        FingerDown,
        FingerUp,
        FingerMove
    };
    Kind kind = Kind::PointerMove;
    /// Pointer or finger position, screen pixels from the bottom-left corner (y up).
    float x = 0, y = 0;
    /// Pointer button: 0 left (a touch), 1 right, 2 middle.
    int button = 0;
    /// Wheel notches (positive away from the player).
    float wheel = 0;
    /// Key code of input.h (Key::R, Key::LeftShift); '`' is the key under Escape;
    /// kBackKey is the phone's back key (the game reads it as Key::Escape).
    int key = 0;
    static constexpr int kBackKey = -2;
    /// Typed text of a Text event (at most 31 bytes).
    std::string text;
    /// Which finger, for the Finger events (0, 1, ...).
    int finger = 0;
};

class Window {
public:
    /// Opens a window with an OpenGL 3.3 core context (else OpenGL ES 3.0) made current.
    /// Null with the reason in `why` (no display, no video driver, no usable GL).
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels.
    int width() const;
    int height() const;
    /// SDL's video driver in use ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    /// Handles pending events, feeding them to `world`'s services; false once the player
    /// closed the window.
    bool pumpEvents(Engine& world);
    /// Shows the frame drawn since the last present. Offscreen it waits, as a swap would,
    /// until the frame before it has been drawn, and sends this one on its way.
    void present();
    /// Queues an event as if the player had made it; the next pumpEvents handles it.
    void simulate(const WindowEvent& e);

    /// Runs one line of the developer console and gives its reply (several lines allowed).
    using ConsoleRunner = std::function<std::string(const std::string& line)>;
    /// Turns on the developer console: the key under Escape opens and closes its overlay,
    /// where typing edits a line, Return runs it, Up and Down walk the earlier lines and
    /// Escape closes it. While open, keys and text go to it and not to the game.
    void setConsole(ConsoleRunner run);
    /// The overlay as it stands, for Renderer::drawConsole.
    const ConsoleOverlay& console() const;

    struct Impl; // SDL's side, private to window.cpp

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// The sound card, pulling the world's mixer (Audio::render) from SDL's audio thread.
/// While it is open the mixer's output is External; closing it goes back to headless.
class AudioOutput {
public:
    /// Opens the default device at 48000 Hz stereo; null with the reason in `why` when there
    /// is none (the game then runs silent).
    static std::unique_ptr<AudioOutput> open(Audio& audio, std::string& why);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

private:
    AudioOutput(Audio& audio, unsigned device) : audio_(audio), device_(device) {}
    Audio& audio_;
    unsigned device_;
};

} // namespace ws
