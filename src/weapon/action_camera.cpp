/*
 * Films a bullet's flight: it takes the screen from the scene's cameras, slows world time and
 * steers one camera around the bullet and what it hits. A preset is published through the
 * ActionCameraLink module, and its calls for shot, sighting, hit and loss write the camera's
 * fields. The camera then acts on those fields: update eases time and ends an action at its
 * deadline, while fixedUpdate moves, zooms and turns the view. Deadlines run on live time, so slow
 * motion does not stretch them. A takeover by CameraActive lasts until CameraRestore, which
 * ClearTarget calls.
 */
#include "weapon/action_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "state/hunt_board.h"

using namespace ws;

// One value for all action cameras. It means nothing until start has read the real physics step
// into it.
float AS_ActionCamera::initialFixedTimeStep = 1;

namespace {
Engine& world() { return *Engine::current(); }
// Real time that stands during a pause: an action paused mid-flight resumes where it was.
double realNow() { return world().time().liveTime; }
// The share is held to 0..1, so an easing step can land on its target but never pass it.
float clampedLerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vec3 clampedLerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

// ---- AS_ActionCamera --------------------------------------------------------------------

void AS_ActionCamera::start() {
    // Ties each listed preset to this camera, replacing whatever camera the preset held before.
    for (const auto& p : ActionPresets)
        if (p) p->ActionCam = this;
    MainCamera = gameObject()->getComponent<Camera>();
    if (MainCamera) {
        // The resting field of view, which ResetFOV and ClearTarget go back to.
        fovTemp = MainCamera->fieldOfView();
    } else {
        logWarning("CAMERA: AS_ActionCamera on '" + gameObject()->path() +
                   "': no Camera on its object; actions slow time but show nothing");
        fovTemp = 60;
    }
    FOVTarget = fovTemp;
    // The unslowed physics step, to be read while time runs at normal speed. Scaling starts from
    // this value and not from the current step, so repeated slowing does not compound: 0.02 at
    // scale 0.5 gives 0.01, and scale 1 gives 0.02 again.
    initialFixedTimeStep = float(world().time().fixedDeltaTime);
    // The easing target starts where the camera stands, so fixedUpdate does not pull it away
    // before the first shot.
    cameraPosition = gameObject()->position();
    if (ActionPresets.empty())
        logWarning("CAMERA: AS_ActionCamera on '" + gameObject()->path() + "': no ActionPresets; bullets fly unfollowed");
    refreshLink();
}

// Withdraws the published preset only if it belongs to this camera; a link that another camera has
// filled since stays as it is.
void AS_ActionCamera::onDestroy() {
    if (auto* link = world().findModule<ActionCameraLink>()) {
        auto* p = link->owner ? dynamic_cast<AS_ActionPreset*>(link->presets) : nullptr;
        if (p && p->ActionCam.get() == this) {
            link->owner = nullptr;
            link->presets = nullptr;
        }
    }
}

// Null without presets. The random draw is made even when PresetIndex then overrides it, and it is
// also the fallback: with RandomIndex off, index 2 of 5 picks the third preset, while index 7 is
// out of range and keeps the draw.
AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    int n = int(ActionPresets.size());
    AS_ActionPreset* p = ActionPresets[size_t(world().random().range(0, n - 1))].get();
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < n) p = ActionPresets[size_t(PresetIndex)].get();
    return p;
}

// Publishes a newly chosen preset and ends any muting. owner and presets are set together, to the
// same preset or both to null, and the other methods here clear them together too.
void AS_ActionCamera::refreshLink() {
    auto& link = world().module<ActionCameraLink>();
    AS_ActionPreset* p = GetPresets();
    link.owner = p;
    link.presets = p;
    linkMuted_ = false;
}

// Empties the link so that a bullet looking there finds no preset, and ends any action under way.
// The gap is short: the camera's next unpaused update sees linkMuted_ and publishes a preset
// again. Does nothing when no preset is offered.
void AS_ActionCamera::sitOutNextBullet(Engine& w) {
    auto* link = w.findModule<ActionCameraLink>();
    if (!link || !link->GetPresets()) return;
    auto* preset = dynamic_cast<AS_ActionPreset*>(link->presets);
    // The camera is reached through the preset, so this must come before the link is emptied
    // below.
    if (AS_ActionCamera* cam = preset ? preset->ActionCam.get() : nullptr) {
        if (cam->InAction || cam->cameraTemp) cam->ClearTarget();
        // With another time system present, this makes update leave the time scale alone; without
        // one, the target of 1 eases time back to normal.
        cam->timeSetByASK = false;
        cam->timeScaleTarget = 1;
        cam->linkMuted_ = true;
    }
    link->presets = nullptr;
    link->owner = nullptr;
}

