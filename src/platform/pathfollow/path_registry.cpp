/*
 * Keeps a world's waypoint paths in two maps, one for paths read from JSON or added in code and
 * one for components enabled in scenes, and answers lookups by name with a PathView. Lookups,
 * listings and add() read the folder first, once per registry. find() prefers the scene entry and
 * otherwise resolves the data path's anchor object. A view points at the registry's data but
 * copies the count, so fetch a new one after paths are added, edited or disabled.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data/json_util.h"
#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/registry.h"

namespace ws {

// ---- PathView ---------------------------------------------------------------------------

Vec3 PathView::point(int i) const {
    // Also keeps the remainder below from dividing by zero.
    if (count_ <= 0) return {};
    i %= count_;
    // The remainder keeps the sign of i: with 4 points, -1 stays -1 and becomes 3 here.
    if (i < 0) i += count_;
    // The component applies its own transform, so no anchor is involved.
    if (scene_) return scene_->worldPoint(i);
    Vec3 p = (*local_)[size_t(i)];
    return anchor_ ? anchor_->transformPoint(p) : p;
}

float PathView::length() const {
    float sum = 0;
    // Three points make 2 segments when open and 3 when closed; the third ends at point(3), which
    // wraps to point 0.
    const int segments = closed_ ? count_ : count_ - 1;
    for (int i = 0; i < segments; ++i) sum += distance(point(i), point(i + 1));
    return sum;
}

// ---- WaypointPath -----------------------------------------------------------------------

int WaypointPath::pointCount() const {
    // The component's own list wins over the children, the same choice worldPoint() makes.
    if (!points.empty()) return int(points.size());
    return gameObject() ? int(gameObject()->childCount()) : 0;
}

Vec3 WaypointPath::worldPoint(int i) const {
    GameObject* o = gameObject();
    if (!o || i < 0) return {};
    if (!points.empty()) return size_t(i) < points.size() ? o->transformPoint(points[size_t(i)]) : Vec3{};
    GameObject* c = o->child(size_t(i));
    return c ? c->position() : Vec3{};
}

void WaypointPath::onEnable() {
    if (Engine* w = gameObject()->world()) {
        // The name is fixed here, before registering, and removal uses it as the key. Renaming the
        // object while enabled therefore cannot leave its pointer behind under the old name.
        registered_ = pathName.empty() ? gameObject()->name : pathName;
        w->module<PathRegistry>().addScenePath(this);
    }
}

void WaypointPath::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* r = w->findModule<PathRegistry>()) r->removeScenePath(this);
}

void WaypointPath::bind(Registry& r) {
    r.type<WaypointPath>("WaypointPath")
        .field("pathName", &WaypointPath::pathName)
        .field("points", &WaypointPath::points)
        .field("closed", &WaypointPath::closed);
}

// ---- PathRegistry -----------------------------------------------------------------------

PathRegistry::PathRegistry(Engine& world) : world_(world), folder_(world.config().assetDir / "paths") {}

void PathRegistry::loadFolder() {
    if (loaded_) return;
    // Set before reading, so a missing folder is not looked for again and files added later are
    // not picked up.
    loaded_ = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return; // a game without data paths
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be listed ends the loop instead of throwing.
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Order decides duplicates too: if a.json and b.json both define "river", the one from b.json
    // stays.
    std::sort(files.begin(), files.end()); // the same order on every machine
    for (const auto& f : files) readFile(f);
}

// An unreadable or malformed file is dropped whole, while a bad entry is skipped and the entries
// after it are still read.
void PathRegistry::readFile(const std::filesystem::path& file) {
    using json = nlohmann::json;
    const std::string label = file.string();
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        logError("PATH: " + label + ": " + why);
        return;
    }
    json j;
    if (!parseJsonText(text, label, j, "PATH: ")) return;
    // These point into j, which must stay alive and unchanged until the loop below is done.
    std::vector<const json*> entries;
    if (j.is_object() && j.contains("paths")) {
        if (!j["paths"].is_array()) {
            logError("PATH: " + label + ": \"paths\" must be a list");
            return;
        }
        for (const json& e : j["paths"]) entries.push_back(&e);
    } else if (j.is_object()) {
        entries.push_back(&j);
    } else {
        logError("PATH: " + label + ": a path file must be a JSON object");
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& e = *entries[i];
        std::string where = label + ": path " + std::to_string(i);
        if (!e.is_object()) {
            logError("PATH: " + where + ": must be a JSON object; left out");
            continue;
        }
        // A lone unnamed path in river.json becomes "river"; with two or more entries each needs
        // its own name, or they would replace one another.
        std::string name = file.stem().string();
        if (auto it = e.find("name"); it != e.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                logError("PATH: " + where + ": \"name\" must be text; left out");
                continue;
            }
            name = it->get<std::string>();
        } else if (entries.size() > 1) {
            logError("PATH: " + where + ": needs a \"name\"; left out");
            continue;
        }
        where = label + ": path '" + name + "'";
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "name" && it.key() != "points" && it.key() != "closed" && it.key() != "anchor")
                logWarning("PATH: " + where + ": unknown key \"" + it.key() + "\"");
        std::vector<Vec3> pts;
        // The entry is const, so contains() must come first: indexing a const object with an
        // absent key is undefined.
        bool ok = e.contains("points") && e["points"].is_array();
        if (ok)
            for (size_t k = 0; k < e["points"].size(); ++k) {
                Vec3 p;
                // One bad point drops the whole path, since skipping just that point would change
                // its shape.
                if (!readVec3(e["points"][k], p)) {
                    logError("PATH: " + where + ": point " + std::to_string(k) + " must be [x, y, z] of finite numbers; the path is left out");
                    ok = false;
                    break;
                }
                pts.push_back(p);
            }
        else
            logError("PATH: " + where + ": needs \"points\", a list of [x, y, z]; left out");
        if (!ok) continue;
        bool closed = false;
        if (auto it = e.find("closed"); it != e.end()) {
            if (it->is_boolean()) closed = it->get<bool>();
            else logWarning("PATH: " + where + ": \"closed\" must be true or false; it is open");
        }
        std::string anchor;
        // A null anchor counts as none, without a warning.
        if (auto it = e.find("anchor"); it != e.end() && !it->is_null()) {
            if (it->is_string()) anchor = it->get<std::string>();
            else logWarning("PATH: " + where + ": \"anchor\" must be an object name; the points are in world space");
        }
        if (data_.count(name)) logWarning("PATH: " + where + ": a path of that name was read before; this one replaces it");
        if (pts.size() < 2) {
            logError("PATH: " + where + ": needs at least two points; left out");
            continue;
        }
        // Replacing the whole record also clears the found anchor and its missing flag, so the new
        // anchor name is looked up afresh.
        data_[name] = DataPath{std::move(pts), closed, std::move(anchor), {}, false};
    }
}

bool PathRegistry::add(const std::string& name, std::vector<Vec3> points, bool closed, std::string anchor) {
    // Must come first: a later folder read would overwrite the added path with a file's path of
    // the same name.
    loadFolder();
    // Both checks run before the map is touched, so a refused call leaves an existing path of that
    // name as it was.
    if (points.size() < 2) {
        logError("PATH: path '" + name + "' needs at least two points");
        return false;
    }
    for (const Vec3& p : points)
        if (!p.isFinite()) {
            logError("PATH: path '" + name + "' has a point that is not finite");
            return false;
        }
    data_[name] = DataPath{std::move(points), closed, std::move(anchor), {}, false};
    return true;
}

void PathRegistry::addScenePath(WaypointPath* p) {
    auto& list = scene_[p->registeredName()];
    // Adding a component again neither duplicates it nor moves it to the end, so its precedence
    // stays the same.
    if (std::find(list.begin(), list.end(), p) != list.end()) return;
    if (!list.empty())
        logWarning("PATH: '" + p->gameObject()->path() + "': another scene path is named '" + p->registeredName() +
                   "'; this one is used while it is enabled");
    list.push_back(p);
}

void PathRegistry::removeScenePath(WaypointPath* p) {
    auto it = scene_.find(p->registeredName());
    if (it == scene_.end()) return;
    auto& list = it->second;
    // If A and then B were enabled under one name, removing B makes A current again. An emptied
    // list stays in the map, which is why the readers also test for empty lists.
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

PathView PathRegistry::find(std::string_view name) {
    loadFolder();
    PathView v;
    // A scene path with fewer than two points still hides the data path, and the caller gets an
    // invalid view.
    if (auto it = scene_.find(name); it != scene_.end() && !it->second.empty()) {
        const WaypointPath* p = it->second.back();
        v.scene_ = p;
        v.count_ = p->pointCount();
        v.closed_ = p->closed;
        return v;
    }
    auto it = data_.find(name);
    if (it == data_.end()) return v;
    DataPath& d = it->second;
    if (!d.anchorName.empty()) {
        GameObject* a = d.anchor.get();
        // The search is repeated on each call until it succeeds, so an anchor that appears later
        // is picked up.
        if (!a) {
            a = world_.find(d.anchorName);
            d.anchor = a;
        }
        if (!a) {
            // Logs once per absence, as callers may ask repeatedly; finding the anchor clears the
            // flag, so a later loss is logged again.
            if (!d.anchorMissing)
                logError("PATH: path '" + std::string(name) + "': its anchor '" + d.anchorName + "' is not in the scene");
            d.anchorMissing = true;
            // The count is still 0 here, so the view is invalid.
            return v;
        }
        d.anchorMissing = false;
        v.anchor_ = a;
    }
    v.local_ = &d.points;
    v.count_ = int(d.points.size());
    v.closed_ = d.closed;
    return v;
}

// Goes through find(), so it may search for the anchor and log that it is missing; known() does
// neither.
bool PathRegistry::has(std::string_view name) { return find(name).valid(); }

bool PathRegistry::known(std::string_view name) {
    loadFolder();
    auto it = scene_.find(name);
    return (it != scene_.end() && !it->second.empty()) || data_.count(name) > 0;
}

std::vector<std::string> PathRegistry::names() {
    loadFolder();
    std::vector<std::string> out;
    for (const auto& [n, d] : data_) out.push_back(n);
    // Names present in both maps were already listed from the data paths.
    for (const auto& [n, l] : scene_)
        if (!l.empty() && !data_.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace ws
