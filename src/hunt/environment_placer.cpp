/*
 * Fills a hunting scene from template lists as it wakes, with the level number choosing the
 * entries that place() copies in. Ordinary levels get an interface set, an environment and their
 * content, while the endless arena gets set 2 and no content. The controller's awake() must have
 * run first, since it publishes the instance used here, and its start() must come later, since
 * that reads POSITIONS to place the player.
 */
#include "hunt/environment_placer.h"

#include "hunt/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "state/carry_over.h"
#include "state/levels.h"

using namespace ws;

namespace {

/// Copies entry `i` of a template list into the scene; false when it is missing.
bool place(const std::vector<Ref<GameObject>>& list, int i) {
    if (i < 0 || size_t(i) >= list.size() || !list[size_t(i)]) return false;
    Engine::current()->instantiate(*list[size_t(i)]);
    return true;
}

} // namespace

void enviornmentinstieaiate::awake() {
    Engine& w = *Engine::current();
    gameManager* gm = gameManager::instance.get();
    const int level = carry::currentLevel;
    auto broken = [&](const std::string& why) {
        if (gm) gm->markBroken(why);
        else logError("HUNT: " + why);
    };
    if (level >= levels::kFirstLevel && level <= levels::kLastLevel) {
        const int e = levels::environmentForScene(levels::sceneForLevel(level));
        if (!place(levelscanvasandscript, e)) logWarning("HUNT: no interface set for environment " + std::to_string(e));
        if (!place(enviornment, e)) logWarning("HUNT: no environment " + std::to_string(e));
        const int content = levels::contentIndexForLevel(level);
        // Only missing content breaks the hunt; a missing interface or environment is just logged.
        if (!place(levelsinsteaniate, content))
            broken("level " + std::to_string(level) + " has no level content (entry " + std::to_string(content) +
                   " of levelsinsteaniate)");
    } else if (level == levels::kEndlessArena) {
        place(levelscanvasandscript, 2);
        place(enviornment, 2);
        if (gm) {
            if (gm->endlessenv) gm->endlessenv->setActive(true);
            gm->animalcheckall();
        }
    }
    // Searched after the copying, because the tagged object arrives with the level content. An
    // empty result is dealt with in the controller's start().
    if (gm) gm->POSITIONS = w.findWithTag("level");
}

void enviornmentinstieaiate::bind(Registry& r) {
    r.type<enviornmentinstieaiate>("enviornmentinstieaiate")
        .field("enviornment", &enviornmentinstieaiate::enviornment)
        .field("levelscanvasandscript", &enviornmentinstieaiate::levelscanvasandscript)
        .field("levelsinsteaniate", &enviornmentinstieaiate::levelsinsteaniate);
}
