// RigidBody: settings, velocities, forces and kinematic moves.
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws {

using namespace physics_detail;

namespace {
std::string text(Vec3 v) {
    return "(" + fmt::plain(double(v.x)) + ", " + fmt::plain(double(v.y)) + ", " + fmt::plain(double(v.z)) + ")";
}
// The object may be null, for instance on a component that is not attached; "?" then stands in for
// the path so that a rejected value can still be logged.
std::string where(const RigidBody& r) {
    return std::string("PHYSICS: RigidBody on '") + (r.gameObject() ? r.gameObject()->path() : "?") + "'";
}
} // namespace

// physics_ and state_ are left out of the list on purpose: a copy must not share the source's
// Bullet body and gets its own through onEnable(). The velocities copied are the stored fields,
// not what velocity() reads from a live body.
RigidBody::RigidBody(const RigidBody& o)
    : Behaviour(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_), freezeRotation_(o.freezeRotation_), constraints_(o.constraints_),
      velocity_(o.velocity_), angularVelocity_(o.angularVelocity_) {}

// onEnable() hands the world a raw pointer to this component, so it has to be taken back before
// the memory goes.
RigidBody::~RigidBody() {
    if (physics_) physics_->w_->removeBody(this);
}

// Without an object, or with one that is in no engine, this does nothing. The setters then only
// store their values.
void RigidBody::onEnable() {
    GameObject* o = gameObject();
    if (Engine* e = o ? o->world() : nullptr) e->module<Physics>().w_->addBody(this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->w_->removeBody(this);
}

// Only logs and returns false. The caller must return before it assigns, which is what makes "kept
// the old value" true.
bool RigidBody::reject(const char* field, float v) const {
    logError(where(*this) + ": " + field + " " + fmt::plain(double(v)) + " is not allowed; kept the old value");
    return false;
}

// Pushes the fields to the live body. A set state_ implies a set physics_, which is used here
// unchecked; without state_ the values wait in the fields.
void RigidBody::settingsChanged() {
    if (state_) physics_->w_->applySettings(state_);
}

void RigidBody::setMass(float kg) {
    // Zero is refused too, because Bullet takes a mass of 0 to mean a static body.
    if (!(std::isfinite(kg) && kg > 0)) {
        reject("mass", kg);
        return;
    }
    mass_ = kg;
    settingsChanged();
}

void RigidBody::setDrag(float d) {
    if (!(std::isfinite(d) && d >= 0)) {
        reject("drag", d);
        return;
    }
    drag_ = d;
}

void RigidBody::setAngularDrag(float d) {
    if (!(std::isfinite(d) && d >= 0)) {
        reject("angularDrag", d);
        return;
    }
    angularDrag_ = d;
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    settingsChanged();
}

void RigidBody::setKinematic(bool on) {
    // Setting the same mode again must stop here, or it would clear the velocities of a moving
    // body and replace its colliders.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (!state_) return;
    btRigidBody* rb = state_->rb.get();
    // Start the new mode from where the body is, with no velocity jump from its history.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    settingsChanged();
    if (!on) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Meshes are exact on a kinematic body and hulls on a dynamic one.
    physics_->w_->replaceSubtree(gameObject());
}

void RigidBody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    settingsChanged();
}

void RigidBody::setConstraints(int bits) {
    // Bits outside kFreezeAll are dropped silently, not rejected.
    constraints_ = bits & kFreezeAll;
    settingsChanged();
}

// A live body answers from Bullet, so forces and locked axes show up here while velocity_ still
// holds the last value set.
Vec3 RigidBody::velocity() const {
    if (!state_) return velocity_;
    return fromBt(state_->rb->getLinearVelocity());
}

void RigidBody::setVelocity(Vec3 v) {
    if (!v.isFinite()) {
        logError(where(*this) + ": velocity " + text(v) + " is not finite; kept the old one");
        return;
    }
    velocity_ = v;
    if (state_ && !isKinematic_) {
        // Bullet does not apply the linear factor in this setter, so it is done by hand. With a
        // factor of (0, 1, 1), a velocity of (3, 2, 0) reaches the body as (0, 2, 0).
        state_->rb->setLinearVelocity(toBt(v) * state_->rb->getLinearFactor());
        // A sleeping body is not moved by the step, so it has to be woken for the new velocity to
        // show.
        state_->rb->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (!state_) return angularVelocity_;
    return fromBt(state_->rb->getAngularVelocity()) * kRad2Deg;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!w.isFinite()) {
        logError(where(*this) + ": angularVelocity " + text(w) + " is not finite; kept the old one");
        return;
    }
    angularVelocity_ = w;
    if (state_ && !isKinematic_) {
        // Callers use degrees per second and Bullet radians: (0, 180, 0) is passed on as about (0,
        // 3.1416, 0), then cut by the angular factor.
        state_->rb->setAngularVelocity(toBt(w * kDeg2Rad) * state_->rb->getAngularFactor());
        state_->rb->activate(true);
    }
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    if (!f.isFinite()) {
        // Forces tend to be added every frame, so this message passes through badForce first. The
        // gate lives in the world, hence the physics_ test before it.
        if (physics_ && physics_->w_->badForce.allow())
            logError(where(*this) + ": force " + text(f) + " is not finite; ignored");
        return;
    }
    // The force is dropped, not saved for a later body.
    if (!state_ || isKinematic_) return;
    btRigidBody* rb = state_->rb.get();
    btVector3 v = toBt(f);
    // The modes differ in whether mass counts and whether the change waits for the step. For a 2
    // kg body and a value of 10: Force accelerates it by 5, Acceleration by 10 (a force of 20),
    // Impulse adds a speed of 5 at once and VelocityChange adds 10 at once. Bullet applies the
    // linear factor itself in the first three, but not in the last.
    switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(v); break;
    case ForceMode::Acceleration: rb->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + v * rb->getLinearFactor()); break;
    }
    rb->activate(true);
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
    if (!t.isFinite()) {
        if (physics_ && physics_->w_->badForce.allow())
            logError(where(*this) + ": torque " + text(t) + " is not finite; ignored");
        return;
    }
    if (!state_ || isKinematic_) return;
    btRigidBody* rb = state_->rb.get();
    btVector3 v = toBt(t);
    // The mass-free modes are in degrees; Bullet turns in radians.
    switch (mode) {
    case ForceMode::Force: rb->applyTorque(v); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(v); break;
    case ForceMode::Acceleration: {
        // This is the inverse tensor, so inverting it again gives the inertia needed for torque =
        // inertia * acceleration. With an inverse of 0.5 on an axis, 90 degrees becomes 1.5708
        // radians and a torque of 3.1416, which Bullet scales back to 1.5708.
        btMatrix3x3 inertia = rb->getInvInertiaTensorWorld();
        btScalar det = inertia.determinant();
        // A determinant near zero, as when an axis has no inverse inertia, leaves nothing usable
        // to invert, so no torque is applied.
        if (std::fabs(det) > 1e-20f) rb->applyTorque(inertia.inverse() * (v * kDeg2Rad));
        break;
    }
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + (v * kDeg2Rad) * rb->getAngularFactor());
        break;
    }
    rb->activate(true);
}

