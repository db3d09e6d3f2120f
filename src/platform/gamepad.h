// The game controller: its buttons and axes by the standard layout, their console names,
// and the dead zone of the sticks.
//
// Sticks read -1..1 with x to the right and y up (the game's convention; the window flips
// SDL's y). Triggers read 0..1 and also count as buttons once pulled past kTriggerPressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ws {

enum class PadButton : uint8_t {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    LeftTrigger, RightTrigger, ///< fed from the trigger axes, not by the feeders
    Count
};

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Sticks closer to the centre than this (a share of full travel) read 0: worn pads drift.
inline constexpr float kPadDeadZone = 0.2f;
/// A trigger pulled this far (0..1) holds its button.
inline constexpr float kTriggerPressed = 0.5f;

/// Console names: "A", "B", "X", "Y", "Back", "Start", "LS", "RS", "LB", "RB", "Up", "Down",
/// "Left", "Right", "LT", "RT".
std::optional<PadButton> padButtonByName(std::string_view name);
std::string_view padButtonName(PadButton b);
/// Console names: "LX", "LY", "RX", "RY", "LT", "RT".
std::optional<PadAxis> padAxisByName(std::string_view name);
std::string_view padAxisName(PadAxis a);

/// A stick reading with the dead zone taken out: 0 inside it, then rising evenly to 1 at
/// full travel, so a small push past the zone is a small turn, not a jump.
float padDeadZone(float v);

} // namespace ws
