/*
 * Moves a camera after its target once per late tick and registers the two cameras that share this
 * movement. Each camera picks its target by tag in start, and the shared late tick then eases yaw
 * and height separately, places the camera behind the target and turns it to look there. The tag
 * choice may also change distance and height, which the late tick reads afresh each time. A small
 * bridge at the end passes an event on to the bullet-time director.
 */
#include "weapon/follow_cameras.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "state/hunt_board.h"
#include "weapon/slow_motion.h"

using namespace ws;

Ref<Deathcamstart> Deathcamstart::ins;

namespace {
Engine& world() { return *Engine::current(); }

float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Interpolates an angle in degrees along the shorter arc.
float lerpAngle(float a, float b, float t) {
    // The difference is brought into -180..180 before it is scaled. From 350 to 10 the raw
    // difference is -340, which becomes 20, so the angle runs up to 370 instead of back through
    // 180; callers must accept results outside 0..360.
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return a + d * clamp01(t);
}
} // namespace

void FollowCameraBase::lateUpdate() {
    // This search replaces the target chosen in start, but the distance and height set along with
    // that choice stay in force.
    HuntBoard* gm = HuntBoard::live();
    // Until a complete panel exists the camera keeps to whichever target is still alive.
    if (!gm || !gm->LevelCompletePanel) target = world().findWithTag("Enemy");
    GameObject* t = target.get();
    if (!t) return;
    GameObject* o = gameObject();
    float dt = float(world().time().deltaTime);

    float wantedYaw = t->eulerAngles().y;
    float wantedHeight = t->position().y + height;
    // The damping rate times the frame time is the share of the gap closed now: a rate of 2 at
    // 0.02 s closes 4 percent. The clamp to 1 stops a long frame from overshooting.
    float yaw = lerpAngle(o->eulerAngles().y, wantedYaw, rotationDamping * dt);
    float y = o->position().y;
    y = y + (wantedHeight - y) * clamp01(heightDamping * dt);

    Vec3 p = t->position() - (Quat::euler(0, yaw, 0) * Vec3::forward()) * distance;
    p.y = y;
    // Checked before anything is written, so a bad value leaves the last good position and
    // rotation in place.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        logWarning("CAMERA: follow camera on '" + o->path() + "': distance or height not finite; the camera stays");
        return;
    }
    o->setPosition(p);
    // With camera and target at the same point there is no direction to look in, so the old
    // rotation is kept.
    if ((t->position() - p).lengthSquared() > 1e-10f) o->lookAt(t->position());
}

// ---- the intro camera -------------------------------------------------------------------

void STartCAmeraANIMATion::start() {
    Engine& w = world();
    // The first tag found wins, so the order of the tests is the priority. Only the "Ele" and
    // "bear" branches replace the configured distance and height.
    if (GameObject* r = w.findWithTag("Rino")) {
        target = r;
    } else if (GameObject* e = w.findWithTag("Ele")) {
        target = e;
        distance = 18;
        height = 11;
    } else if (GameObject* b = w.findWithTag("bear")) {
        target = b;
        distance = 22;
        height = 18;
    } else {
        target = w.findWithTag("Enemy");
    }
}

namespace {
// Takes the builder of the concrete camera, so each class registers the inherited fields under its
// own type name.
template <class T>
void bindFollow(TypeBuilder<T> b) {
    b.field("target", &FollowCameraBase::target)
        .field("distance", &FollowCameraBase::distance)
        .field("height", &FollowCameraBase::height)
        .field("rotationDamping", &FollowCameraBase::rotationDamping)
        .field("heightDamping", &FollowCameraBase::heightDamping);
}
} // namespace

void STartCAmeraANIMATion::bind(Registry& r) { bindFollow(r.type<STartCAmeraANIMATion>("STartCAmeraANIMATion")); }

// ---- the death camera -------------------------------------------------------------------

void Deathcamstart::awake() { ins = this; }

void Deathcamstart::start() { AnimalSHOW(); }

// Runs from start and is also registered as an operation, so the target can be picked again later.
// A distance and height set by the "TT" branch remain when a later call finds another tag.
void Deathcamstart::AnimalSHOW() {
    Engine& w = world();
    if (GameObject* e = w.findWithTag("Ele")) {
        target = e;
    } else if (GameObject* t = w.findWithTag("TT")) {
        distance = 5;
        height = 4;
        target = t;
    } else {
        target = w.findWithTag("Enemy");
    }
}

void Deathcamstart::bind(Registry& r) {
    auto b = r.type<Deathcamstart>("Deathcamstart");
    b.instanceField("ins", &Deathcamstart::ins).op("AnimalSHOW", &Deathcamstart::AnimalSHOW);
    bindFollow(b);
}

// ---- the bridge -------------------------------------------------------------------------

void Startanimcameratest::startss() {
    if (stopCam* d = stopCam::instance.get()) d->Slowstartbullet();
    else logWarning("BULLETTIME: startss on '" + gameObject()->path() + "': no bullet-time director");
}

void Startanimcameratest::bind(Registry& r) {
    r.type<Startanimcameratest>("Startanimcameratest").op("startss", &Startanimcameratest::startss);
}
