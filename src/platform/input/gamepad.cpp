/*
 * Converts controller buttons and axes to and from their short names, and shapes raw stick values.
 * Enum values index the name tables directly, so table order has to follow the enums; the asserts
 * compare only the lengths. Unknown names give nullopt, out-of-range values an empty view.
 */
#include "platform/gamepad.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {
constexpr std::string_view kButtonNames[] = {"A",  "B",  "X",  "Y",    "Back", "Start", "LS",    "RS",
                                             "LB", "RB", "Up", "Down", "Left", "Right", "LT", "RT"};
constexpr std::string_view kAxisNames[] = {"LX", "LY", "RX", "RY", "LT", "RT"};
static_assert(std::size(kButtonNames) == size_t(PadButton::Count));
static_assert(std::size(kAxisNames) == size_t(PadAxis::Count));
} // namespace

std::optional<PadButton> padButtonByName(std::string_view name) {
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (kButtonNames[i] == name) return PadButton(i);
    return std::nullopt;
}

std::string_view padButtonName(PadButton b) { return b < PadButton::Count ? kButtonNames[size_t(b)] : ""; }

std::optional<PadAxis> padAxisByName(std::string_view name) {
    for (size_t i = 0; i < std::size(kAxisNames); ++i)
        if (kAxisNames[i] == name) return PadAxis(i);
    return std::nullopt;
}

std::string_view padAxisName(PadAxis a) { return a < PadAxis::Count ? kAxisNames[size_t(a)] : ""; }

// Rescales what lies beyond the dead zone, so output starts at 0 and still reaches 1: with a zone
// of 0.2, -0.6 would give -(0.4 / 0.8) = -0.5.
float padDeadZone(float v) {
    if (!std::isfinite(v)) return 0;
    float m = std::min(std::fabs(v), 1.0f);
    if (m <= kPadDeadZone) return 0;
    return std::copysign((m - kPadDeadZone) / (1 - kPadDeadZone), v);
}

} // namespace ws
