// The Bullet world of a Physics module: which collider sits where, placement sync, steps.
#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws::physics_detail {

namespace {

// Beyond this a float placement has lost centimetres and Bullet's broadphase its footing.
constexpr float kFarAway = 1e7f;

bool sane(const btVector3& p, const btQuaternion& q) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > kFarAway) return false;
    return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}
bool sane(const Frame& f) { return sane(f.pos, f.rot); }
bool sane(const btTransform& t) { return sane(t.getOrigin(), t.getRotation()); }

/// The world placement `o` caches (kept current by the object itself, no walk up its parents).
Frame worldFrame(const GameObject* o) { return {toBt(o->rotation()), toBt(o->position())}; }

std::string text(Vec3 v) {
    return "(" + fmt::plain(double(v.x)) + ", " + fmt::plain(double(v.y)) + ", " + fmt::plain(double(v.z)) + ")";
}

/// The frame of `o` relative to its ancestor `a`, in a's unscaled frame, composed from the
/// local placements (a body's part, which moves with its body: exact far from the origin).
Frame relativeTo(const GameObject* o, const GameObject* a) {
    if (o == a) return {};
    const GameObject* parent = o->parent();
    Frame local{toBt(o->localRotation()), toBt(o->localPosition())};
    if (!parent) return local;
    local.pos = toBt(scale(parent->lossyScale(), o->localPosition()));
    return relativeTo(parent, a) * local;
}

/// Equal up to rounding: a part whose object only moved with its body has not moved in it.
bool sameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > 1e-12f) return false;
    return true;
}

bool isAncestor(const GameObject* a, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}

bool canBeCompoundChild(const Proxy* p, const BodyState* b) {
    if (p->isTrigger() || p->isMover()) return false;
    switch (p->collider->kind()) {
    case Collider::Kind::Terrain: return false;
    case Collider::Kind::Mesh: {
        // A kinematic body keeps a concave mesh exact as a volume of its own; a dynamic one
        // can only move a convex hull.
        const auto& m = static_cast<const MeshCollider&>(*p->collider);
        bool convex = m.convex() || m.mesh() == "cube" || m.mesh() == "cylinder";
        return convex || !b->body->isKinematic();
    }
    default: return true;
    }
}

} // namespace

// ---- the filter of the step's pairs --------------------------------------------------------

namespace {
struct PairInfo {
    int layer = 0;
    const BodyState* body = nullptr;
    bool movable = false;
    /// Something that can make a pair matter: a dynamic body, a trigger or the mover. Two
    /// kinematic or static colliders without one only touch, and no one is told.
    bool reportable = false;
};
bool dynamicBody(const BodyState* b) { return b && b->body && !b->body->isKinematic(); }
PairInfo infoOf(const btCollisionObject* co) {
    PairInfo i;
    if (co->getUserIndex() == kOwnsProxy) {
        auto* p = static_cast<const Proxy*>(co->getUserPointer());
        i.layer = p->object->layer;
        i.body = p->body;
        i.movable = p->body || p->isMover();
        i.reportable = p->isTrigger() || p->isMover() || dynamicBody(p->body);
    } else if (co->getUserIndex() == kOwnsBody) {
        auto* b = static_cast<const BodyState*>(co->getUserPointer());
        i.layer = b->object->layer;
        i.body = b;
        i.movable = true;
        i.reportable = dynamicBody(b);
        for (const Proxy* c : b->children) i.reportable = i.reportable || c->isTrigger();
    }
    return i;
}
} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    PairInfo ia = infoOf(a), ib = infoOf(b);
    if (ia.body && ia.body == ib.body) return false; // parts of one body
    if (!ia.movable && !ib.movable) return false;    // nothing static meets anything static
    if (!ia.reportable && !ib.reportable) return false; // kinematic animals on the ground and each other
    if (ia.layer < 0 || ia.layer > 31 || ib.layer < 0 || ib.layer > 31) return false;
    return (world.collidesWith[ia.layer] & layerBit(ib.layer)) != 0;
}

