/*
 * Loads animation clips and controllers from JSON when they are first asked for, keeps them by
 * name, and steps the registered animators and clip players. A controller is parsed with a
 * callback into clip(), so loading one can load the clips it names. Definitions are handed out as
 * raw pointers, which is why a replaced one is retired instead of freed. A registered component
 * stores its own index in the module's list; add(), remove() and compact() keep the two in
 * agreement, even when callbacks change the lists during animate().
 */
#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/animation/controller.h"
#include "platform/data/json_util.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

Animation::Animation(Engine& world) : world_(world), folder_(world.config().assetDir / "animation") {
    animators_.reserve(64);
    players_.reserve(16);
}

Animation::~Animation() {
    // Components that outlive the module (a world torn down in another order) must not
    // reach back into it.
    for (Animator* a : animators_)
        if (a) a->moduleSlot_ = SIZE_MAX;
    for (ClipPlayer* p : players_)
        if (p) p->moduleSlot_ = SIZE_MAX;
}

// insert() tells whether the key is new, so a repeated key logs nothing, even with a different
// message.
void Animation::warnOncePerWorld(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) logWarning(message);
}

// Returns the cached definition or loads it from the clips folder; null means it could not be had.
// A failure is remembered in failed_, so later requests neither read the file again nor repeat the
// error until addClipText() supplies that name.
const ClipDef* Animation::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    if (failed_.count("clip|" + std::string(name))) return nullptr;
    std::string n(name);
    auto fail = [&](const std::string& why) {
        failed_.insert("clip|" + n);
        logError("ANIM: clip '" + n + "': " + why);
        return nullptr;
    };
    // The name becomes part of a file path below, so it is checked before the path is built.
    if (!isSafeDataName(n)) return fail("not a usable clip name (a path inside animation/clips)");
    std::filesystem::path file = folder_ / "clips" / (n + ".json");
    std::string text, why;
    if (!readTextFile(file, text, why)) return fail(file.string() + ": " + why);
    auto def = parseClip(text, n, file.string());
    if (!def) {
        failed_.insert("clip|" + n);
        return nullptr;
    }
    // Taken before the move empties def. Only ownership passes to the map, so the pointer stays
    // good when the map grows.
    const ClipDef* p = def.get();
    clips_.emplace(n, std::move(def));
    return p;
}

const ControllerDef* Animation::controller(std::string_view name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
    // failed_ is shared with clips; the prefix keeps a clip and a controller of the same name
    // apart.
    if (failed_.count("controller|" + std::string(name))) return nullptr;
    std::string n(name);
    auto fail = [&](const std::string& why) {
        failed_.insert("controller|" + n);
        logError("ANIM: controller '" + n + "': " + why);
        return nullptr;
    };
    if (!isSafeDataName(n)) return fail("not a usable controller name (a path inside animation/controllers)");
    std::filesystem::path file = folder_ / "controllers" / (n + ".json");
    std::string text, why;
    if (!readTextFile(file, text, why)) return fail(file.string() + ": " + why);
    // Clip names inside the controller are resolved through clip(), which uses the same cache and
    // failure memory as direct requests.
    auto def = parseController(text, n, file.string(), [this](const std::string& c) { return clip(c); });
    if (!def) {
        failed_.insert("controller|" + n);
        return nullptr;
    }
    const ControllerDef* p = def.get();
    controllers_.emplace(n, std::move(def));
    return p;
}

// Adds or replaces a clip from text. Parsing comes first, so text that does not parse leaves an
// existing clip of that name in force.
bool Animation::addClipText(const std::string& name, const std::string& json) {
    auto def = parseClip(json, name, "clip '" + name + "'");
    if (!def) return false;
    failed_.erase("clip|" + name);
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // Callers may still hold the pointer clip() gave them, so the old definition moves to the
        // retired list and lives on there.
        retiredClips_.push_back(std::move(it->second));
        it->second = std::move(def);
    } else {
        clips_.emplace(name, std::move(def));
    }
    return true;
}

