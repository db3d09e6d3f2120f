// Scenes and templates.
//
// The build list (scenes/build.json) names every scene by index and name. Loading a scene
// is requested at any time and happens at step 1 of the next frame: every object not kept
// across loads is destroyed, then the scene's objects are copied in and created.
// Templates (templates/<name>.json) are object trees that the game copies at run time;
// both are read once and kept parsed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/object.h"

namespace ws {

class Engine;

/// Parsed templates by name ("animals/stag" for templates/animals/stag.json).
struct LoadedFile;

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path dir);
    ~TemplateLibrary();

    /// The template, parsed on first use; null when it is missing or cannot be read (the
    /// log says why, once).
    const GameObject* get(std::string_view name);
    const std::filesystem::path& dir() const { return dir_; }
    /// Whether templates were added in code (a parse through this library is its own then).
    bool custom() const { return custom_; }
    /// Problems seen by get() since the last call, nested templates included; clears the count.
    bool takeProblems() {
        bool p = lastHadProblems_;
        lastHadProblems_ = false;
        return p;
    }
    /// Adds a template made in code (tests, benchmarks); replaces one of the same name.
    void add(std::string name, std::unique_ptr<GameObject> root);

private:
    std::filesystem::path dir_;
    /// Whether the last get() read a file with problems, or one with a template that had
    /// some (such a parse is not shared: a new world says its problems again).
    bool lastHadProblems_ = false;
    std::unordered_map<std::string, std::shared_ptr<const GameObject>> parsed_;
    std::unordered_set<std::string> unshared_; // templates whose parse is this world's own
    bool custom_ = false; // templates added in code: files may name them, so nothing is shared
    std::unordered_set<std::string> failed_;
    std::unordered_set<std::string> loading_; // against templates that contain themselves
};

struct SceneEntry {
    std::string name;
    std::filesystem::path file;
};

class SceneManager {
public:
    SceneManager(Engine& world, std::filesystem::path dir);
    ~SceneManager();

    int sceneCount() const { return int(entries_.size()); }
    const SceneEntry* entry(int index) const;
    /// Build index of a scene name, or -1.
    int indexOf(std::string_view name) const;

    /// Asks for the scene to replace the current one at the start of the next frame.
    /// False (and a log line) for an unknown index or name.
    bool load(int index);
    bool load(std::string_view name);
    bool hasPending() const { return pending_.has_value(); }

    /// Build index of the active scene (-1 before the first load).
    int activeIndex() const { return active_; }
    const std::string& activeName() const { return activeName_; }
    /// Whether the last load could read its scene file.
    bool lastLoadOk() const { return lastLoadOk_; }

    /// Step 1 of the frame.
    void applyPending();

private:
    const LoadedFile* parsed(int index);

    Engine& world_;
    std::filesystem::path dir_;
    std::vector<SceneEntry> entries_;
    std::unordered_map<int, std::shared_ptr<const LoadedFile>> cache_;
    std::optional<int> pending_;
    int active_ = -1;
    std::string activeName_;
    bool lastLoadOk_ = true;
};

} // namespace ws
