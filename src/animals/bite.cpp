/*
 * Measures reach and drains health with plain arithmetic on the values passed in, and sets the
 * warning circle by asking the living attackers of both kinds afresh on each refresh. No count of
 * attackers is kept, so animals may start and stop attacks in any order.
 */
#include "animals/bite.h"

#include <vector>

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/hunt_board.h"

using namespace ws;

namespace animals {

bool inReach(Vec3 self, Vec3 hunter, float reach) {
    const float dx = hunter.x - self.x, dz = hunter.z - self.z;
    return dx * dx + dz * dz <= reach * reach;
}

bool bite(Slider& health, float perSecond, float dt) {
    // No drain here, but the result still compares value with minimum, so a slider at 0 of 0
    // reports empty.
    if (health.maxValue() < 1) return health.value() <= health.minValue();
    // At 300 per second, a 0.02 s frame takes 6.
    if (perSecond > 0 && dt > 0) health.setValue(health.value() - perSecond * dt);
    return health.value() <= health.minValue();
}

namespace {

template <class T>
bool anyOnHunter(Engine& w, std::vector<Component*>& scratch) {
    scratch.clear();
    w.findAllOfType(registeredTypeOf(typeid(T)), scratch);
    for (Component* c : scratch)
        if (static_cast<T*>(c)->onHunter()) return true;
    return false;
}

} // namespace

void refreshAttackWarning() {
    Engine* w = Engine::current();
    HuntBoard* gm = HuntBoard::live();
    if (!w || !gm || !gm->iscircleobj) return;
    std::vector<Component*> scratch;
    const bool on = anyOnHunter<Animal_Controller>(*w, scratch) || anyOnHunter<Attack_AI>(*w, scratch);
    if (gm->iscircleobj->activeSelf() != on) gm->iscircleobj->setActive(on);
}

} // namespace animals
