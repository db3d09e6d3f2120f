#include "platform/scenes.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/json_util.h"
#include "platform/data/loader.h"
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
    if (auto it = parsed_.find(key); it != parsed_.end()) return it->second.get();
    if (failed_.count(key)) return nullptr;
    if (!isSafeDataName(name)) {
        logError("LOADER: template name '" + key + "' is not a plain relative name");
        failed_.insert(key);
        return nullptr;
    }
    if (loading_.count(key)) {
        logError("LOADER: template '" + key + "' contains itself");
        return nullptr;
    }
    if (loading_.size() >= kMaxTemplateNesting) {
        logError("LOADER: template '" + key + "' is nested in more than " + std::to_string(kMaxTemplateNesting) +
                 " templates; it is left out");
        return nullptr;
    }
    loading_.insert(key);
    LoadedFile f = loadTemplateFile(dir_ / (key + ".json"), *this);
    loading_.erase(key);
    if (f.roots.empty()) {
        failed_.insert(key);
        return nullptr;
    }
    GameObject* p = f.roots.front().get();
    parsed_[key] = std::move(f.roots.front());
    return p;
}

void TemplateLibrary::add(std::string name, std::unique_ptr<GameObject> root) {
    failed_.erase(name);
    parsed_[std::move(name)] = std::move(root);
}

// ---- scenes -----------------------------------------------------------------------------

struct SceneManager::Parsed {
    LoadedFile file;
};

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

const SceneManager::Parsed* SceneManager::parsed(int index) {
    if (auto it = cache_.find(index); it != cache_.end()) return it->second.get();
    auto p = std::make_unique<Parsed>();
    p->file = loadSceneFile(entries_[size_t(index)].file, world_.templates());
    if (!p->file.readable) return nullptr; // not cached: a fixed file is read again next time
    const Parsed* raw = p.get();
    cache_[index] = std::move(p);
    return raw;
}

void SceneManager::applyPending() {
    if (!pending_) return;
    int index = *pending_;
    pending_.reset();
    for (FrameService* s : world_.services_) s->sceneUnloading();
    // Every root not kept goes, with its callbacks, before the new scene arrives.
    for (size_t i = world_.roots_.size(); i-- > 0;) {
        if (i >= world_.roots_.size()) continue;
        GameObject* r = world_.roots_[i].get();
        if (!r->keepOnLoad()) world_.destroyNow(r);
    }
    active_ = index;
    activeName_ = entries_[size_t(index)].name;
    const Parsed* p = parsed(index);
    lastLoadOk_ = p != nullptr;
    if (!p) {
        logError("SCENE: scene " + std::to_string(index) + " ('" + activeName_ + "') could not be read; it stays empty");
        return;
    }
    world_.instantiateAll(p->file.roots);
    logInfo("SCENE: loaded " + std::to_string(index) + " '" + activeName_ + "'");
}

} // namespace ws
