#include "hunt/kill_xray.h"

#include <algorithm>

#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"

using namespace ws;

namespace {

const Color kStruck{1.0f, 0.16f, 0.08f, 1};  // the zone the round struck
const Color kZone{0.3f, 0.6f, 0.92f, 1};   // the other zones, x-ray blue
const Color kHeart{0.62f, 0.82f, 1.0f, 1};  // the heart's third of the torso, lighter
const Color kTrace{1.0f, 0.82f, 0.25f, 1};   // the round's path

rules::HitZone zoneOfPart(const GameObject& part) {
    if (part.tag() == "hit_head") return rules::HitZone::Head;
    if (part.tag() == "hit_arm") return rules::HitZone::Leg;
    return rules::HitZone::Body;
}

void collectParts(GameObject& o, std::vector<GameObject*>& out) {
    if (o.getComponent<BoxCollider>() && o.getComponent<ShapeRenderer>() &&
        (o.tag() == "hit_head" || o.tag() == "hit_arm" || o.tag() == "hit_body"))
        out.push_back(&o);
    for (const auto& c : o.children()) collectParts(*c, out);
}

} // namespace

const char* KillXRay::title(rules::HitZone z) {
    switch (z) {
    case rules::HitZone::Head: return "HEAD SHOT";
    case rules::HitZone::Heart: return "HEART SHOT";
    case rules::HitZone::Body: return "BODY SHOT";
    case rules::HitZone::Leg: return "LEG SHOT";
    }
    return "BODY SHOT";
}

void KillXRay::show(Engine& world, GameObject& animal, rules::HitZone zone, Vec3 point, Vec3 muzzle) {
    if (showing_) hide(world);
    showing_ = true;
    std::vector<GameObject*> parts;
    collectParts(animal, parts);
    for (GameObject* part : parts) {
        auto* sr = part->getComponent<ShapeRenderer>();
        auto* box = part->getComponent<BoxCollider>();
        kept_.push_back({Ref<ShapeRenderer>(sr), sr->shape, sr->mesh, sr->material, sr->size, sr->center, sr->color});
        // The shape the rounds meet, in place of the hide.
        const rules::HitZone z = zoneOfPart(*part);
        sr->shape = ShapeKind::Box;
        sr->mesh.clear();
        sr->material.clear();
        sr->size = box->size();
        sr->center = box->center();
        sr->color = z == zone ? kStruck : kZone;
        if (z != rules::HitZone::Body) continue;
        // The torso's front third holds heart and lungs: its own box, the rest behind it.
        const Vec3 s = box->size();
        sr->size = {s.x * 0.96f, s.y * 0.96f, s.z * 2 / 3};
        sr->center = box->center() + Vec3{0, 0, -s.z / 6};
        GameObject* heart = world.createObject("XRayHeart", part);
        heart->setLocalPosition(box->center() + Vec3{0, 0, s.z / 3});
        auto* h = heart->addComponent<ShapeRenderer>();
        h->shape = ShapeKind::Box;
        h->size = {s.x, s.y, s.z / 3};
        h->color = zone == rules::HitZone::Heart ? kStruck : kHeart;
        made_.emplace_back(heart);
    }
    // The round's path up to the hit, a thin gold bar.
    const Vec3 d = point - muzzle;
    const float len = d.length();
    if (len > 0.01f) {
        const float shown = std::min(len, 6.0f); // the last metres: the camera is close
        GameObject* trace = world.createObject("XRayTrace");
        trace->setPosition(point - d * (shown * 0.5f / len));
        trace->setRotation(Quat::lookRotation(d * (1 / len)));
        auto* t = trace->addComponent<ShapeRenderer>();
        t->shape = ShapeKind::Box;
        t->size = {0.025f, 0.025f, shown};
        t->color = kTrace;
        made_.emplace_back(trace);
        GameObject* hit = world.createObject("XRayHit");
        hit->setPosition(point);
        auto* hs = hit->addComponent<ShapeRenderer>();
        hs->shape = ShapeKind::Sphere;
        hs->size = {0.09f, 0.09f, 0.09f};
        hs->color = kTrace;
        made_.emplace_back(hit);
    }
}

void KillXRay::hide(Engine& world) {
    for (Kept& k : kept_) {
        ShapeRenderer* sr = k.shape.get();
        if (!sr) continue;
        sr->shape = k.kind;
        sr->mesh = k.mesh;
        sr->material = k.material;
        sr->size = k.size;
        sr->center = k.center;
        sr->color = k.color;
    }
    kept_.clear();
    for (auto& m : made_)
        if (GameObject* o = m.get()) world.destroy(o);
    made_.clear();
    showing_ = false;
}