// With blend, only the target moves and fixedUpdate eases towards it; without, the camera jumps
// there at once as well.
void AS_ActionCamera::SetPosition(Vec3 position, bool blend) {
    cameraPosition = position;
    if (!blend) gameObject()->setPosition(position);
}

// Backs off from the point along the camera's present forward: Length 10 with LengthMult 0.2 puts
// it 2 units away. CameraOffset is scaled by that distance here, whereas fixedUpdate adds it
// unscaled.
void AS_ActionCamera::SetPositionDistance(Vec3 position, bool blend) {
    lengthCast = Length * LengthMult;
    cameraPosition = position + (-gameObject()->forward() + CameraOffset) * lengthCast;
    if (!blend) gameObject()->setPosition(cameraPosition);
}

void AS_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    if (!blend && MainCamera) MainCamera->setFieldOfView(target);
}

void AS_ActionCamera::ResetFOV() { FOVTarget = fovTemp; }

// Starts an action or restarts the clock of the running one. The newest duration counts from now,
// so a call with 2 during an action of 10 shortens it.
void AS_ActionCamera::ActionBullet(float duration) {
    TimeDuration = duration;
    timeTemp = realNow();
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    // This has to come before the two lines below: it switches off the active cameras and
    // listeners, this object's own among them, and those lines turn its own back on.
    CameraActive();
    if (MainCamera) MainCamera->setEnabled(true);
    if (auto* l = gameObject()->getComponent<AudioListener>()) l->setEnabled(true);
}

// Sets only the goal and its deadline in real seconds; update does the easing. The flag lets the
// camera drive time even where another time system exists.
void AS_ActionCamera::Slowmotion(float scale, float duration) {
    timeScaleTarget = scale;
    timeSetByASK = true;
    SlowTimeDuration = duration;
    slowtimeTemp = realNow();
}

// As Slowmotion, but the scale holds from this moment instead of being eased in over several
// frames.
void AS_ActionCamera::SlowmotionNow(float scale, float duration) {
    Slowmotion(scale, duration);
    applyTime(scale);
}

// Repeated calls with the scale already aimed at do not push the deadline back.
void AS_ActionCamera::SlowmotionOnce(float scale, float duration) {
    if (timeScaleTarget != scale) Slowmotion(scale, duration);
}

// Sets no deadline of its own; update still measures against the one from the last Slowmotion.
void AS_ActionCamera::TimeSet(float scale) {
    timeScaleTarget = scale;
    timeSetByASK = true;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    applyTime(scale);
}

// Scale and physics step change together, so the number of physics steps per real second stays the
// same. At scale 0.1 a step of 0.02 becomes 0.002, which keeps a slowed bullet's motion smooth.
void AS_ActionCamera::applyTime(float scale) {
    Time& t = world().time();
    t.timeScale = scale;
    t.fixedDeltaTime = initialFixedTimeStep * scale;
}

void AS_ActionCamera::SetLookAtPosition(Vec3 point) {
    lookAtPosition = point;
    // Without this, fixedUpdate would overwrite the point with the object's position on its next
    // step.
    ObjectLookAt = nullptr;
}

// Puts the camera's aim, offsets and zoom target back to rest and hands the screen back. Time
// scale and deadlines are untouched; callers that want normal speed set it themselves. update
// calls this each frame once the action time is over, so it must stay harmless when repeated.
void AS_ActionCamera::ClearTarget() {
    Follow = InAction = Detected = HitTarget = false;
    ObjectLookAt = ObjectFollowing = ObjectLookAtRoot = nullptr;
    LengthMult = 1;
    lengthCast = 0;
    LookAtOffset = CameraOffset = Vec3{};
    FOVTarget = fovTemp;
    CameraRestore();
}

