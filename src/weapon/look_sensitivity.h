// The player's look sensitivity: how far a drag of the mouse or a finger turns the view,
// kept in the settings store as a whole percentage under keys::LookSensitivity.
#pragma once

#include <cstdint>

namespace ws {
class SettingsStore;
}

namespace look {

/// Percent bounds and the default: 100 turns the view 15 degrees per unit of look input
/// (the mouse and the look pad give a tenth of a unit per pixel).
inline constexpr int32_t kMinPercent = 25;
inline constexpr int32_t kMaxPercent = 300;
inline constexpr int32_t kDefaultPercent = 100;
/// The menu's slider moves in steps of this many percent.
inline constexpr int32_t kStepPercent = 5;

/// The stored percentage; the default when the key is absent, holds text or lies outside
/// kMinPercent..kMaxPercent (said once in the log, naming the key and the value).
int32_t storedPercent(const ws::SettingsStore& store);
/// Stores `percent`, rounded to the step and kept within the bounds; returns what was stored.
int32_t storePercent(ws::SettingsStore& store, float percent);

} // namespace look
