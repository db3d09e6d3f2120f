#include "app/data_folder.h"

#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace ws {

std::unique_ptr<InstanceLock> holdDataFolder(const std::filesystem::path& dir, const char* who) {
    std::string why;
    std::unique_ptr<InstanceLock> lock = InstanceLock::acquire(dir, why);
    if (!lock) {
        logError("DATA: " + why);
        std::fprintf(stderr, "%s: %s\n", who, why.c_str());
    }
    return lock;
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
    return status == 0 && lost > 0 ? kNotSavedStatus : status;
}

} // namespace ws
