// The action camera: a second camera of a hunting scene that takes the view while a bullet
// flies. It borrows the screen from every other camera, follows or waits for the bullet,
// looks at the target, slows game time and gives the view back when its action time runs
// out. One preset per bullet decides where it goes and how slow time runs at each of the
// bullet's events (BulletPresetHooks in bullet.h).
//
// All of its timing is real time: an action at time scale 0.01 still lasts its duration in
// wall-clock seconds. A pause stops that clock too (Time::liveTime), and the camera stands.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "weapon/bullet.h"

namespace ws {
class Registry;
class Engine;
} // namespace ws

class AS_ActionPreset;

class AS_ActionCamera : public ws::Behaviour {
public:
    /// The presets bullets may get.
    std::vector<ws::Ref<AS_ActionPreset>> ActionPresets;
    /// Field of view the camera eases towards, degrees (typical 20-60).
    float FOVTarget = 0;
    /// Its position becomes the look-at point every physics step.
    ws::Ref<ws::GameObject> ObjectLookAt;
    /// Cleared by presets; not read.
    ws::Ref<ws::GameObject> ObjectFollowing;
    /// The animal the bullet has found ahead.
    ws::Ref<ws::GameObject> ObjectLookAtRoot;
    /// Point of the last hit.
    ws::Vec3 PositionHit{};
    ws::Vec3 PositionLookAt{};
    float Raduis = 5;
    /// Real seconds an action lasts. Typical 2.
    float TimeDuration = 2;
    /// Real seconds a slow-motion request lasts. Typical 2.
    float SlowTimeDuration = 2;
    /// Preset used when RandomIndex is off.
    int PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    /// The bullet has reported a target ahead.
    bool Detected = false;
    /// The bullet has hit a receiver.
    bool HitTarget = false;
    float TimeChangeSpeed = 10;
    /// Real time at which the action / the slow motion started, seconds.
    double timeTemp = 0;
    double slowtimeTemp = 0;
    /// Enabled state of each camera of `cams` and of its object's listener before the takeover.
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    /// Time scale that time eases towards.
    float timeScaleTarget = 1;
    /// The scene cameras are taken over.
    bool cameraTemp = false;
    /// Keep the camera behind the look-at point.
    bool Follow = false;
    /// Base distance from the look-at point, metres. Typical 15.
    float Length = 15;
    float LengthMult = 0;
    float lengthCast = 0;
    /// Position interpolation per physics step; 1 and more snap.
    float Damping = 10;
    /// Layer the collision rays ignore.
    int IgnoreCameraLayer = 11;
    /// Extra length of the backward collision ray, metres.
    float ColliderOffset = 1;
    /// The light's object, switched on exactly while the camera is.
    ws::Ref<ws::GameObject> SpotLight;
    /// The camera on the action camera's own object (first frame).
    ws::Ref<ws::Camera> MainCamera;
    /// The action camera owns the time scale now.
    bool timeSetByASK = false;
    float fovTemp = 0;
    /// The cameras found at takeover, in the order their states were recorded.
    std::vector<ws::Ref<ws::Camera>> cams;
    ws::Vec3 CameraOffset{};
    ws::Vec3 cameraPosition{};
    ws::Vec3 LookAtOffset{};
    ws::Vec3 lookAtPosition{};
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    /// Another part of the game (pauses, panels, bullet time) drives the time scale: only
    /// this camera's own slow motion touches it. Hunting scenes set it.
    bool HaveAnotherTimeSytem = false;