void RigidBody::movePosition(Vec3 p) {
    if (!p.isFinite()) {
        logError(where(*this) + ": movePosition " + text(p) + " is not finite; ignored");
        return;
    }
    // Without a live body the object is placed at once. With one, the target is only noted in
    // state_, and a second call before it is used replaces the first.
    if (!state_) {
        if (gameObject()) gameObject()->setPosition(p);
        return;
    }
    state_->pendingMove = true;
    state_->movePosition = p;
}

void RigidBody::moveRotation(Quat q) {
    if (!q.isFinite()) {
        logError(where(*this) + ": moveRotation is not a finite rotation; ignored");
        return;
    }
    if (!state_) {
        if (gameObject()) gameObject()->setRotation(q);
        return;
    }
    state_->pendingTurn = true;
    // A unit rotation is kept as given (renormalising would move its last bits).
    float l2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // For example (0, 0, 0, 2) has l2 = 4 and is scaled to (0, 0, 0, 1), while l2 = 1.000005 is
    // within the tolerance and stays untouched.
    state_->moveRotation = std::fabs(l2 - 1) <= 1e-5f ? q : q.normalized();
}

// A body that is kinematic or not in physics reports false.
bool RigidBody::isSleeping() const { return state_ && !isKinematic_ && !state_->rb->isActive(); }

void RigidBody::wakeUp() {
    if (state_ && !isKinematic_) state_->rb->activate(true);
}

void RigidBody::sleep() {
    if (!state_ || isKinematic_) return;
    btRigidBody* rb = state_->rb.get();
    // The velocities are cleared first, so that a later wake-up does not resume the old motion.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

} // namespace ws
