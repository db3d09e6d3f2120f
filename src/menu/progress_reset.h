// Erasing the player's progress: every stored key but the settings (and the account logged
// in), so the next menu starts as on a first launch with the player's own settings.
#pragma once

#include <string_view>

namespace ws {
class SettingsStore;
}

namespace progress {

/// Whether `key` is a setting that a reset keeps ("LookSensitivity", "MusicVolume", ...).
bool keptByReset(std::string_view key);
/// Deletes every other key and commits at once; returns how many keys went.
int eraseProgress(ws::SettingsStore& store);

} // namespace progress
