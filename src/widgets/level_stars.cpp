/*
 * Turns a level's star thresholds into the brief's star text, choosing by mode between an empty
 * line and the numbers of the live LevelStars or their defaults.
 */
#include "widgets/level_stars.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"

namespace ws {

stars::Thresholds LevelStars::live() {
    const LevelStars* s = Engine::current()->findObjectOfType<LevelStars>();
    // The numbers are copied out, so the result does not depend on the component's lifetime.
    return s ? s->thresholds() : stars::Thresholds{};
}

void LevelStars::bind(Registry& r) {
    r.type<LevelStars>("LevelStars")
        .field("twoAccuracy", &LevelStars::twoAccuracy)
        .field("twoSeconds", &LevelStars::twoSeconds)
        .field("threeAccuracy", &LevelStars::threeAccuracy)
        .field("threeSeconds", &LevelStars::threeSeconds);
}

void BriefStars::onEnable() {
    Text* t = gameObject()->getComponent<Text>();
    if (!t) return;
    // Assigning "" also clears text left from an earlier enable.
    t->text = modes::paysLevels(modes::of(carry::currentMode)) ? stars::describe(LevelStars::live()) : "";
}

void BriefStars::bind(Registry& r) { r.type<BriefStars>("BriefStars"); }

} // namespace ws
