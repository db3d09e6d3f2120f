// CharacterMover::move: collide-and-slide of an upright capsule, with step climbing.
#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws {

using namespace physics_detail;

namespace {

/// The nearest solid thing the capsule would run into, ignoring itself, triggers, layers its
/// own layer passes through, and surfaces it is already leaving.
struct Sweep final : btCollisionWorld::ConvexResultCallback {
    Sweep(const World& w, const Proxy& me, btVector3 along) : world(w), self(me), dir(along) {}

    bool needsCollision(btBroadphaseProxy* bp) const override {
        auto* co = static_cast<const btCollisionObject*>(bp->m_clientObject);
        if (co == self.own.get()) return false;
        int layer = 0;
        if (co->getUserIndex() == kOwnsProxy) {
            auto* p = static_cast<const Proxy*>(co->getUserPointer());
            if (p->isTrigger() || (self.body && p->body == self.body)) return false;
            layer = p->object->layer;
        } else if (co->getUserIndex() == kOwnsBody) {
            auto* b = static_cast<const BodyState*>(co->getUserPointer());
            if (b == self.body) return false;
            layer = b->object->layer;
        } else {
            return false;
        }
        int own = self.object->layer;
        if (own < 0 || own > 31 || layer < 0 || layer > 31) return false;
        return (world.collidesWith[own] & layerBit(layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching something it moves away from (or along) must not stop it: that is how it
        // gets out of a wall it was pushed into.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return m_closestHitFraction;
    }

    const World& world;
    const Proxy& self;
    btVector3 dir;
    btVector3 normal{0, 1, 0};
};

} // namespace

int CharacterMover::move(Vec3 motion) {
    GameObject* o = gameObject();
    if (!o) return flags_ = kCollidedNone;
    if (!motion.isFinite()) {
        if (!physics_ || physics_->w_->badForce.allow())
            reject("move (" + fmt::plain(double(motion.x)) + ", " + fmt::plain(double(motion.y)) + ", " +
                   fmt::plain(double(motion.z)) + ") is not finite; it stays where it is");
        velocity_ = Vec3();
        return flags_ = kCollidedNone;
    }
    const double dt = o->world() ? o->world()->time().deltaTime : 0.0;
    Proxy* self = proxy_;
    if (!physics_ || !self || !self->valid || !self->own || !self->own->getBroadphaseHandle()) {
        // Not in physics (switched off, or no valid shape): it just moves.
        o->setPosition(o->position() + motion);
        velocity_ = dt > 0 ? motion / float(dt) : Vec3();
        return flags_ = kCollidedNone;
    }
    World& w = *physics_->w_;
    w.sync();
    auto* shape = static_cast<btConvexShape*>(self->shape.shape.get());
    const btVector3 start = self->own->getWorldTransform().getOrigin();
    const float skin = std::max(skinWidth_, 0.001f);
    const float walkable = std::cos(slopeLimit_ * kDeg2Rad);
    int flags = kCollidedNone;
    btVector3 pos = start;

    // Moves the capsule towards `pos + delta` until it meets something; returns the fraction
    // of the way it got and the normal of what it met.
    auto sweepBy = [&](const btVector3& delta, btVector3& normal) -> float {
        btScalar len = delta.length();
        if (len < 1e-7f) return 1.0f;
        Sweep cb(w, *self, delta / len);
        btTransform from(btQuaternion::getIdentity(), pos), to(btQuaternion::getIdentity(), pos + delta);
        w.dynamics.convexSweepTest(shape, from, to, cb);
        if (!cb.hasHit()) {
            pos += delta;
            return 1.0f;
        }
        float travel = std::max(0.0f, float(len * cb.m_closestHitFraction) - skin);
        pos += delta * (travel / len);
        normal = cb.normal;
        return float(cb.m_closestHitFraction);
    };
    auto classify = [&](const btVector3& n) {
        if (n.y() >= walkable) flags |= kCollidedBelow;
        else if (n.y() < -0.5f) flags |= kCollidedAbove;
        else flags |= kCollidedSides;
    };

    btVector3 horizontal(motion.x, 0, motion.z);
    btVector3 normal;
    // 1. Up by the step height, so a low step does not stop the walk.
    float lifted = 0;
    if (stepOffset_ > 0 && horizontal.length2() > 1e-12f) {
        btScalar before = pos.y();
        sweepBy(btVector3(0, stepOffset_, 0), normal);
        lifted = float(pos.y() - before);
    }
    // 2. Along the ground, sliding along what it meets.
    btVector3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
        btVector3 before = pos;
        if (sweepBy(remaining, normal) >= 1.0f) break;
        classify(normal);
        btVector3 done = pos - before;
        remaining -= done;
        // Walls and slopes too steep to walk push it sideways only.
        btVector3 n = normal;
        if (n.y() < walkable) {
            n.setY(0);
            if (n.length2() < 1e-12f) break;
            n.normalize();
        }
        remaining -= n * remaining.dot(n);
        if (motion.y <= 0) remaining.setY(std::max(btScalar(0), remaining.y()));
    }
    // 3. Up when it jumps, down by what it fell and what it climbed.
    if (motion.y > 0) {
        if (sweepBy(btVector3(0, motion.y, 0), normal) < 1.0f) classify(normal);
    }
    float down = lifted + std::max(0.0f, -motion.y);
    if (down > 0) {
        if (sweepBy(btVector3(0, -down, 0), normal) < 1.0f) classify(normal);
    }

    Vec3 moved = fromBt(pos - start);
    o->setPosition(o->position() + moved);
    velocity_ = dt > 0 ? moved / float(dt) : Vec3();
    flags_ = flags;
    return flags;
}

} // namespace ws