static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Bullet keeps a pair's contact points until its broadphase pair is cleaned up, which
    // can take many steps; a body that jumped through another (a teleport, a fast kinematic
    // move) would keep "touching" it with a stale, deep point. Boxes apart: nothing touches.
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Proxy* proxyOf(const btCollisionObject* co, int part) {
    if (!co) return nullptr;
    if (co->getUserIndex() == kOwnsProxy) return static_cast<Proxy*>(co->getUserPointer());
    if (co->getUserIndex() == kOwnsBody) {
        auto* b = static_cast<BodyState*>(co->getUserPointer());
        if (part >= 0 && size_t(part) < b->children.size()) return b->children[size_t(part)];
        return b->children.empty() ? nullptr : b->children[0];
    }
    return nullptr;
}

// ---- the world -------------------------------------------------------------------------------

World::World(Physics& owner) : physics(owner), engine(owner.engine()) {
    for (auto& m : collidesWith) m = kAllLayers;
    dynamics.setGravity(toBt(gravity));
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&nearCallback);
    // Static colliders sleep; only what moves gets its box recomputed each step.
    dynamics.setForceUpdateAllAabbs(false);
    // Pairs are only needed at the step: colliders moved every frame (hit zones) are paired
    // once per step, not at each move.
    broadphase.m_deferedcollide = true;
    // A moving collider's box reaches half its size ahead in the direction it moves, so one
    // that walks keeps its box for several frames instead of taking a new one every other.
    broadphase.setVelocityPrediction(0.5f);
}

World::~World() {
    // Components that outlive the module (never in a running world) forget it.
    for (auto& b : bodies) {
        if (b->inWorld) dynamics.removeRigidBody(b->rb.get());
        b->body->state_ = nullptr;
        b->body->physics_ = nullptr;
    }
    for (auto& p : proxies) {
        if (p->own && p->own->getBroadphaseHandle()) dynamics.removeCollisionObject(p->own.get());
        p->collider->proxy_ = nullptr;
        p->collider->physics_ = nullptr;
    }
}

BodyState* World::bodyAbove(const GameObject* o) const {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* r = c->as<RigidBody>(); r && r->state_) return r->state_;
    return nullptr;
}

void World::addCollider(Collider* c) {
    if (c->proxy_) return;
    auto up = std::make_unique<Proxy>();
    Proxy* p = up.get();
    p->id = nextId++;
    p->collider = c;
    p->object = c->gameObject();
    p->slot = proxies.size();
    p->shapeDirty = true;
    proxies.push_back(std::move(up));
    p->object->watchPlacement(true);
    if (c->kind() == Collider::Kind::Terrain) terrains.push_back(p);
    c->proxy_ = p;
    c->physics_ = &physics;
    place(p);
}

void World::removeCollider(Collider* c) {
    Proxy* p = c->proxy_;
    if (!p) return;
    detach(p);
    c->proxy_ = nullptr;
    c->physics_ = nullptr;
    std::erase(rebuild, p);
    std::erase(stale, p);
    std::erase(terrains, p);
    p->object->watchPlacement(false);
    size_t slot = p->slot;
    proxies[slot] = std::move(proxies.back());
    proxies[slot]->slot = slot;
    proxies.pop_back(); // p is gone
}

void World::detach(Proxy* p) {
    if (p->own && p->own->getBroadphaseHandle()) dynamics.removeCollisionObject(p->own.get());
    if (BodyState* b = p->body) {
        if (p->inCompound()) {
            int i = p->childIndex;
            b->compound->removeChildShapeByIndex(i); // Bullet moves the last child into slot i
            b->children[size_t(i)] = b->children.back();
            b->children[size_t(i)]->childIndex = i;
            b->children.pop_back();
            refreshBodyShape(b);
        } else {
            auto it = std::find(b->attached.begin(), b->attached.end(), p);
            if (it != b->attached.end()) b->attached.erase(it);
        }
    }
    p->body = nullptr;
    p->childIndex = -1;
}

void World::markShapeDirty(Proxy* p) {
    if (p->shapeDirty) return;
    p->shapeDirty = true;
    rebuild.push_back(p);
}

