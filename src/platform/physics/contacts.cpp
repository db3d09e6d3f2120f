// Contacts: the pairs touching after a step, compared with the step before, delivered as
// Enter / Stay / Exit callbacks.
#include <algorithm>

#include "platform/physics/internal.h"

namespace ws::physics_detail {

namespace {

// Bullet keeps points a little apart before they touch; beyond this they do not count.
constexpr btScalar kTouching = 0.001f;

bool keyLess(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

using Phase = Pair::Phase;

void toBehaviours(Engine& e, GameObject* o, Phase ph, bool trigger, Collider& other, const Collision& col) {
    if (!o) return;
    // By index: a callback may add components.
    for (size_t i = 0; i < o->components().size(); ++i) {
        auto* b = o->components()[i]->as<Behaviour>();
        if (!b || b->physicsRole() != Component::PhysicsRole::None || !b->isActiveAndEnabled()) continue;
        if (trigger) {
            switch (ph) {
            case Pair::Enter: e.guarded("onTriggerEnter", b, [b, &other] { b->onTriggerEnter(other); }); break;
            case Pair::Stay: e.guarded("onTriggerStay", b, [b, &other] { b->onTriggerStay(other); }); break;
            case Pair::Exit: e.guarded("onTriggerExit", b, [b, &other] { b->onTriggerExit(other); }); break;
            }
        } else {
            switch (ph) {
            case Pair::Enter: e.guarded("onCollisionEnter", b, [b, &col] { b->onCollisionEnter(col); }); break;
            case Pair::Stay: e.guarded("onCollisionStay", b, [b, &col] { b->onCollisionStay(col); }); break;
            case Pair::Exit: e.guarded("onCollisionExit", b, [b, &col] { b->onCollisionExit(col); }); break;
            }
        }
    }
}

/// Callbacks of one side: `self` sees `other`; normals in `pair` point towards `self` when
/// `flip` is false.
void deliverSide(Engine& e, const Pair& pair, Phase ph, Collider& self, Collider& other, bool flip) {
    Collision col;
    if (!pair.trigger) {
        col.collider = &other;
        col.gameObject = other.gameObject();
        col.rigidbody = other.attachedRigidbody();
        col.thisCollider = &self;
        col.relativeVelocity = flip ? pair.vb - pair.va : pair.va - pair.vb;
        if (ph != Pair::Exit) {
            col.contactCount = pair.count;
            for (int i = 0; i < pair.count; ++i) {
                col.contacts[i] = pair.points[i];
                if (flip) col.contacts[i].normal = -col.contacts[i].normal;
            }
        }
    }
    GameObject* o = self.gameObject();
    toBehaviours(e, o, ph, pair.trigger, other, col);
    // A part of a rigid body also tells the body's object.
    RigidBody* r = self.attachedRigidbody();
    if (r && r->gameObject() != o) {
        // The first callback may have switched things off: check again.
        if (!pair.ca.get() || !pair.cb.get()) return;
        toBehaviours(e, r->gameObject(), ph, pair.trigger, other, col);
    }
}

} // namespace

void World::gatherContacts() {
    pairs.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        size_t last = size_t(-1);
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouching) continue;
            Proxy* pa = proxyOf(o0, pt.m_index0);
            Proxy* pb = proxyOf(o1, pt.m_index1);
            if (!pa || !pb || pa == pb) continue;
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            Vec3 normal = fromBt(pt.m_normalWorldOnB);
            Vec3 point = fromBt(pt.getPositionWorldOnB());
            if (pa->id > pb->id) {
                std::swap(pa, pb);
                normal = -normal;
                point = fromBt(pt.getPositionWorldOnA());
            }
            bool trigger = pa->isTrigger() || pb->isTrigger();
            if (!trigger) {
                // Solid contacts are news only when a dynamic body takes part, never for a mover.
                if (pa->isMover() || pb->isMover()) continue;
                bool dynamicA = pa->body && !pa->body->body->isKinematic();
                bool dynamicB = pb->body && !pb->body->body->isKinematic();
                if (!dynamicA && !dynamicB) continue;
            }
            Pair* pair = nullptr;
            if (last < pairs.size() && pairs[last].a == pa->id && pairs[last].b == pb->id) pair = &pairs[last];
            else
                for (size_t j = 0; j < pairs.size(); ++j)
                    if (pairs[j].a == pa->id && pairs[j].b == pb->id) { pair = &pairs[j]; last = j; break; }
            if (!pair) {
                last = pairs.size();
                pairs.emplace_back();
                pair = &pairs.back();
                pair->a = pa->id;
                pair->b = pb->id;
                pair->trigger = trigger;
                pair->ca = Ref<Collider>(pa->collider);
                pair->cb = Ref<Collider>(pb->collider);
                if (pa->body) pair->va = fromBt(pa->body->stepVelocity);
                if (pb->body) pair->vb = fromBt(pb->body->stepVelocity);
            }
            if (pair->count < 4) pair->points[pair->count++] = ContactPoint{point, normal, float(pt.getDistance())};
        }
    }
    std::sort(pairs.begin(), pairs.end(), keyLess);
}

void World::deliverContacts() {
    // Merge this step's sorted pairs with the last step's: new ones enter, old ones exit.
    events.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < previous.size()) {
        if (j >= previous.size() || (i < pairs.size() && keyLess(pairs[i], previous[j]))) {
            events.push_back(pairs[i++]);
            events.back().phase = Pair::Enter;
        } else if (i >= pairs.size() || keyLess(previous[j], pairs[i])) {
            events.push_back(previous[j++]);
            events.back().phase = Pair::Exit;
            events.back().count = 0;
        } else {
            events.push_back(pairs[i++]);
            events.back().phase = Pair::Stay;
            ++j;
        }
    }
    previous.swap(pairs);
    pairs.clear();
    for (Pair& ev : events) {
        const Phase ph = ev.phase;
        Collider* a = ev.ca.get();
        Collider* b = ev.cb.get();
        if (!a || !b) continue; // one of them is gone: nothing to tell about it
        deliverSide(engine, ev, ph, *a, *b, false);
        a = ev.ca.get();
        b = ev.cb.get();
        if (!a || !b) continue;
        deliverSide(engine, ev, ph, *b, *a, true);
    }
    events.clear();
}

} // namespace ws::physics_detail
