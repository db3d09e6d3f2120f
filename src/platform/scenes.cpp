/*
 * Loads templates and scenes from JSON, keeping each result for this world and sharing clean
 * parses through parse_cache. A scene load has two phases: load() only records an index, and
 * applyPending() later tears down the old roots, parses the scene and instantiates it. Parsing a
 * scene goes through the world's TemplateLibrary, whose get() re-enters itself when a template
 * names another. The library's problem flag travels up that recursion and decides whether a parse
 * may be shared or must stay with this world.
 */
#include "platform/scenes.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/json_util.h"
#include "platform/data/loader.h"
#include "platform/data/parse_cache.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace ws {

// ---- templates --------------------------------------------------------------------------

namespace {
// Templates naming templates load recursively; far above any real chain (about 4).
constexpr size_t kMaxTemplateNesting = 32;
} // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}
TemplateLibrary::~TemplateLibrary() = default;

const GameObject* TemplateLibrary::get(std::string_view name) {
    std::string key(name);
    if (auto it = parsed_.find(key); it != parsed_.end()) {
        // Raises the flag even on a hit, so a file that uses this template is not shared either.
        if (unshared_.count(key)) lastHadProblems_ = true; // lives in this world only
        return it->second.get();
    }
    const bool before = lastHadProblems_;
    lastHadProblems_ = true; // every way out but a clean parse
    if (failed_.count(key)) return nullptr;
    if (!isSafeDataName(name)) {
        logError("LOADER: template name '" + key + "' is not a plain relative name");
        failed_.insert(key);
        return nullptr;
    }
    // If a names b and b names a, the inner request for a gets null while the outer parse of a
    // goes on. The name is not put in failed_, since that outer parse may still succeed.
    if (loading_.count(key)) {
        logError("LOADER: template '" + key + "' contains itself");
        return nullptr;
    }
    // Counts the templates being parsed right now, so with 32 open the next one is refused. It is
    // not marked failed: reached later through a shorter chain, it can still load.
    if (loading_.size() >= kMaxTemplateNesting) {
        logError("LOADER: template '" + key + "' is nested in more than " + std::to_string(kMaxTemplateNesting) +
                 " templates; it is left out");
        return nullptr;
    }
    const std::filesystem::path file = dir_ / (key + ".json");
    const parse_cache::Stamp stamp = parse_cache::stampOf(file);
    std::shared_ptr<const LoadedFile> f = custom_ ? nullptr : parse_cache::find(file, stamp);
    bool shared = f != nullptr;
    if (!f) {
        lastHadProblems_ = false; // what the templates inside this one bring
        loading_.insert(key);
        auto fresh = std::make_shared<LoadedFile>(loadTemplateFile(file, *this));
        loading_.erase(key);
        // Read after the parse, because nested get() calls may have raised the flag meanwhile.
        shared = !custom_ && stamp.valid && !lastHadProblems_ && fresh->problems == 0 && !fresh->roots.empty();
        if (shared) parse_cache::keep(file, stamp, fresh);
        f = std::move(fresh);
    }
    // Puts back what the caller had gathered before this call, so a clean template cannot hide a
    // problem from an earlier sibling.
    lastHadProblems_ = before || !shared;
    if (f->roots.empty()) {
        failed_.insert(key);
        return nullptr;
    }
    if (!shared) unshared_.insert(key);
    // Shares the parse: the prototype lives as long as its file's parse.
    std::shared_ptr<const GameObject> root(f, f->roots.front().get());
    const GameObject* p = root.get();
    parsed_[key] = std::move(root);
    return p;
}

void TemplateLibrary::add(std::string name, std::unique_ptr<GameObject> root) {
    // Forgets an earlier failure, so the name resolves to the added template from now on.
    failed_.erase(name);
    custom_ = true;
    unshared_.insert(name);
    parsed_[std::move(name)] = std::shared_ptr<const GameObject>(std::move(root));
}

// ---- scenes -----------------------------------------------------------------------------

