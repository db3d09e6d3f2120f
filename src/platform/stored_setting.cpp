/*
 * Checks stored whole numbers on every read, handing back the caller's fallback without changing
 * the store, and passes the number style on to fmt::.
 */
#include "platform/stored_setting.h"

#include <map>
#include <string>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/store.h"

namespace ws {

int32_t storedSetting(const SettingsStore& store, const char* key, int32_t lo, int32_t hi, int32_t fallback) {
    if (!store.hasKey(key)) return fallback;
    std::string text = store.getString(key);
    int32_t v = store.getInt(key, fallback);
    // Non-empty text means the key holds no integer; with bounds 0..1, a stored 2 also falls
    // through to the warning.
    if (text.empty() && v >= lo && v <= hi) return v;
    // Read every frame: one line per bad value, not one per frame.
    static std::map<std::string, std::string, std::less<>> warned;
    std::string what = text.empty() ? std::to_string(v) : "the text \"" + text + "\"";
    auto [it, fresh] = warned.try_emplace(key, what);
    // A fresh entry already equals `what`, so without `fresh` the first warning would be lost.
    // Only the latest bad value is remembered: 2, 3, 2 logs three times.
    if (!fresh && it->second == what) return fallback;
    it->second = what;
    logWarning(std::string("SETTINGS: stored '") + key + "' is " + what + ", not a whole number from " +
               std::to_string(lo) + " to " + std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
}

void followStoredNumberStyle(const SettingsStore& store) {
    // A stored 2 comes back as 0 and so gives Point.
    fmt::setNumberStyle(storedSetting(store, kNumberStyleKey, 0, 1, 0) == 1 ? fmt::NumberStyle::Comma
                                                                            : fmt::NumberStyle::Point);
}

} // namespace ws
