/*
 * Picks the text of the brief's rule line and writes it to the Text on the same object when that
 * object is enabled. The mode decides first: a LevelRule is searched for only when the mode is
 * neither Endless nor Versus.
 */
#include "widgets/brief_rule.h"

#include "state/hunt_rules.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/carry_over.h"

namespace ws {

std::string BriefRule::line() const {
    const Mode mode = modes::of(carry::currentMode);
    if (mode == Mode::Endless) return endless;
    if (mode == Mode::Versus) return versus;
    const LevelRule* r = liveLevelRule();
    return r ? r->rule : std::string();
}

// Searches afresh on each call and keeps no pointer, so a level swapped meanwhile is picked up.
const LevelRule* liveLevelRule() { return Engine::current()->findObjectOfType<LevelRule>(); }

void BriefRule::onEnable() {
    if (Text* t = gameObject()->getComponent<Text>()) t->text = line();
}

void LevelRule::bind(Registry& r) {
    r.type<LevelRule>("LevelRule")
        .field("rule", &LevelRule::rule)
        .field("rounds", &LevelRule::rounds)
        .field("kit", &LevelRule::kit);
}

void BriefRule::bind(Registry& r) {
    r.type<BriefRule>("BriefRule")
        .field("endless", &BriefRule::endless)
        .field("versus", &BriefRule::versus)
        .property<std::string>(
            "line", [](const BriefRule& b) { return b.line(); }, nullptr);
}

} // namespace ws
