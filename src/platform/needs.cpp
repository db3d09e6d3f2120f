/*
 * Checks the references a command needs before it runs and logs one line naming the absent ones.
 * What was already reported is remembered in the owner's world, or in one shared set for owners
 * outside any world.
 */
#include "platform/needs.h"

#include <set>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace ws {
namespace {

/// What this world has already said is missing: a button pressed a hundred times says it once.
struct MissingReferenceLog {
    explicit MissingReferenceLog(Engine&) {}
    std::set<std::string> said;
};

} // namespace

bool allPresent(const Component& owner, const char* command, std::initializer_list<Needed> refs) {
    std::string missing;
    bool news = false;
    const std::string who = owner.describe();
    static std::set<std::string> outsideAnyWorld;
    GameObject* o = owner.gameObject();
    Engine* w = o ? o->world() : nullptr;
    std::set<std::string>& said = w ? w->module<MissingReferenceLog>().said : outsideAnyWorld;
    for (const Needed& n : refs) {
        if (n.present) continue;
        missing += (missing.empty() ? "'" : ", '") + n.field + "'";
        // One unreported field is enough to log, and the line then names every absent one: after a
        // report on HUD alone, lacking HUD and Player names both.
        news |= said.insert(who + '\n' + command + '\n' + n.field).second;
    }
    if (missing.empty()) return true;
    if (news)
        logWarning("MISSING: " + who + ": \"" + command + "\" needs " + missing +
                   ", which the scene leaves empty; the command does nothing");
    return false;
}

} // namespace ws