void World::markPlacementStale(Proxy* p) {
    if (p->seenVersion == 0) return; // already queued
    p->seenVersion = 0;
    stale.push_back(p);
}

void World::rebuildShape(Proxy* p, bool convexOnly) {
    Vec3 s = p->object->lossyScale();
    p->valid = buildShape(*p->collider, s, convexOnly, p->shape);
    p->builtScale = s;
    p->builtConvexOnly = convexOnly;
    p->shapeDirty = false;
}

void World::place(Proxy* p) {
    detach(p);
    p->outOfRange = false;
    BodyState* b = bodyAbove(p->object);
    bool child = b && canBeCompoundChild(p, b);
    bool convexOnly = child && !b->body->isKinematic() && p->collider->kind() == Collider::Kind::Mesh;
    if (p->shapeDirty || convexOnly != p->builtConvexOnly || !(p->object->lossyScale() == p->builtScale))
        rebuildShape(p, convexOnly);
    p->seenVersion = p->object->placementVersion();
    p->seenLayer = p->object->layer;
    p->seenParent = p->object->parent();
    if (!p->valid) return;
    if (child) {
        p->body = b;
        p->childIndex = int(b->children.size());
        b->children.push_back(p);
        p->inBody = shapeInBody(p);
        b->compound->addChildShape(p->inBody.transform(), p->shape.shape.get());
        refreshBodyShape(b);
        return;
    }
    if (!p->own) p->own = std::make_unique<btCollisionObject>();
    btCollisionObject* co = p->own.get();
    co->setCollisionShape(p->shape.shape.get());
    co->setUserPointer(p);
    co->setUserIndex(kOwnsProxy);
    int flags = co->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bool moving = b || p->isMover();
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    co->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const Frame f = shapeWorld(p);
    p->outOfRange = !sane(f);
    if (p->outOfRange) {
        if (badPlacement.allow())
            logError(logName(*p->collider) + ": placed at " + text(p->object->position()) +
                     ", out of the physics world's range; it takes no part until it comes back");
        return;
    }
    const btTransform t = f.transform();
    co->setWorldTransform(t);
    co->setInterpolationWorldTransform(t);
    dynamics.addCollisionObject(co, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b) {
        p->body = b;
        b->attached.push_back(p);
    }
}

void World::replaceSubtree(GameObject* root) {
    for (const auto& c : root->components())
        if (auto* col = c->as<Collider>(); col && col->proxy_) place(col->proxy_);
    for (const auto& ch : root->children()) replaceSubtree(ch.get());
}

void World::addBody(RigidBody* r) {
    if (r->state_) return;
    auto up = std::make_unique<BodyState>();
    BodyState* b = up.get();
    b->body = r;
    b->object = r->gameObject();
    b->slot = bodies.size();
    b->compound = std::make_unique<btCompoundShape>(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(r->mass(), nullptr, &emptyShape);
    b->rb = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = b->rb.get();
    rb->setUserPointer(b);
    rb->setUserIndex(kOwnsBody);
    setBodyFrame(b, worldFrame(b->object), true);
    rb->setDamping(0, 0); // drag is applied the game's way before each step
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bodies.push_back(std::move(up));
    b->object->watchPlacement(true);
    r->state_ = b;
    r->physics_ = &physics;
    applySettings(b);
    if (!r->isKinematic()) {
        rb->setLinearVelocity(toBt(r->velocity_));
        rb->setAngularVelocity(toBt(r->angularVelocity_ * kDeg2Rad));
    }
    dynamics.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    b->seenVersion = b->object->placementVersion();
    b->seenLayer = b->object->layer;
    replaceSubtree(b->object);
}

void World::removeBody(RigidBody* r) {
    BodyState* b = r->state_;
    if (!b) return;
    std::vector<Proxy*> members = b->children;
    members.insert(members.end(), b->attached.begin(), b->attached.end());
    for (Proxy* p : members) detach(p);
    if (b->inWorld) {
        r->velocity_ = fromBt(b->rb->getLinearVelocity());
        r->angularVelocity_ = fromBt(b->rb->getAngularVelocity()) * kRad2Deg;
        dynamics.removeRigidBody(b->rb.get());
    }
    r->state_ = nullptr;
    r->physics_ = nullptr;
    std::erase(reshaped, b);
    b->object->watchPlacement(false);
    size_t slot = b->slot;
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back(); // b is gone
    for (Proxy* p : members) place(p);
}

void World::refreshBodyShape(BodyState* b) {
    btRigidBody* rb = b->rb.get();
    bool empty = b->children.empty();
    if (!empty) b->compound->recalculateLocalAabb();
    // One collider at the body's origin collides as itself: cheaper pair tests and exact
    // inertia. The compound stays the list of parts either way.
    btCollisionShape* want = b->compound.get();
    if (empty) want = &emptyShape;
    else if (b->children.size() == 1) {
        const btTransform& t = b->compound->getChildTransform(0);
        if (t.getOrigin().length2() < 1e-12f && t.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f)
            want = b->children[0]->shape.shape.get();
    }
    if (rb->getCollisionShape() != want) {
        rb->setCollisionShape(want);
        // Cached pair algorithms were made for the old shape.
        if (rb->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), &dispatcher);
    }
    b->shapeEmpty = empty;
    applySettings(b);
    if (b->inWorld) dynamics.updateSingleAabb(rb);
}