    /// The platform's physics step on the first frame (1 before that).
    static float initialFixedTimeStep;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    /// A preset for the next bullet: random, or PresetIndex when RandomIndex is off and it
    /// is in range; null when there are none.
    AS_ActionPreset* GetPresets();
    void SetPosition(ws::Vec3 position, bool blend);
    void SetPositionDistance(ws::Vec3 position, bool blend);
    void SetFOV(float target, bool blend);
    void ResetFOV();
    /// Starts an action of `duration` real seconds.
    void ActionBullet(float duration);
    void setTarget();
    void Slowmotion(float scale, float duration);
    void SlowmotionNow(float scale, float duration);
    void SlowmotionOnce(float scale, float duration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetLookAtPosition(ws::Vec3 point);
    /// Ends the action and gives the view back.
    void ClearTarget();
    void CameraActive();
    void CameraRestore();

    /// Offers a freshly chosen preset to the next bullet.
    void refreshLink();
    /// The next bullet (the bullet-time shot) gets no preset, and a running action ends and
    /// hands the time back first. Does nothing when the world has no action camera.
    static void sitOutNextBullet(ws::Engine& world);

    static void bind(ws::Registry& r);

private:
    void collectCameras(std::vector<ws::Camera*>& out);
    void applyTime(float scale);
    std::vector<ws::Camera*> scratch_;
    std::vector<ws::Component*> typeScratch_;
    bool linkMuted_ = false;
};

/// Base of the presets: what a bullet's events do to the camera. A bullet's event runs the
/// preset's own reaction (the on* hooks, only while there is an action camera), then records
/// on the camera what every preset records: the target sighted, the point hit.
class AS_ActionPreset : public ws::Behaviour, public BulletPresetHooks {
public:
    /// The scene's action camera (looked up when created and on the first frame).
    ws::Ref<AS_ActionCamera> ActionCam;
    /// Distance factor of the camera from the bullet or the target. Typical 1.
    float ZoomMulti = 1;

    void awake() override;
    void start() override;

    // What the bullet calls.
    void Shoot(ws::GameObject* bullet) final;
    void FirstDetected(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) final;
    void TargetDetected(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) final;
    void TargetHited(ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) final;
    void OnBulletDestroy() override;

    /// The ground straight below `position` (only when the scene has a terrain); false when none.
    bool GroundHit(ws::Vec3 position, ws::Vec3& ground) const;
    /// `position` raised to the terrain when it lies below it (ray from 100 units above).
    ws::Vec3 AboveTerrain(ws::Vec3 position) const;
    /// A random point within +-size on x and z around `position`.
    ws::Vec3 RandomAround(ws::Vec3 position, float size) const;

    static void bind(ws::Registry& r);

protected:
    /// The preset's reactions; `bullet` is never null at the launch, may be at the others.
    virtual void onShoot(AS_ActionCamera& c, ws::GameObject* bullet) {}
    virtual void onFirstDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) {}
    virtual void onTargetDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) {}
    virtual void onTargetHited(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) {}
    /// The bullet's position + its right x ZoomMulti - its forward x k x ZoomMulti.
    ws::Vec3 beside(ws::GameObject* bullet, float k) const;
    AS_ActionCamera* cam() const { return ActionCam.get(); }
};

class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    /// The launch look-ahead found the target.
    bool detected = false;
    static void bind(ws::Registry& r);

protected:
    void onShoot(AS_ActionCamera& c, ws::GameObject* bullet) override;
    void onFirstDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    void onTargetDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    void onTargetHited(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
};

/// The quick presets: the camera starts at the muzzle with a narrow view and slows time a
/// little when the bullet first sights a target (AP_FastHit, AP_HitSlowPreset, AP_SlowHitPreset).
class FastPresetBase : public AS_ActionPreset {
protected:
    void onShoot(AS_ActionCamera& c, ws::GameObject* bullet) override;
    void onFirstDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
};

class AP_FastHit : public FastPresetBase {
public:
    static void bind(ws::Registry& r);

protected:
    void onTargetDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    void onTargetHited(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
};

/// What AP_HitSlowPreset and AP_SlowHitPreset share; they differ in the hit's slow motion.
class HitSlowPresetBase : public FastPresetBase {
protected:
    void onTargetDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    void onTargetHited(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    /// Time scale and real seconds of the slow motion at the hit.
    virtual float hitSlow() const = 0;
    virtual float hitSlowDuration() const = 0;
};

class AP_HitSlowPreset : public HitSlowPresetBase {
public:
    static void bind(ws::Registry& r);

protected:
    float hitSlow() const override { return 0.03f; }
    float hitSlowDuration() const override { return 2; }
};

class AP_SlowHitPreset : public HitSlowPresetBase {
public:
    static void bind(ws::Registry& r);

protected:
    float hitSlow() const override { return 0.01f; }
    float hitSlowDuration() const override { return 3; }
};

class AP_Slowmotion : public AS_ActionPreset {
public:
    static void bind(ws::Registry& r);

protected:
    void onShoot(AS_ActionCamera& c, ws::GameObject* bullet) override;
    void onFirstDetected(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
    void onTargetHited(AS_ActionCamera& c, ws::GameObject* bullet, AS_BulletHiter* receiver, ws::Vec3 point) override;
};
