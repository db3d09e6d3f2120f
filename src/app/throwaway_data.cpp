/*
 * Opens an unsynced settings store in a temporary folder and empties it on request, leaving any
 * sandbox before the keys are deleted and flushed.
 */
#include "app/throwaway_data.h"

#include <string>

#include "platform/store.h"

namespace ws {

ThrowawayData::ThrowawayData(const std::string& prefix)
    : dir_(prefix), store_(SettingsStore::open(dir_.path() / "settings.db", false)) {}

ThrowawayData::~ThrowawayData() = default;

SettingsStore& ThrowawayData::fresh() {
    if (store_->sandboxed()) store_->leaveSandbox();
    for (const std::string& key : store_->keys()) store_->deleteKey(key);
    store_->flush();
    return *store_;
}

} // namespace ws
