#include "animals/blood_trail.h"

#include "animals/damage_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/render.h"

using namespace ws;

void BloodTrail::drop() {
    GameObject* self = gameObject();
    last_ = self->position();
    if (drops >= kMaxDrops) return;
    ++drops;
    Engine& w = *Engine::current();
    GameObject* spot = w.createObject("BloodDrop");
    // Just above the ground the animal stands on, turned a little each time so the trail
    // does not read as a row of tiles.
    spot->setPosition(last_ + Vec3(0, 0.03f, 0));
    spot->setRotation(Quat::euler(0, float((drops * 37) % 90), 0));
    ShapeRenderer* r = spot->addComponent<ShapeRenderer>();
    r->shape = ShapeKind::Plane;
    r->size = Vec3(kSize, 1, kSize);
    r->color = Color{0.32f, 0.02f, 0.02f, 1};
}

void BloodTrail::update() {
    if (drops >= kMaxDrops) return;
    if (const auto* dm = gameObject()->getComponent<DamageManager>(); dm && dm->hp <= 0) return;
    const Vec3 at = gameObject()->position();
    const float dx = at.x - last_.x, dz = at.z - last_.z;
    if (dx * dx + dz * dz >= kSpacing * kSpacing) drop();
}

void BloodTrail::bind(Registry& r) {
    r.type<BloodTrail>("BloodTrail").field("drops", &BloodTrail::drops).op("drop", &BloodTrail::drop);
}
