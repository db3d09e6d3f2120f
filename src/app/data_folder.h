// What a run that uses a player's data folder does at its start and at its end.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/instance_lock.h"

namespace ws {

class Engine;

/// Exit status of a run that found its data folder held by another running game.
inline constexpr int kAlreadyRunningStatus = 4;
/// Exit status of a run that ended with progress it could not save.
inline constexpr int kNotSavedStatus = 5;

/// Holds `dir` for this process in `lock`. False, with a line on standard error (as `who`), when
/// the game already runs on it: the caller exits with kAlreadyRunningStatus. A folder that cannot
/// be locked at all (it cannot even be made) is logged and run without the lock: the store then
/// says what is wrong with it.
bool holdDataFolder(const std::filesystem::path& dir, const char* who, std::unique_ptr<InstanceLock>& lock);

/// The save at quit: commits what is pending; when progress could not be saved (a full disk,
/// a read-only folder) says so on standard error and in the log. Returns `status`, or
/// kNotSavedStatus when changes are lost and `status` was 0.
int saveAtQuit(Engine& world, int status, const char* who);

} // namespace ws
