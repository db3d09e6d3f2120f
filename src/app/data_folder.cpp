/*
 * Brackets a run on a data folder: a lock is taken at the start and the store flushed at the end.
 * What the player must know goes both to the log and to standard error.
 */
#include "app/data_folder.h"

#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace ws {

bool holdDataFolder(const std::filesystem::path& dir, const char* who, std::unique_ptr<InstanceLock>& lock) {
    std::string why;
    bool heldElsewhere = false;
    lock = InstanceLock::acquire(dir, why, heldElsewhere);
    if (lock) return true;
    // Here the result is true while the lock stays null, so true alone does not prove that a lock
    // is held.
    if (!heldElsewhere) {
        logWarning("DATA: " + why + "; running without the lock");
        return true;
    }
    logError("DATA: " + why);
    std::fprintf(stderr, "%s: %s\n", who, why.c_str());
    return false;
}

int saveAtQuit(Engine& world, int status, const char* who) {
    SettingsStore& store = world.store();
    if (store.flush()) return status;
    const size_t lost = store.unsavedChanges();
    const std::string line = lost == 0 ? "progress cannot be saved (" + store.saveProblem() + "); this session changed nothing"
                                       : "progress could not be saved (" + store.saveProblem() + "); " +
                                             std::to_string(lost) + " change(s) of this session are lost";
    logError("DATA: " + line);
    std::fprintf(stderr, "%s: %s\n", who, line.c_str());
    // An earlier failure keeps its own status: with 3 changes lost, 0 becomes 5 but 2 stays 2.
    return status == 0 && lost > 0 ? kNotSavedStatus : status;
}

} // namespace ws