void World::applySettings(BodyState* b) {
    RigidBody* r = b->body;
    btRigidBody* rb = b->rb.get();
    const bool wasStatic = rb->isStaticObject(); // Bullet marks a massless (kinematic) body static
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    if (r->isKinematic()) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b->shapeEmpty) rb->getCollisionShape()->calculateLocalInertia(r->mass(), inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * r->mass()); // a 0.5 m ball
        rb->setMassProps(r->mass(), inertia);
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    rb->updateInertiaTensor();
    rb->setGravity(r->useGravity() && !r->isKinematic() ? toBt(gravity) : btVector3(0, 0, 0));
    int c = r->constraints();
    rb->setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    if (r->freezeRotation()) c |= kFreezeRotation;
    rb->setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
    if (b->inWorld && wasStatic != rb->isStaticObject()) {
        // The world keeps moving and resting bodies in separate lists: join the right one.
        dynamics.removeRigidBody(rb);
        dynamics.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// ---- placement -----------------------------------------------------------------------------

Frame World::shapeWorld(const Proxy* p) const {
    const GameObject* o = p->object;
    Frame f = worldFrame(o);
    const Vec3 local = scale(p->collider->center(), o->lossyScale()) + fromBt(p->shape.offset);
    if (!(local == Vec3{})) f.pos += quatRotate(f.rot, toBt(local));
    if (p->isMover()) f.rot = btQuaternion::getIdentity(); // a mover stands upright whatever its object does
    return f;
}

Frame World::shapeInBody(const Proxy* p) const {
    Frame f = relativeTo(p->object, p->body->object);
    Vec3 local = scale(p->collider->center(), p->object->lossyScale()) + fromBt(p->shape.offset);
    f.pos += quatRotate(f.rot, toBt(local));
    return f;
}

btTransform World::childWorld(const Proxy* p) const {
    const BodyState* b = p->body;
    return (Frame{b->rotation, b->rb->getWorldTransform().getOrigin()} * p->inBody).transform();
}

void World::setBodyFrame(BodyState* b, const Frame& f, bool teleport) {
    btRigidBody* rb = b->rb.get();
    b->rotation = f.rot;
    const btTransform t = f.transform();
    rb->setWorldTransform(t);
    if (teleport) rb->setInterpolationWorldTransform(t);
}

void World::syncBody(BodyState* b) {
    const Frame f = worldFrame(b->object);
    b->seenVersion = b->object->placementVersion();
    if (!sane(f)) {
        if (badPlacement.allow())
            logError("PHYSICS: RigidBody on '" + b->object->path() + "': placed at " + text(b->object->position()) +
                     ", out of the physics world's range; it stays where it was");
        return;
    }
    btRigidBody* rb = b->rb.get();
    // A dynamic body moved by a behaviour is teleported; a kinematic one keeps its last
    // stepped placement so the next step gives it the velocity of the move.
    setBodyFrame(b, f, !b->body->isKinematic());
    if (!b->body->isKinematic()) rb->activate(true);
    if (b->inWorld) dynamics.updateSingleAabb(rb);
}

void World::syncProxy(Proxy* p) {
    p->seenVersion = p->object->placementVersion();
    if (p->object->parent() != p->seenParent || (p->body && !isAncestor(p->body->object, p->object))) {
        place(p); // moved to another place in the hierarchy: maybe to another body
        return;
    }
    if (!(p->object->lossyScale() == p->builtScale) || p->outOfRange) {
        place(p);
        return;
    }
    if (!p->valid) return;
    if (p->inCompound()) {
        BodyState* b = p->body;
        p->inBody = shapeInBody(p);
        btTransform t = p->inBody.transform();
        const btTransform& old = b->compound->getChildTransform(p->childIndex);
        if (!sameTransform(t, old)) {
            b->compound->updateChildTransform(p->childIndex, t, false);
            if (!b->compoundDirty) reshaped.push_back(b);
            b->compoundDirty = true;
        }
        return;
    }
    const Frame f = shapeWorld(p);
    if (!sane(f)) {
        place(p); // leaves it out, and says so
        return;
    }
    p->own->setWorldTransform(f.transform());
    dynamics.updateSingleAabb(p->own.get());
}

void World::sync() {
    engine.takeMovedObjects(moved);
    // Bodies first: their parts are placed in their frame.
    for (GameObject* o : moved)
        for (const auto& c : o->components())
            if (c->physicsRole() == Component::PhysicsRole::Body)
                if (auto* r = static_cast<RigidBody*>(c.get()); r->state_ && o->placementVersion() != r->state_->seenVersion)
                    syncBody(r->state_);
    while (!rebuild.empty()) {
        Proxy* p = rebuild.back();
        rebuild.pop_back();
        if (p->shapeDirty) place(p);
    }
    for (GameObject* o : moved) {
        for (const auto& c : o->components())
            if (c->physicsRole() == Component::PhysicsRole::Collider)
                if (auto* col = static_cast<Collider*>(c.get()); col->proxy_ && o->placementVersion() != col->proxy_->seenVersion)
                    syncProxy(col->proxy_);
        o->placementVersion(); // leaves it clean, so that its next move queues it again
    }
    moved.clear();
    for (Proxy* p : stale)
        if (p->seenVersion == 0) syncProxy(p);
    stale.clear();
    for (BodyState* b : reshaped) {
        b->compoundDirty = false;
        refreshBodyShape(b); // a part moved: maybe it is no longer the one shape at the origin
    }
    reshaped.clear();
}

void World::refreshFilter(btCollisionObject* co) {
    if (co->getBroadphaseHandle()) dynamics.refreshBroadphaseProxy(co);
}

void World::refilterAll() {
    for (auto& p : proxies)
        if (p->own && p->own->getBroadphaseHandle()) refreshFilter(p->own.get());
    for (auto& b : bodies)
        if (b->inWorld) refreshFilter(b->rb.get());
}

// ---- the step ------------------------------------------------------------------------------

void World::step(double dt) {
    sync();
    // A layer change alone moves nothing: pairs are decided again for what changed layer.
    LayerMask used = 0; // layers with a collider in the broadphase
    for (auto& p : proxies) {
        if (p->object->layer != p->seenLayer) {
            p->seenLayer = p->object->layer;
            if (p->own && p->own->getBroadphaseHandle()) refreshFilter(p->own.get());
        }
        if (p->valid) used |= layerBit(p->object->layer);
    }
    for (auto& b : bodies) {
        if (b->object->layer != b->seenLayer) {
            b->seenLayer = b->object->layer;
            if (b->inWorld) refreshFilter(b->rb.get());
        }
        if (b->inWorld) used |= layerBit(b->object->layer);
    }
    bool possible = false;
    for (int l = 0; l < 32 && !possible; ++l)
        possible = (used & layerBit(l)) && (collidesWith[l] & used);
    dynamics.pairsPossible = possible;

    const btScalar h = btScalar(dt);
    for (auto& up : bodies) {
        BodyState* b = up.get();
        btRigidBody* rb = b->rb.get();
        if (b->pendingMove || b->pendingTurn) {
            Frame f{b->rotation, rb->getWorldTransform().getOrigin()};
            if (b->pendingMove) f.pos = toBt(b->movePosition);
            if (b->pendingTurn) f.rot = toBt(b->moveRotation);
            setBodyFrame(b, f, !b->body->isKinematic());
            rb->activate(true);
        }
        if (b->body->isKinematic() || !rb->isActive()) continue;
        // The game's drag: v · max(0, 1 − dt · drag) each step, so 10000 stops a body at once.
        if (b->body->drag() > 0) rb->setLinearVelocity(rb->getLinearVelocity() * std::max(btScalar(0), 1 - h * b->body->drag()));
        if (b->body->angularDrag() > 0)
            rb->setAngularVelocity(rb->getAngularVelocity() * std::max(btScalar(0), 1 - h * b->body->angularDrag()));
    }
    for (auto& b : bodies) b->stepVelocity = b->rb->getLinearVelocity(); // contacts report the speed of impact
    dynamics.stepSimulation(h, 0, h);
    ++steps;
    writeBack();
    gatherContacts();
}

void World::writeBack() {
    for (auto& up : bodies) {
        BodyState* b = up.get();
        btRigidBody* rb = b->rb.get();
        const bool placed = b->pendingMove || b->pendingTurn;
        b->pendingMove = b->pendingTurn = false;
        const bool kinematic = b->body->isKinematic();
        if (kinematic && !placed) continue;
        const btTransform& t = rb->getWorldTransform();
        // Bullet quietly parks a body whose box overflows; it must not stay stuck or lost.
        if (!kinematic && (rb->getActivationState() == DISABLE_SIMULATION || !sane(t))) {
            if (badPlacement.allow())
                logError("PHYSICS: RigidBody on '" + b->object->path() +
                         "' left the physics world's range; it was stopped and put back on its object");
            setBodyFrame(b, worldFrame(b->object), true);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->forceActivationState(ACTIVE_TAG);
            if (b->inWorld) dynamics.updateSingleAabb(rb);
            continue;
        }
        if (!kinematic && !rb->isActive()) continue;
        if (!kinematic) b->rotation = t.getRotation(); // the step turned it
        b->object->setPosition(fromBt(t.getOrigin()));
        b->object->setRotation(fromBt(t.getRotation()));
        b->seenVersion = b->object->placementVersion();
    }
}

} // namespace ws::physics_detail