bool Animation::addControllerText(const std::string& name, const std::string& json) {
    auto def = parseController(json, name, "controller '" + name + "'", [this](const std::string& c) { return clip(c); });
    if (!def) return false;
    failed_.erase("controller|" + name);
    auto it = controllers_.find(name);
    if (it != controllers_.end()) {
        // Kept for the same reason as a replaced clip: pointers returned by controller() must
        // outlast the replacement.
        retiredControllers_.push_back(std::move(it->second));
        it->second = std::move(def);
    } else {
        controllers_.emplace(name, std::move(def));
    }
    return true;
}

// ---- the step ---------------------------------------------------------------------------

void Animation::add(Animator* a) {
    // SIZE_MAX marks a component that is in no list, which makes a second add() harmless.
    if (a->moduleSlot_ != SIZE_MAX) return;
    a->moduleSlot_ = animators_.size();
    animators_.push_back(a);
}

void Animation::remove(Animator* a) {
    size_t i = a->moduleSlot_;
    // Confirms that the slot really leads back to this component, so a repeated remove() cannot
    // take out another one.
    if (i == SIZE_MAX || i >= animators_.size() || animators_[i] != a) return;
    a->moduleSlot_ = SIZE_MAX;
    // animate() is walking the lists by index, so nothing may shift now. The entry is blanked and
    // compact() closes the gap after the step.
    if (stepping_) {
        animators_[i] = nullptr;
        ++holes_;
        return;
    }
    // Outside a step the last entry fills the gap, which is quick but does not keep the order.
    animators_[i] = animators_.back();
    if (animators_[i]) animators_[i]->moduleSlot_ = i;
    animators_.pop_back();
    a->moduleSlot_ = SIZE_MAX; // it may have been the last one, just given its own slot again
}

void Animation::add(ClipPlayer* p) {
    if (p->moduleSlot_ != SIZE_MAX) return;
    p->moduleSlot_ = players_.size();
    players_.push_back(p);
}

void Animation::remove(ClipPlayer* p) {
    size_t i = p->moduleSlot_;
    if (i == SIZE_MAX || i >= players_.size() || players_[i] != p) return;
    p->moduleSlot_ = SIZE_MAX;
    if (stepping_) {
        players_[i] = nullptr;
        // holes_ counts blanks in both lists together, since one compact() call clears both.
        ++holes_;
        return;
    }
    players_[i] = players_.back();
    if (players_[i]) players_[i]->moduleSlot_ = i;
    players_.pop_back();
    p->moduleSlot_ = SIZE_MAX; // it may have been the last one, just given its own slot again
}

// Closes the gaps left by removals during a step, keeping the order. [A, null, C] becomes [A, C]:
// C moves from index 2 to 1, its slot is rewritten to 1 and the list is cut to two entries.
void Animation::compact() {
    auto squeeze = [](auto& list) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (auto* x = list[r]) {
                x->moduleSlot_ = w;
                list[w++] = x;
            }
        list.resize(w);
    };
    squeeze(animators_);
    squeeze(players_);
    holes_ = 0;
}

void Animation::animate(double dt) {
    stepping_ = true;
    // Objects made by callbacks during the step join the list and start next frame.
    const size_t na = animators_.size();
    for (size_t i = 0; i < na; ++i) {
        // Read by index on each pass, because a callback may blank a later entry or make the list
        // reallocate by adding to it.
        Animator* a = animators_[i];
        if (!a) continue;
        // Caught per component, so one that throws does not keep the rest from stepping.
        try {
            a->step(dt);
        } catch (const std::exception& e) {
            logError("ANIM: Animator on '" + a->gameObject()->path() + "' stopped: " + e.what());
        }
    }
    const size_t np = players_.size();
    for (size_t i = 0; i < np; ++i) {
        ClipPlayer* p = players_[i];
        if (!p) continue;
        try {
            p->step(dt);
        } catch (const std::exception& e) {
            logError("ANIM: ClipPlayer on '" + p->gameObject()->path() + "' stopped: " + e.what());
        }
    }
    // Cleared only after both loops, because a clip player's callback may remove an animator too.
    stepping_ = false;
    if (holes_ > 0) compact();
}

void registerAnimationTypes(Registry& r) {
    Animator::bind(r);
    ClipPlayer::bind(r);
    ParameterOnEnter::bind(r);
}

} // namespace ws
