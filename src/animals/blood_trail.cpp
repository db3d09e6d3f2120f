#include "animals/blood_trail.h"

#include "animals/damage_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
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
    // Just above the ground (the terrain, tagged "scene", under the animal; its own feet
    // may stand a little in or above it), turned a little each time so the trail does not
    // read as a row of tiles.
    Vec3 at = last_;
    w.module<Physics>().raycastAll(last_ + Vec3(0, 3, 0), Vec3(0, -1, 0), 8, kAllLayers, false, hits_);
    float best = 1e30f;
    for (const RayHit& h : hits_)
        if (h.object && h.object->tag() == "scene" && h.distance < best) {
            best = h.distance;
            at = h.point;
        }
    spot->setPosition(at + Vec3(0, 0.04f, 0));
    spot->setRotation(Quat::euler(0, float((drops * 37) % 90), 0));
    ShapeRenderer* r = spot->addComponent<ShapeRenderer>();
    r->shape = ShapeKind::Plane;
    r->size = Vec3(kSize, 1, kSize);
    r->color = Color{0.42f, 0.03f, 0.03f, 1};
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