// Filters on the object being active, not on the camera's enabled flag, since CameraActive records
// that flag itself.
void AS_ActionCamera::collectCameras(std::vector<Camera*>& out) {
    out.clear();
    typeScratch_.clear();
    world().findAllOfType(Registry::get().infoOf<Camera>(), typeScratch_, true);
    for (Component* c : typeScratch_)
        if (c->gameObject()->activeInHierarchy()) out.push_back(static_cast<Camera*>(c));
}

void AS_ActionCamera::CameraActive() {
    // A second takeover would record the cameras as already off, and CameraRestore would then
    // leave them dark.
    if (cameraTemp) return;
    collectCameras(scratch_);
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    // The three lists share one index and must grow together. A camera without a listener records
    // false.
    for (Camera* c : scratch_) {
        cams.emplace_back(c);
        cameraEnabledTemp.push_back(c->enabled());
        auto* l = c->gameObject()->getComponent<AudioListener>();
        audiolistenerEnabledTemp.push_back(l && l->enabled());
        c->setEnabled(false);
        if (l) l->setEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    // Each recorded camera that still exists gets its state back, matched by identity: a
    // camera made or removed during the action (a death camera, a bullet-time rig) must not
    // leave the player looking at a black screen.
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* c = cams[i].get();
        // The camera was destroyed during the action; its slot is passed over so the indexes still
        // match.
        if (!c) continue;
        c->setEnabled(cameraEnabledTemp[i]);
        if (auto* l = c->gameObject()->getComponent<AudioListener>()) l->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

void AS_ActionCamera::update() {
    Time& t = world().time();
    // A paused world holds the camera where it is: no easing, no timeout.
    if (t.paused()) return;
    // With no other time system the camera governs time every frame; otherwise only from a request
    // of its own until that request's deadline.
    if (timeSetByASK || !HaveAnotherTimeSytem) {
        // Halves the gap each frame: from 1 towards 0.2 the scale goes 0.6, 0.4, 0.3.
        t.timeScale = clampedLerp(float(t.timeScale), timeScaleTarget, 0.5f);
        t.fixedDeltaTime = initialFixedTimeStep * t.timeScale;
        if (t.liveTime >= slowtimeTemp + SlowTimeDuration) {
            // Under another time system the camera lets go at normal speed, not wherever
            // the easing happened to be.
            if (timeSetByASK && HaveAnotherTimeSytem) applyTime(1);
            timeSetByASK = false;
            timeScaleTarget = 1;
        }
    }
    // Real seconds again, so an action of 2 lasts 2 seconds of viewing however slow the world is.
    if (t.liveTime >= timeTemp + TimeDuration) ClearTarget();
    // Other code may switch a recorded camera back on during the action; it is turned off again
    // each frame so that it does not draw over this one.
    if (cameraTemp) {
        Camera* own = MainCamera.get();
        for (const auto& r : cams)
            if (Camera* c = r.get(); c && c != own && c->enabled()) c->setEnabled(false);
    }
    if (MainCamera && SpotLight) {
        bool on = MainCamera->enabled();
        if (SpotLight->activeSelf() != on) SpotLight->setActive(on);
    }
    // Reached only while unpaused, so a muting made during a pause lasts until play resumes.
    if (linkMuted_) refreshLink();
}

// Moves, zooms and turns the camera first, then works out the targets and probes for walls.
// lengthCast and onWallCollision set at the end therefore steer the next step.
void AS_ActionCamera::fixedUpdate() {
    GameObject* o = gameObject();
    if (!onWallCollision) {
        o->setPosition(clampedLerp(o->position(), cameraPosition, Damping));
    } else {
        // Behind a wall hit the camera skips easing and sits at the measured distance from the
        // look point. cameraPosition follows, so easing later resumes from here and not from
        // beyond the wall.
        Vec3 p = lookAtPosition - o->forward() * lengthCast;
        o->setPosition(p);
        cameraPosition = p;
    }
    if (MainCamera) {
        // The zoom slows with the world: at full speed a step closes half the gap, at scale 0.1
        // only a twentieth.
        float fov = clampedLerp(MainCamera->fieldOfView(), FOVTarget, float(world().time().timeScale) * 0.5f);
        if (fov > 0.01f && fov < 179.0f) MainCamera->setFieldOfView(fov);
    }
    Vec3 look = lookAtPosition + LookAtOffset;
    // With the camera practically on the look point there is no direction to turn to, so the old
    // one is kept.
    if ((look - o->position()).lengthSquared() > 1e-10f) o->lookAt(look);
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->position();
    if (Follow) cameraPosition = lookAtPosition - o->forward() * lengthCast + CameraOffset;
    // Back to the full distance before the probe, which shortens it again if something is in the
    // way.
    lengthCast = Length * LengthMult;

    onWallCollision = false;
    Vec3 from = lookAtPosition + LookAtOffset;
    // The inner max keeps the upper bound from falling below 0.01, as std::clamp needs its bounds
    // in order even when Length is 0.
    float d = std::clamp((o->position() - from).length(), 0.01f, std::max(Length, 0.01f));
    if (InAction) {
        Physics& ph = world().module<Physics>();
        const LayerMask mask = ~layerBit(IgnoreCameraLayer);
        // Cast from the look point back towards the camera, so the first thing met is what blocks
        // the view. ColliderOffset reaches a little further, to notice a wall just behind the
        // camera.
        if (auto hit = ph.raycast(from, -o->forward(), d + ColliderOffset, mask, false)) {
            // Objects with a bullet hiter do not count as walls; otherwise the animal being filmed
            // would push the camera in.
            if (hit->object && hit->object != o && !hit->object->getComponent<AS_BulletHiter>()) {
                lengthCast = hit->distance;
                onWallCollision = true;
            }
        }
        // Keeps the target one unit above ground found within one unit below: a surface at height
        // 3 sets the target height to 4.
        if (auto down = ph.raycast(o->position(), Vec3(0, -1, 0), 1.0f, mask, false))
            if (down->object && down->object != o) cameraPosition.y = down->point.y + 1.0f;
    }
    // The shortened lengthCast stays, but without the flag the next step eases instead of
    // snapping.
    if (!CollisionEnabled) onWallCollision = false;
}

// The quoted names are what the registry knows the members by, so changing a member's name here
// does not change its registered one.
void AS_ActionCamera::bind(Registry& r) {
    r.type<AS_ActionCamera>("AS_ActionCamera")
        .staticField("initialFixedTimeStep", &AS_ActionCamera::initialFixedTimeStep)
        .field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("FOVTarget", &AS_ActionCamera::FOVTarget)
        .field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .field("ObjectFollowing", &AS_ActionCamera::ObjectFollowing)
        .field("ObjectLookAtRoot", &AS_ActionCamera::ObjectLookAtRoot)
        .field("PositionHit", &AS_ActionCamera::PositionHit)
        .field("PositionLookAt", &AS_ActionCamera::PositionLookAt)
        .field("Raduis", &AS_ActionCamera::Raduis)
        .field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("RandomIndex", &AS_ActionCamera::RandomIndex)
        .field("InAction", &AS_ActionCamera::InAction)
        .field("Detected", &AS_ActionCamera::Detected)
        .field("HitTarget", &AS_ActionCamera::HitTarget)
        .field("TimeChangeSpeed", &AS_ActionCamera::TimeChangeSpeed)
        .field("timeTemp", &AS_ActionCamera::timeTemp)
        .field("slowtimeTemp", &AS_ActionCamera::slowtimeTemp)
        .field("cameraEnabledTemp", &AS_ActionCamera::cameraEnabledTemp)
        .field("audiolistenerEnabledTemp", &AS_ActionCamera::audiolistenerEnabledTemp)
        .field("timeScaleTarget", &AS_ActionCamera::timeScaleTarget)
        .field("cameraTemp", &AS_ActionCamera::cameraTemp)
        .field("Follow", &AS_ActionCamera::Follow)
        .field("Length", &AS_ActionCamera::Length)
        .field("LengthMult", &AS_ActionCamera::LengthMult)
        .field("lengthCast", &AS_ActionCamera::lengthCast)
        .field("Damping", &AS_ActionCamera::Damping)
        .field("IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)
        .field("ColliderOffset", &AS_ActionCamera::ColliderOffset)
        .field("SpotLight", &AS_ActionCamera::SpotLight)
        .field("MainCamera", &AS_ActionCamera::MainCamera)
        .field("timeSetByASK", &AS_ActionCamera::timeSetByASK)
        .field("fovTemp", &AS_ActionCamera::fovTemp)
        .field("cams", &AS_ActionCamera::cams)
        .field("CameraOffset", &AS_ActionCamera::CameraOffset)
        .field("cameraPosition", &AS_ActionCamera::cameraPosition)
        .field("LookAtOffset", &AS_ActionCamera::LookAtOffset)
        .field("lookAtPosition", &AS_ActionCamera::lookAtPosition)
        .field("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)
        .field("onWallCollision", &AS_ActionCamera::onWallCollision)
        .field("HaveAnotherTimeSytem", &AS_ActionCamera::HaveAnotherTimeSytem)
        .op("ActionBullet", &AS_ActionCamera::ActionBullet)
        .op("TimeSet", &AS_ActionCamera::TimeSet)
        .op("TimeSetNow", &AS_ActionCamera::TimeSetNow)
        .op("SetLookAtPosition", &AS_ActionCamera::SetLookAtPosition)
        .op("ResetFOV", &AS_ActionCamera::ResetFOV)
        .op("ClearTarget", &AS_ActionCamera::ClearTarget)
        .op("CameraActive", &AS_ActionCamera::CameraActive)
        .op("CameraRestore", &AS_ActionCamera::CameraRestore);
}

// ---- AS_ActionPreset --------------------------------------------------------------------

void AS_ActionPreset::awake() { ActionCam = world().findObjectOfType<AS_ActionCamera>(); }

void AS_ActionPreset::start() {
    // A second look for a camera that was not there at awake; one already assigned is kept.
    if (!ActionCam) ActionCam = world().findObjectOfType<AS_ActionCamera>();
}

void AS_ActionPreset::Shoot(GameObject* bullet) {
    // A null bullet skips the hook, which is why the presets' onShoot can use the bullet
    // unchecked. The redraw below still happens.
    if (AS_ActionCamera* c = cam(); c && bullet) onShoot(*c, bullet);
    // Each bullet gets its own draw: the next one is offered a fresh preset.
    if (AS_ActionCamera* c = cam()) c->refreshLink();
}

namespace {
void noteSighted(AS_ActionCamera& c, AS_BulletHiter* receiver) {
    c.Detected = true;
    c.ObjectLookAtRoot = receiver ? receiver->RootObject.get() : nullptr;
}
} // namespace

void AS_ActionPreset::FirstDetected(GameObject* bullet, AS_BulletHiter* receiver, Vec3 point) {
    AS_ActionCamera* c = cam();
    if (!c) return;
    // The hook runs before the sighting is noted, so inside it Detected still tells of earlier
    // sightings only.
    onFirstDetected(*c, bullet, receiver, point);
    noteSighted(*c, receiver);
}

void AS_ActionPreset::TargetDetected(GameObject* bullet, AS_BulletHiter* receiver, Vec3 point) {
    AS_ActionCamera* c = cam();
    if (!c) return;
    onTargetDetected(*c, bullet, receiver, point);
    noteSighted(*c, receiver);
}

void AS_ActionPreset::TargetHited(GameObject* bullet, AS_BulletHiter* receiver, Vec3 point) {
    AS_ActionCamera* c = cam();
    if (!c) return;
    onTargetHited(*c, bullet, receiver, point);
    // Set after the hook because a hook may call ClearTarget, which resets it. OnBulletDestroy
    // relies on it to tell a hit from a miss.
    c->HitTarget = true;
    c->PositionHit = point;
}

// A bullet that hit leaves its closing shot to run until the deadline; one that missed ends the
// action at once.
void AS_ActionPreset::OnBulletDestroy() {
    AS_ActionCamera* c = cam();
    if (!c || c->HitTarget) return;
    c->ClearTarget();
    c->timeScaleTarget = 1;
    // Lets update bring the speed back to 1 even where another time system normally has control.
    c->timeSetByASK = true;
}

// False without terrain in the scene or with nothing below, and ground is then unchanged. The ray
// itself may stop at other colliders than the terrain.
bool AS_ActionPreset::GroundHit(Vec3 position, Vec3& ground) const {
    if (!world().findObjectOfType<TerrainCollider>()) return false;
    auto hit = world().module<Physics>().raycast(position, Vec3(0, -1, 0));
    if (!hit) return false;
    ground = hit->point;
    return true;
}

Vec3 AS_ActionPreset::AboveTerrain(Vec3 position) const {
    if (!world().findObjectOfType<TerrainCollider>()) return position;
    // The ray starts 100 units up so that it meets the surface from above even when the point lies
    // under it. The point is only ever lifted: height 2 under ground at 5 becomes 5, height 8
    // stays.
    auto hit = world().module<Physics>().raycast(position + Vec3(0, 100, 0), Vec3(0, -1, 0));
    if (hit && position.y < hit->point.y) position.y = hit->point.y;
    return position;
}

// Picks from a square of side 2 * size, not a circle, and leaves the height alone.
Vec3 AS_ActionPreset::RandomAround(Vec3 position, float size) const {
    Random& r = world().random();
    return position + Vec3(r.range(-size, size), 0, r.range(-size, size));
}

// With ZoomMulti 3 and k 2 the spot is 3 units to the bullet's right and 6 behind it.
Vec3 AS_ActionPreset::beside(GameObject* bullet, float k) const {
    return bullet->position() + bullet->right() * ZoomMulti - bullet->forward() * k * ZoomMulti;
}

void AS_ActionPreset::bind(Registry& r) {
    r.type<AS_ActionPreset>("AS_ActionPreset")
        .field("ActionCam", &AS_ActionPreset::ActionCam)
        .field("ZoomMulti", &AS_ActionPreset::ZoomMulti);
}

// ---- the five presets -------------------------------------------------------------------

void AP_BulletFollowPreset::onShoot(AS_ActionCamera& c, GameObject* bullet) {
    detected = false;
    c.FOVTarget = 20;
    // Cleared for each shot, as onFirstDetected ignores a sighting while an action runs.
    c.InAction = false;
    c.ObjectLookAt = bullet;
    c.SetPosition(bullet->position(), false);
}

void AP_BulletFollowPreset::onFirstDetected(AS_ActionCamera& c, GameObject* bullet, AS_BulletHiter*, Vec3) {
    // Only the first sighting opens the action; later ones must not restart its clock or move the
    // camera.
    if (c.InAction || !bullet) return;
    c.ObjectLookAt = bullet;
    c.Follow = true;
    c.ActionBullet(10);
    c.SlowmotionNow(0.5f, 3);
    c.LengthMult = 0.2f;
    c.SetPosition(beside(bullet, 1), false);
    c.CameraOffset = Vec3(-1, 0, 0);
    // Remembered until the next shot; onTargetHited chooses its ending by it.
    detected = true;
}

void AP_BulletFollowPreset::onTargetDetected(AS_ActionCamera& c, GameObject* bullet, AS_BulletHiter*, Vec3) {
    // After a hit, further targets on the bullet's path no longer change the shot.
    if (c.HitTarget || !bullet) return;
    c.Follow = true;
    c.ActionBullet(10);
    // Eased rather than immediate: from 0.5 the next frame gives 0.2575, and so on down to near
    // standstill.
    c.Slowmotion(0.015f, 10);
    c.LengthMult = 0.2f;
    c.SetPosition(beside(bullet, 1), false);
    c.CameraOffset = Vec3(1, 0, 0);
}

void AP_BulletFollowPreset::onTargetHited(AS_ActionCamera& c, GameObject* bullet, AS_BulletHiter*, Vec3 point) {
    if (!detected) {
        // The look-ahead never saw this animal: a shot the hunter did not line up fails.
        if (HuntBoard* gm = HuntBoard::live()) gm->LevelFail();
        c.FOVTarget = 20;
        c.ActionBullet(2);
        c.ObjectLookAt = nullptr;
        // Slow time ends 0.4 seconds before the action does, so the speed is already returning to
        // normal when the player's view comes back.
        c.SlowmotionNow(0.1f, 1.6f);
        c.Follow = false;
        // The bullet may be gone by now; the camera's own forward then stands in for its
        // direction.
        Vec3 back = bullet ? bullet->forward() : c.gameObject()->forward();
        c.SetPosition(point - back * 5 * ZoomMulti, false);
        c.lookAtPosition = point;
    } else {
        c.ActionBullet(2);
        c.ObjectLookAt = nullptr;
        c.SlowmotionNow(0.1f, 1.6f);
        c.Follow = false;
        // Aims the easing at where the camera already is, which stops it there for the closing
        // shot.
        c.SetPosition(c.gameObject()->position(), c.Detected);
        c.FOVTarget = c.fovTemp;
    }
}

void AP_BulletFollowPreset::bind(Registry& r) {
    r.type<AP_BulletFollowPreset>("AP_BulletFollowPreset")
        .inherits<AS_ActionPreset>("AS_ActionPreset")
        .field("detected", &AP_BulletFollowPreset::detected);
}

void FastPresetBase::onShoot(AS_ActionCamera& c, GameObject* bullet) {
    c.FOVTarget = 20;
    c.SetPosition(bullet->position(), false);
}

void FastPresetBase::onFirstDetected(AS_ActionCamera& c, GameObject*, AS_BulletHiter*, Vec3) {
    // Slows time briefly without taking the screen; the camera cuts in only at onTargetDetected.
    if (!c.InAction) c.Slowmotion(0.5f, 0.3f);
}

void AP_FastHit::onTargetDetected(AS_ActionCamera& c, GameObject*, AS_BulletHiter* receiver, Vec3 point) {
    GameObject* at = receiver ? receiver->gameObject() : nullptr;
    c.ObjectLookAt = at;
    c.Follow = false;
    c.Slowmotion(0.2f, 0.2f);
    // A receiver's own position is preferred to the hit point, matching the object the camera
    // looks at.
    c.SetPositionDistance(at ? at->position() : point, false);
    c.ActionBullet(2);
}

void AP_FastHit::onTargetHited(AS_ActionCamera& c, GameObject*, AS_BulletHiter* receiver, Vec3 point) {
    // Placed now only if no sighting came before; otherwise the camera keeps the spot it has.
    if (!c.Detected) c.SetPositionDistance(receiver ? receiver->gameObject()->position() : point, false);
    c.FOVTarget = c.fovTemp;
    c.ObjectFollowing = nullptr;
    // With no object to track, the look point stays at its last place while the animal moves on.
    c.ObjectLookAt = nullptr;
    c.Follow = false;
}

void AP_FastHit::bind(Registry& r) { r.type<AP_FastHit>("AP_FastHit").inherits<AS_ActionPreset>("AS_ActionPreset"); }

void HitSlowPresetBase::onTargetDetected(AS_ActionCamera& c, GameObject*, AS_BulletHiter*, Vec3 point) {
    c.lookAtPosition = point;
    c.Follow = false;
    // Slow time and the action below both last 3 real seconds, so they end together unless a hit
    // restarts them.
    c.SlowmotionNow(0.02f, 3);
    c.SetPositionDistance(point, false);
    c.ActionBullet(3);
    c.FOVTarget = 35;
}

void HitSlowPresetBase::onTargetHited(AS_ActionCamera& c, GameObject*, AS_BulletHiter*, Vec3 point) {
    if (!c.Detected) c.SetPositionDistance(point, false);
    c.ActionBullet(3);
    // The derived preset supplies the strength and length of the slowdown, which replace those set
    // at detection.
    c.SlowmotionNow(hitSlow(), hitSlowDuration());
    c.ObjectFollowing = nullptr;
    c.ObjectLookAt = nullptr;
    c.Follow = false;
}

void AP_HitSlowPreset::bind(Registry& r) {
    r.type<AP_HitSlowPreset>("AP_HitSlowPreset").inherits<AS_ActionPreset>("AS_ActionPreset");
}

void AP_SlowHitPreset::bind(Registry& r) {
    r.type<AP_SlowHitPreset>("AP_SlowHitPreset").inherits<AS_ActionPreset>("AS_ActionPreset");
}

// This preset never calls ActionBullet, so the scene's cameras stay on and the player sees the
// slowdown from their own view.
void AP_Slowmotion::onShoot(AS_ActionCamera& c, GameObject*) {
    c.ObjectFollowing = nullptr;
    c.ObjectLookAt = nullptr;
    c.InAction = false;
    c.Follow = false;
    c.FOVTarget = 20;
}

void AP_Slowmotion::onFirstDetected(AS_ActionCamera& c, GameObject* bullet, AS_BulletHiter*, Vec3) {
    if (c.InAction || !bullet) return;
    c.Follow = true;
    c.SetPosition(beside(bullet, 2), false);
    c.Slowmotion(0.1f, 1);
}

void AP_Slowmotion::onTargetHited(AS_ActionCamera& c, GameObject*, AS_BulletHiter*, Vec3) {
    // Resets the view only; slow motion already started runs on to its own deadline.
    c.ClearTarget();
    c.FOVTarget = c.fovTemp;
}

void AP_Slowmotion::bind(Registry& r) {
    r.type<AP_Slowmotion>("AP_Slowmotion").inherits<AS_ActionPreset>("AS_ActionPreset");
}
