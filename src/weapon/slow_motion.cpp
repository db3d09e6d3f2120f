/*
 * Runs the last shot's sequence by changing the game's speed, switching cameras and handing over
 * to the death camera. A request flag makes slowMotionBulletImpact slow the game on its next
 * update, and stopCam then changes the speed again as its operations are called. SSSS or SSSStest
 * ends the flight and schedules CameraObjOff, which in turn schedules LevelComplete; modes without
 * a hand-over stop short of that. The objects find one another through static references set in
 * awake or start, so the latest instance is the one addressed.
 */
#include "weapon/slow_motion.h"

#include "animals/damage_manager.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"
#include "state/stored_keys.h"
#include "weapon/action_camera.h"
#include "weapon/bullet.h"
#include "weapon/bullet_choice.h"
#include "weapon/follow_cameras.h"

using namespace ws;

bool slowMotionBulletImpact::isSloMotionStart = false;
Ref<slowMotionBulletImpact> slowMotionBulletImpact::ins;
Ref<stopCam> stopCam::instance;
Ref<Breaks> Breaks::ins;
Ref<breakone> breakone::innss;

namespace {
Engine& world() { return *Engine::current(); }

// The physics step is the product of both arguments, not the second one alone: setTime(0.1, 0.075)
// gives a step of 0.0075, and setTime(1, 0.045) gives 0.045.
void setTime(double scale, double stepFactor) {
    Time& t = world().time();
    t.timeScale = scale;
    t.fixedDeltaTime = scale * stepFactor;
}

// An empty reference is ignored, and an object already in the wanted state is not switched again,
// so callers need no checks of their own.
void show(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// The endless waves and anything past versus have no death camera or completion.
bool noHandOver() { return !modes::lastShotHandsOver(modes::of(carry::currentMode)); }

// A kinematic body without gravity is no longer moved by forces, so the target stays where it was
// when the shot was taken. Null and objects without a rigid body are accepted.
void freezeBody(GameObject* o) {
    if (!o) return;
    if (auto* rb = o->getComponent<RigidBody>()) {
        rb->setKinematic(true);
        rb->setUseGravity(false);
    }
}
} // namespace

// ---- slowMotionBulletImpact -------------------------------------------------------------

void slowMotionBulletImpact::awake() { ins = this; }

void slowMotionBulletImpact::update() {
    // With the test switch on and slowMotionTest true, the request is renewed every frame, so 0.1
    // also replaces whatever speed stopCam has set in between.
    if (slowMotionTestOn) isSloMotionStart = slowMotionTest;
    if (isSloMotionStart) {
        setTime(0.1, 0.075);
        // The request is used up here; otherwise the next frame would force 0.1 again and undo
        // Slowstartbullet or the return to normal speed.
        isSloMotionStart = false;
    }
}

void slowMotionBulletImpact::InstantiateCamera() {
    // The bullet-time template brings its own camera and time: the action camera sits this
    // shot out and gives the view back before the listed cameras go off.
    AS_ActionCamera::sitOutNextBullet(world());
    // This call must come before the loop below, because it switches the same cameras on; the
    // other way round they would stay lit during bullet time. It also freezes the target.
    EnableAllCameras();
    for (const auto& o : CameraToDisable)
        if (o)
            if (auto* c = o->getComponent<Camera>()) c->setEnabled(false);
}

void slowMotionBulletImpact::EnableAllCameras() {
    for (const auto& o : CameraToDisable) {
        if (!o) continue;
        if (auto* c = o->getComponent<Camera>()) c->setEnabled(true);
        // This sits inside the loop, so it runs once per listed object; repeating it changes
        // nothing, but an empty list freezes no body.
        freezeBody(world().findWithTag("Enemy"));
    }
}

void slowMotionBulletImpact::DCam() {
    if (SlowMotionCameraPrefab) world().destroy(SlowMotionCameraPrefab.get());
}

void slowMotionBulletImpact::slowwww() { isslowafter = true; }

void slowMotionBulletImpact::healthdamage() {
    if (healthslider && healthslider->value() >= 0) healthslider->setValue(healthslider->value() - 1);
}

void slowMotionBulletImpact::healthfillrecover() {
    if (healthslider) (void)healthslider->value();
}

// The two halves meet without a gap, because CameraObjOff marks the flight as handed over in the
// same call that shows the death camera. A flight counts only from the director's start, where
// instance is set, and only while the director is active and enabled.
bool slowMotionBulletImpact::lastShotOnScreen() {
    if (stopCam* flight = stopCam::instance.get(); flight && !flight->handedOver() && flight->isActiveAndEnabled())
        return true;
    const HuntBoard* gm = HuntBoard::live();
    return gm && gm->isdeathcam && gm->isdeathcam->activeInHierarchy();
}

void slowMotionBulletImpact::bind(Registry& r) {
    r.type<slowMotionBulletImpact>("slowMotionBulletImpact")
        .instanceField("ins", &slowMotionBulletImpact::ins)
        .staticField("isSloMotionStart", &slowMotionBulletImpact::isSloMotionStart)
        .field("SlowMotionCameraPrefab", &slowMotionBulletImpact::SlowMotionCameraPrefab)
        .field("SlowMotionCameraPrefab2", &slowMotionBulletImpact::SlowMotionCameraPrefab2)
        .field("SlowMotionCameraPrefab3", &slowMotionBulletImpact::SlowMotionCameraPrefab3)
        .field("SlowMotionCameraPrefab4", &slowMotionBulletImpact::SlowMotionCameraPrefab4)
        .field("SlowMotionCameraPrefab5", &slowMotionBulletImpact::SlowMotionCameraPrefab5)
        .field("SlowMotionCameraPrefab6", &slowMotionBulletImpact::SlowMotionCameraPrefab6)
        .field("CameraToDisable", &slowMotionBulletImpact::CameraToDisable)
        .field("slowMotionTestOn", &slowMotionBulletImpact::slowMotionTestOn)
        .field("slowMotionTest", &slowMotionBulletImpact::slowMotionTest)
        .field("health", &slowMotionBulletImpact::health)
        .field("healthslider", &slowMotionBulletImpact::healthslider)
        .field("isslowafter", &slowMotionBulletImpact::isslowafter)
        .op("InstantiateCamera", &slowMotionBulletImpact::InstantiateCamera)
        .op("EnableAllCameras", &slowMotionBulletImpact::EnableAllCameras)
        .op("DCam", &slowMotionBulletImpact::DCam)
        .op("slowwww", &slowMotionBulletImpact::slowwww)
        .op("healthdamage", &slowMotionBulletImpact::healthdamage)
        .op("healthfillrecover", &slowMotionBulletImpact::healthfillrecover);
}

// ---- stopCam ----------------------------------------------------------------------------

void stopCam::start() {
    outOfParent = false;
    HuntBoard* gm = HuntBoard::live();
    // The target is taken once, so a later change of the board's CurrentEnemy does not redirect
    // this sequence. Without a board it stays empty, and CameraObjOff copes with that.
    Target = gm ? gm->CurrentEnemy.get() : nullptr;
    instance = this;
}

void stopCam::Slowstartbullet() {
    // The resulting physics step is 0.008 x 0.0075 = 0.00006, keeping the steps fine enough for
    // the bullet's slowed motion.
    setTime(0.008, 0.0075);
    if (modes::of(carry::currentMode) <= Mode::WildTrack)
        if (HuntBoard* gm = HuntBoard::live()) show(gm->isslowmotionfalse, true);
}

void stopCam::SlowEndbullet() { setTime(1, 0.045); }

// The rig is this object's grandparent, and the object above the rig rides the bullet. Detaching
// the rig lets the view outlast the bullet.
void stopCam::detachRig() {
    GameObject* parent = gameObject()->parent();
    GameObject* rig = parent ? parent->parent() : nullptr;
    if (!rig) {
        logWarning("BULLETTIME: stopCam on '" + gameObject()->path() +
                   "' is not two levels below the object riding the bullet; the camera rig stays on it");
        return;
    }
    // A rig that is already a root is left alone, so a second ending event does no harm.
    if (rig->parent()) rig->setParent(nullptr, true);
}

// Modes without a hand-over return early, before the rig is detached and before CameraObjOff is
// scheduled.
void stopCam::SSSS() {
    if (noHandOver()) {
        handedOver_ = true; // no death camera in these modes: the flight simply ends
        setTime(1, 0.02);
        return;
    }
    setTime(1, 0.045);
    if (HuntBoard* gm = HuntBoard::live()) show(gm->isslowmotionfalse, false);
    detachRig();
    invoke("CameraObjOff", 0.5);
}

void stopCam::SSSStestinboke() { invoke("SSSStest", 1); }

void stopCam::SSSStest() {
    setTime(1, 0.045);
    // Drops a request still waiting, which would otherwise bring back the 0.1 speed on the next
    // update of slowMotionBulletImpact.
    slowMotionBulletImpact::isSloMotionStart = false;
    detachRig();
    invoke("CameraObjOff", 0.2);
    // The hand-over is already scheduled by now, so this return and the next one skip only the
    // hiding of the explosions.
    if (world().store().getInt(keys::SelectedLevel) <= 1) return;
    // Flights 4 and 5 keep the explosions for the whole hand-over.
    if (bulletchoice::flightOf(carry::currentbullet) > 3) return;
    if (Breaks* b = Breaks::ins.get()) show(b->isexplosio, false);
    else logWarning("BULLETTIME: SSSStest: no Breaks prop in the bullet-time template");
    if (breakone* b = breakone::innss.get()) show(b->isexplosio, false);
    else logWarning("BULLETTIME: SSSStest: no breakone prop in the bullet-time template");
}

void stopCam::CameraObjOff() {
    // Set before the mode check, so lastShotOnScreen stops counting this flight even where no
    // death camera follows.
    handedOver_ = true;
    if (noHandOver()) return;
    HuntBoard* gm = HuntBoard::live();
    if (gm) show(gm->isdeathcam, true);
    if (Deathcamstart* d = Deathcamstart::ins.get()) d->AnimalSHOW();
    // The hit points are written directly, so the target ends at 0 whatever damage the bullet did.
    // The target may be gone by now or carry no DamageManager.
    if (GameObject* t = Target.get())
        if (auto* dm = t->getComponent<DamageManager>()) dm->hp = 0;
    slowMotionBulletImpact::isSloMotionStart = false;
    setTime(1, 0.045);
    // The target's own cry; without one, the first animal's (where two targets stand, the
    // first found need not be the one shot).
    GameObject* crier = Target.get();
    if (!crier || !crier->getComponent<AudioSource>()) crier = world().findWithTag("Enemy");
    if (crier)
        if (auto* a = crier->getComponent<AudioSource>()) a->play();
    // A completion already on screen (the tally or an earlier hand-over) is not repeated.
    // A versus match completes here too: otherwise only skipping the bullet camera ended it.
    auto up = [](const Ref<GameObject>& p) { return p && p->activeSelf(); };
    // Without a board nothing is scheduled, as there would be nothing to complete.
    if (gm && !up(gm->LevelCompletePanel) && !up(gm->ismultiplayercomplete) && !up(gm->ismultiplayerlevelfail))
        invoke("LevelComplete", 2.9);
}

void stopCam::LevelComplete() {
    // The board is looked up again because this runs 2.9 s after it was last checked.
    if (HuntBoard* gm = HuntBoard::live()) gm->LevelComplete();
}

void stopCam::AfterBulletHit() {
    if (GameObject* b = world().findWithTag("Bullet")) world().destroy(b);
    world().time().timeScale = 1;
}

void stopCam::ANimA() {
    if (Breaks* b = Breaks::ins.get()) b->isback();
    else logWarning("BULLETTIME: ANimA: no Breaks prop in the bullet-time template");
}

void stopCam::ANimB() {
    if (breakone* b = breakone::innss.get()) b->isback();
    else logWarning("BULLETTIME: ANimB: no breakone prop in the bullet-time template");
}

// Shows the explosion that SSSStest may hide again: from level 2 on, flights 0 to 3 lose it at
// that point, while flights 4 and 5 keep it.
void stopCam::prefbone() {
    if (Breaks* b = Breaks::ins.get()) show(b->isexplosio, true);
    else logWarning("BULLETTIME: prefbone: no Breaks prop in the bullet-time template");
}

void stopCam::preftwo() {
    if (breakone* b = breakone::innss.get()) show(b->isexplosio, true);
    else logWarning("BULLETTIME: preftwo: no breakone prop in the bullet-time template");
}

// Casts a ray from the main camera through the pointer and stops quietly if it meets nothing or
// something other than an animal tagged "Enemy".
void stopCam::RemoveIndicator() {
    Camera* cam = Camera::main(world());
    if (!cam) return;
    Ray ray = cam->screenPointToRay(world().module<Input>().mousePosition());
    auto hit = world().module<Physics>().raycast(ray.origin, ray.direction);
    if (!hit || !hit->object) return;
    GameObject* animal = animalOf(hit->object);
    if (!animal || !animal->compareTag("Enemy")) return;
    // The ray may strike a part of the animal, so the marker is sought under the struck object
    // first and then under the whole animal. Only the NavMarker component is switched off; its
    // object stays active.
    GameObject* pivot = hit->object->findChild("Prism/HUD Element Pivot");
    if (!pivot) pivot = animal->findChild("Prism/HUD Element Pivot");
    if (pivot)
        if (auto* m = pivot->getComponent<NavMarker>()) m->setEnabled(false);
}

// handedOver is registered with a getter and a null setter, since only the sequence itself may
// decide when the flight is over.
void stopCam::bind(Registry& r) {
    r.type<stopCam>("stopCam")
        .instanceField("instance", &stopCam::instance)
        .field("Target", &stopCam::Target)
        .field("outOfParent", &stopCam::outOfParent)
        .field("iswatchedtrue", &stopCam::iswatchedtrue)
        .field("SLOWMOTIONST", &stopCam::SLOWMOTIONST)
        .property<bool>("handedOver", [](const stopCam& s) { return s.handedOver(); }, nullptr)
        .op("Slowstartbullet", &stopCam::Slowstartbullet)
        .op("SlowEndbullet", &stopCam::SlowEndbullet)
        .op("SSSS", &stopCam::SSSS)
        .op("SSSStestinboke", &stopCam::SSSStestinboke)
        .op("SSSStest", &stopCam::SSSStest)
        .op("CameraObjOff", &stopCam::CameraObjOff)
        .op("LevelComplete", &stopCam::LevelComplete)
        .op("AfterBulletHit", &stopCam::AfterBulletHit)
        .op("ANimA", &stopCam::ANimA)
        .op("ANimB", &stopCam::ANimB)
        .op("prefbone", &stopCam::prefbone)
        .op("preftwo", &stopCam::preftwo)
        .op("RemoveIndicator", &stopCam::RemoveIndicator);
}

// ---- the props --------------------------------------------------------------------------

namespace {
// The animator and the audio source are looked up separately, so a prop lacking one still uses the
// other.
void triggerAndPlay(Behaviour& b, const char* trigger) {
    GameObject* o = b.gameObject();
    if (auto* a = o->getComponent<Animator>()) a->setTrigger(trigger);
    if (auto* s = o->getComponent<AudioSource>()) s->play();
}
} // namespace

void Breaks::awake() { ins = this; }

void Breaks::isback() { triggerAndPlay(*this, "animb"); }

void Breaks::speedzero() {
    if (auto* a = gameObject()->getComponent<Animator>()) {
        // With the speed at 0 as well, the prop would stand still even if its animator were
        // enabled again; breakone only disables its animator and keeps the speed.
        a->speed = 0;
        a->setEnabled(false);
    }
}

void Breaks::Des() { world().destroy(gameObject()); }

void Breaks::bind(Registry& r) {
    r.type<Breaks>("Breaks")
        .instanceField("ins", &Breaks::ins)
        .field("A", &Breaks::A)
        .field("B", &Breaks::B)
        .field("isplay", &Breaks::isplay)
        .field("isexplosio", &Breaks::isexplosio)
        .field("aposition", &Breaks::aposition)
        .op("isback", &Breaks::isback)
        .op("speedzero", &Breaks::speedzero)
        .op("Des", &Breaks::Des);
}

void breakone::awake() { innss = this; }

void breakone::isback() { triggerAndPlay(*this, "animb2"); }

void breakone::speedzero() {
    if (auto* a = gameObject()->getComponent<Animator>()) a->setEnabled(false);
}

void breakone::Des() { world().destroy(gameObject()); }

// The director is reached through the static reference and not through the hierarchy, so the
// flight that ends is that of the stopCam started last.
void breakone::runho() {
    if (stopCam* d = stopCam::instance.get()) d->SSSS();
    else logWarning("BULLETTIME: runho on '" + gameObject()->path() + "': no bullet-time director");
}

void breakone::bind(Registry& r) {
    r.type<breakone>("breakone")
        .instanceField("innss", &breakone::innss)
        .field("isexplosio", &breakone::isexplosio)
        .op("isback", &breakone::isback)
        .op("speedzero", &breakone::speedzero)
        .op("Des", &breakone::Des)
        .op("runho", &breakone::runho);
}
