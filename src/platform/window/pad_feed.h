// The window's game controllers: SDL's game-controller events turned into Input's pad state,
// hot-plug included, and a virtual controller for tests.
#pragma once

#include "platform/window/sdl_api.h"

#include <string>

namespace ws {

class Input;

class PadFeed {
public:
    PadFeed();
    ~PadFeed();
    PadFeed(const PadFeed&) = delete;
    PadFeed& operator=(const PadFeed&) = delete;

    /// Takes the controller events (added, removed, axes, buttons); false for any other event.
    bool handle(const SDL_Event& e, Input& in);

    /// The window console's `vpad` lines, answered without the game: "vpad attach",
    /// "vpad detach", "vpad press A", "vpad hold A", "vpad release A", "vpad axis RX 0.5".
    /// Empty when the line is not one of them; else the reply.
    std::string consoleLine(const std::string& line);

private:
    void open(int deviceIndex, Input& in);
    bool ready_ = false;                  // the game-controller subsystem started
    SDL_GameController* pad_ = nullptr;   // the one the game reads: the first plugged in
    SDL_JoystickID padId_ = -1;
    int virtualIndex_ = -1;               // device index of the attached virtual pad
    SDL_Joystick* virtualStick_ = nullptr;
    int releaseAfter_ = -1;               // a virtual button to let go of at the next pump
};

} // namespace ws
