// A throwaway data folder and its settings store, kept for a whole validate run: opening a
// store (its folder, file, schema and checks) costs more than a short level's frames, so each
// level empties this one instead, which then reads as a first start's folder.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/paths.h"

namespace ws {

class SettingsStore;

class ThrowawayData {
public:
    /// A new temporary folder (`prefix`-XXXXXX) with a store whose commits are not synced:
    /// the folder goes with the object.
    explicit ThrowawayData(const std::string& prefix = "wildscope-validate");
    ~ThrowawayData();
    ThrowawayData(const ThrowawayData&) = delete;
    ThrowawayData& operator=(const ThrowawayData&) = delete;

    /// The store as a first start finds it: no keys, no sandbox, nothing pending. For the
    /// next world to use (EngineConfig::store).
    SettingsStore& fresh();
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<SettingsStore> store_; // after dir_: closed before the folder goes
};

} // namespace ws
