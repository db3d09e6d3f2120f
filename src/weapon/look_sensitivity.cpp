/*
 * Reads and writes the look sensitivity as a whole percentage. Writing rounds and clamps, while
 * reading checks again, so a bad stored value yields the default and is left in the store.
 */
#include "weapon/look_sensitivity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/store.h"
#include "state/stored_keys.h"

namespace look {

int32_t storedPercent(const ws::SettingsStore& store) {
    if (!store.hasKey(keys::LookSensitivity)) return kDefaultPercent;
    std::string text = store.getString(keys::LookSensitivity);
    int32_t v = store.getInt(keys::LookSensitivity, kDefaultPercent);
    if (text.empty() && v >= kMinPercent && v <= kMaxPercent) return v;
    // One line per bad value, not one per hunt.
    static std::string warned;
    std::string what = text.empty() ? std::to_string(v) : "the text \"" + text + "\"";
    // Only the last complaint is remembered, so a different bad value is logged again.
    if (what != warned) {
        warned = what;
        ws::logWarning(std::string("SETTINGS: stored '") + keys::LookSensitivity + "' is " + what +
                       ", not a percentage from " + std::to_string(kMinPercent) + " to " +
                       std::to_string(kMaxPercent) + "; the look uses " + std::to_string(kDefaultPercent));
    }
    return kDefaultPercent;
}

int32_t storePercent(ws::SettingsStore& store, float percent) {
    int32_t v = kDefaultPercent;
    // NaN and infinity store the default. Otherwise 112 / 5 = 22.4 rounds to 22 and gives 110,
    // while 7 rounds to 5 and is raised to 25. Clamping before the cast keeps huge values within
    // int32_t.
    if (std::isfinite(percent)) {
        float stepped = std::round(percent / float(kStepPercent)) * float(kStepPercent);
        v = int32_t(std::clamp(stepped, float(kMinPercent), float(kMaxPercent)));
    }
    store.setInt(keys::LookSensitivity, v);
    return v;
}

} // namespace look
