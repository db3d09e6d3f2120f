/*
 * Turns a carried bullet index into a flight number and a model name, and hangs that model on a
 * bullet-time copy's flying bullet. Both lookups normalize the index first, so a damaged one still
 * gives a matching pair. Nothing is kept between calls, and dress changes the rig only after
 * finding both bullet and template.
 */
#include "weapon/bullet_choice.h"

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "weapon/bullet.h"

using namespace ws;

namespace bulletchoice {

namespace {
// The flight models stand on their base along +y, 0.5 long; the flying stand-in is 0.12 m
// long along +z.
constexpr float kModelScale = 0.24f;
constexpr float kModelLength = 0.5f;
} // namespace

int normalized(int bullet) { return bullet >= 0 && bullet < kBullets ? bullet : 0; }

int flightOf(int bullet) { return normalized(bullet) % kFlights; }

std::string modelTemplate(int bullet) { return "weapon/projectile" + std::to_string(normalized(bullet)); }

GameObject* dress(GameObject& rig, int bullet) {
    std::vector<AS_Bullet*> found;
    rig.getComponentsInChildren<AS_Bullet>(found, true);
    if (found.empty()) {
        logWarning("WEAPON: bullet-time copy '" + rig.path() + "' has no flying bullet; the armory model is not shown");
        return nullptr;
    }
    GameObject* flying = found.front()->gameObject();
    Engine& w = *Engine::current();
    const std::string name = modelTemplate(bullet);
    const GameObject* t = w.templates().get(name);
    if (!t) {
        logWarning("WEAPON: no bullet model template '" + name + "'; the bullet camera follows the plain bullet");
        return nullptr;
    }
    GameObject* model = w.instantiate(*t, flying);
    model->name = kModelName;
    // Nose forward (+y turned onto +z), centred on the flying bullet.
    model->setLocalRotation(Quat::euler({90, 0, 0}));
    model->setLocalScale({kModelScale, kModelScale, kModelScale});
    // The model's origin is its base, so it moves back half its scaled length: 0.5 * 0.24 / 2 =
    // 0.06, spanning z -0.06 to +0.06.
    model->setLocalPosition({0, 0, -kModelLength * kModelScale / 2});
    if (auto* stand = flying->getComponent<ShapeRenderer>()) stand->setEnabled(false);
    return model;
}

} // namespace bulletchoice
