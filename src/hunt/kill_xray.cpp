#include "hunt/kill_xray.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"

using namespace ws;

namespace {

const Color kTrace{1.0f, 0.82f, 0.25f, 1}; // the round's path

/// The zone a hit part stands for: the torso is Body here, its front third Heart.
bool partOfZone(const GameObject& part, rules::HitZone z) {
    switch (z) {
    case rules::HitZone::Head: return part.tag() == "hit_head";
    case rules::HitZone::Leg: return part.tag() == "hit_arm";
    case rules::HitZone::Heart:
    case rules::HitZone::Body: return part.tag() == "hit_body";
    }
    return false;
}

/// Distance from `p` (world) to the part's collider box, metres in the part's axes.
float distanceToBox(const GameObject& part, const BoxCollider& box, Vec3 p) {
    const Vec3 q = part.inverseTransformPoint(p) - box.center();
    const Vec3 h = box.size() * 0.5f;
    const Vec3 out{std::max(0.0f, std::fabs(q.x) - h.x), std::max(0.0f, std::fabs(q.y) - h.y),
                   std::max(0.0f, std::fabs(q.z) - h.z)};
    return out.length();
}

void collectParts(GameObject& o, rules::HitZone zone, std::vector<GameObject*>& out) {
    if (o.getComponent<BoxCollider>() && partOfZone(o, zone)) out.push_back(&o);
    for (const auto& c : o.children()) collectParts(*c, zone, out);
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

GameObject* KillXRay::zoneMarker() const { return showing_ ? zone_.get() : nullptr; }

void KillXRay::show(Engine& world, GameObject& animal, rules::HitZone zone, Vec3 point, Vec3 muzzle) {
    if (showing_) hide(world);
    showing_ = true;
    // The whole body a faint shell.
    std::vector<ShapeRenderer*> shapes;
    animal.getComponentsInChildren<ShapeRenderer>(shapes);
    for (ShapeRenderer* sr : shapes) {
        kept_.push_back({Ref<ShapeRenderer>(sr), sr->color});
        sr->color = kShell;
    }
    // The struck part: of the zone's parts, the one whose box the hit point is on.
    std::vector<GameObject*> parts;
    collectParts(animal, zone, parts);
    GameObject* struck = nullptr;
    float nearest = 1e30f;
    for (GameObject* p : parts) {
        const float d = distanceToBox(*p, *p->getComponent<BoxCollider>(), point);
        if (d < nearest) nearest = d, struck = p;
    }
    if (struck) {
        const auto* box = struck->getComponent<BoxCollider>();
        Vec3 size = box->size(), center = box->center();
        // The torso's front third holds heart and lungs; the rest of it is the body.
        if (zone == rules::HitZone::Heart) {
            center = center + Vec3{0, 0, size.z / 3};
            size.z /= 3;
        } else if (zone == rules::HitZone::Body) {
            center = center + Vec3{0, 0, -size.z / 6};
            size.z = size.z * 2 / 3;
        }
        GameObject* marker = world.createObject("XRayZone", struck);
        marker->setLocalPosition(center);
        auto* m = marker->addComponent<ShapeRenderer>();
        // Heart and head as the round things they are, inside the box the rounds meet; the
        // rest as that box, a little inside the shell.
        const bool round = zone == rules::HitZone::Heart || zone == rules::HitZone::Head;
        m->shape = round ? ShapeKind::Sphere : ShapeKind::Box;
        m->size = size * (round ? 0.75f : 0.9f);
        m->color = kStruck;
        made_.emplace_back(marker);
        zone_ = marker;
    }
    // The round's last metres up to the hit, a thin gold bar, and the hit a gold bead.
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
    for (Kept& k : kept_)
        if (ShapeRenderer* sr = k.shape.get()) sr->color = k.color;
    kept_.clear();
    for (auto& m : made_)
        if (GameObject* o = m.get()) world.destroy(o);
    made_.clear();
    zone_ = nullptr;
    showing_ = false;
}