SceneManager::SceneManager(Engine& world, std::filesystem::path dir) : world_(world), dir_(std::move(dir)) {
    std::filesystem::path list = dir_ / "build.json";
    std::ifstream in(list);
    if (!in) {
        logWarning("SCENE: no build list at " + list.string());
        return;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& e : j.at("scenes")) {
            SceneEntry s;
            s.name = e.at("name").get<std::string>();
            s.file = dir_ / e.at("file").get<std::string>();
            // The position in this list is the build index. Entries read before a malformed one
            // stay usable.
            entries_.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        logError("SCENE: " + list.string() + ": the build list cannot be read (" + e.what() +
                 "); it must be {\"scenes\": [{\"name\": ..., \"file\": ...}]}");
    }
}

SceneManager::~SceneManager() = default;

const SceneEntry* SceneManager::entry(int index) const {
    return index >= 0 && index < int(entries_.size()) ? &entries_[size_t(index)] : nullptr;
}

int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return int(i);
    return -1;
}

bool SceneManager::load(int index) {
    if (!entry(index)) {
        logError("SCENE: no scene with build index " + std::to_string(index));
        return false;
    }
    // A second request before the next applyPending() replaces the first.
    pending_ = index;
    return true;
}

bool SceneManager::load(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        logError("SCENE: no scene named '" + std::string(name) + "'");
        return false;
    }
    pending_ = i;
    return true;
}

// The index must be valid, as load() ensures; it is not checked here. A scene already in cache_ is
// returned without looking at the file again.
const LoadedFile* SceneManager::parsed(int index) {
    if (auto it = cache_.find(index); it != cache_.end()) return it->second.get();
    const std::filesystem::path& file = entries_[size_t(index)].file;
    TemplateLibrary& templates = world_.templates();
    const parse_cache::Stamp stamp = parse_cache::stampOf(file);
    std::shared_ptr<const LoadedFile> p = templates.custom() ? nullptr : parse_cache::find(file, stamp);
    if (!p) {
        // Drops problems left by earlier template requests, so the check after the parse sees only
        // this scene's.
        templates.takeProblems();
        auto fresh = std::make_shared<LoadedFile>(loadSceneFile(file, templates));
        if (!fresh->readable) return nullptr; // not cached: a fixed file is read again next time
        if (!templates.takeProblems() && !templates.custom() && fresh->problems == 0) parse_cache::keep(file, stamp, fresh);
        p = std::move(fresh);
    }
    const LoadedFile* raw = p.get();
    cache_[index] = std::move(p);
    return raw;
}

void SceneManager::applyPending() {
    if (!pending_) return;
    int index = *pending_;
    // Cleared before any callback runs, so a load() made during the switch stays pending for the
    // next call.
    pending_.reset();
    for (FrameService* s : world_.services_) s->sceneUnloading();
    // Every root not kept goes, with its callbacks, before the new scene arrives.
    for (size_t i = world_.roots_.size(); i-- > 0;) {
        // Destroying one root may take others with it. If five roots shrink to two at i = 4, then
        // 3 and 2 are skipped and the walk resumes at 1.
        if (i >= world_.roots_.size()) continue;
        GameObject* r = world_.roots_[i].get();
        if (!r->keepOnLoad()) world_.destroyNow(r);
    }
    // Set before the parse, so an unreadable scene still becomes the active one, with lastLoadOk_
    // false.
    active_ = index;
    activeName_ = entries_[size_t(index)].name;
    const LoadedFile* p = parsed(index);
    lastLoadOk_ = p != nullptr;
    if (!p) {
        logError("SCENE: scene " + std::to_string(index) + " ('" + activeName_ + "') could not be read; it stays empty");
        return;
    }
    // By index: a service may make a module (and so join the list) as it looks.
    for (size_t i = 0; i < world_.services_.size(); ++i) world_.services_[i]->sceneLoading(index);
    world_.instantiateAll(p->roots);
    logInfo("SCENE: loaded " + std::to_string(index) + " '" + activeName_ + "'");
}

} // namespace ws
