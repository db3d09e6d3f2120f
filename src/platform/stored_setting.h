// Player settings the engine itself follows every frame (volumes, number style), and the
// reading of a stored whole-number setting with a safe fallback.
#pragma once

#include <cstdint>

namespace ws {

class SettingsStore;

/// Music volume, percent 0-100 (default 100): the gain of every AudioSource marked `music`.
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
/// Effects volume, percent 0-100 (default 100): the gain of every other AudioSource.
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
/// How numbers on screen are written: 0 (or no key) "1,234.5", 1 "1.234,5".
inline constexpr const char* kNumberStyleKey = "NumberStyle";

/// The integer stored under `key`; `fallback` when the key is absent, and also when it holds
/// text or lies outside lo..hi, said once in the log naming the key and the value.
int32_t storedSetting(const SettingsStore& store, const char* key, int32_t lo, int32_t hi, int32_t fallback);

/// Sets the number style of fmt:: from kNumberStyleKey (read once per frame by the world).
void followStoredNumberStyle(const SettingsStore& store);

} // namespace ws