// ---- the module ----------------------------------------------------------------------------

namespace ws {

using namespace physics_detail;

Physics::Physics(Engine& world) : engine_(world), w_(std::make_unique<World>(*this)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const { return w_->gravity; }

void Physics::setGravity(Vec3 g) {
    if (!g.isFinite()) {
        logError("PHYSICS: gravity " + text(g) + " is not finite; kept " + text(w_->gravity));
        return;
    }
    w_->gravity = g;
    w_->dynamics.setGravity(toBt(g));
    for (auto& b : w_->bodies) w_->applySettings(b.get());
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        logError("PHYSICS: ignoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                 "): layers are 0 to 31");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore) w_->collidesWith[x] &= ~layerBit(y);
        else w_->collidesWith[x] |= layerBit(y);
    };
    set(a, b);
    set(b, a);
    w_->refilterAll();
}

bool Physics::layerCollisionIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (w_->collidesWith[a] & layerBit(b)) == 0;
}

void Physics::syncPlacements() { w_->sync(); }

Physics::Stats Physics::stats() {
    w_->sync();
    Stats s;
    for (auto& p : w_->proxies) s.colliders += p->valid ? 1 : 0;
    s.bodies = int(w_->bodies.size());
    s.touching = int(w_->previous.size());
    s.overlapping = w_->dynamics.getPairCache()->getNumOverlappingPairs();
    s.steps = w_->steps;
    return s;
}

void Physics::physicsStep(double dt) {
    if (!(dt > 0)) return;
    w_->step(dt);
}

void Physics::contacts() { w_->deliverContacts(); }

} // namespace ws
