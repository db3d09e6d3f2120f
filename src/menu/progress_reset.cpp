/*
 * Wipes stored progress by exclusion: eraseProgress walks the store's keys, passes each through
 * keptByReset, deletes those it does not recognise, then flushes once at the end.
 */
#include "menu/progress_reset.h"

#include <string>

#include "platform/log.h"
#include "platform/render_scale.h"
#include "platform/store.h"
#include "platform/stored_setting.h"
#include "menu/menu_keys.h"
#include "state/stored_keys.h"

namespace progress {

bool keptByReset(std::string_view key) {
    // Keys are compared whole, case included. A new setting must be added to this list, or a reset
    // erases it along with the progress.
    for (std::string_view kept : {std::string_view(keys::sound), std::string_view(keys::music),
                                  std::string_view(keys::LookSensitivity), std::string_view(keys::InvertLook),
                                  std::string_view(ws::kMusicVolumeKey), std::string_view(ws::kEffectsVolumeKey),
                                  std::string_view(ws::kNumberStyleKey), std::string_view(ws::kRenderScaleKey),
                                  std::string_view(menukeys::LoggedInUser)})
        if (key == kept) return true;
    return false;
}

int eraseProgress(ws::SettingsStore& store) {
    int erased = 0;
    for (const std::string& key : store.keys()) {
        if (keptByReset(key)) continue;
        store.deleteKey(key);
        // Kept keys skip this line, so ten stored keys with three kept count as 7.
        ++erased;
    }
    // At once: a crash right after the player said yes must not bring the progress back.
    store.flush();
    ws::logInfo("SETTINGS: progress reset, " + std::to_string(erased) + " keys erased");
    return erased;
}

} // namespace progress
