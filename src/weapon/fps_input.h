// The look-and-fire controls of the hunter's player object: FPSInputController turns the
// input axes and buttons into look input and rifle commands, measures the crosshair's
// distance, switches outlines and decides the last-target shot; GunHanddle holds the rifles
// and forwards commands to the active one; MouseLock locks the pointer.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class Gun;
class FPSController;

class GunHanddle : public ws::Behaviour {
public:
    /// The view camera, given to every rifle as its NormalCamera.
    ws::Ref<ws::Camera> FPScamera;
    /// The rifles; the Gun behaviours of the active children when empty on the first frame.
    std::vector<ws::Ref<Gun>> Guns;
    /// Index of the active rifle in Guns.
    int GunIndex = 0;
    /// The active rifle, or empty.
    ws::Ref<Gun> CurrentGun;

    void start() override;
    /// Activates Guns[index] alone; out of range leaves every rifle off.
    void SwitchGun(int index);
    /// The next rifle, wrapping to the first.
    void SwitchGun();
    void Zoom1();
    void Zoom();
    void TrueZoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(ws::Vec3 delta);
    void Shoot();
    void HoldBreath(int noiseMult);
    void Hide(ws::GameObject* object, bool show) {}

    static void bind(ws::Registry& r);

private:
    bool warnedCamera_ = false;
};

class FPSInputController : public ws::Behaviour {
public:
    /// The crosshair rests on the level's last target far enough for a bullet-time shot.
    static bool isLast;
    /// The bullet-time target when that shot was fired; nothing reads it.
    static ws::Ref<ws::GameObject> pos;
    static bool islookAt;
    static ws::Ref<FPSInputController> ins;

    /// The on-screen fire button; hidden for 2.6 s after each shot.
    ws::Ref<ws::GameObject> shootButton;
    /// The camera whose view is ray-cast.
    ws::Ref<ws::Camera> mainCamera;
    /// The HUD's zoom slider (the rifles use their own `zoomDelt`).
    ws::Ref<ws::Slider> zoomSlider;
    /// The latest view ray-cast (valid while hitValid(): its pointers are raw).
    ws::RayHit hit;
    /// False while the rifle lowers and raises the scope by itself after a zoomed shot.
    bool iszonm = true;

    void awake() override;
    void start() override;
    void update() override;

    /// The zoom slider moved: the scope follows it (up above 0).
    void SliderValueForZoom();
    void Killpanel();
    void EnableShot();
    void cancelZoom();
    void EnableZoom();
    void alert();

    float dist() const { return dist_; }
    /// Whether `hit` holds a hit whose object still exists (it may be destroyed between
    /// this controller's frame step and a later reader's).
    bool hitValid() const { return bool(hitObject_); }

    static void bind(ws::Registry& r);

private:
    void viewRay();
    /// The round the view points now would kill the animal under the crosshair, by the hunt's
    /// damage rules (zone, rifle, bullet, distance); false when no animal is under it.
    bool viewShotKills() const;
    /// The player's own scope command: it ends the rifle's lowering and raising after a shot,
    /// so that the player's choice stands.
    void playerTakesScope();
    /// The scope of the rifle in hand is up.
    bool scopeUp() const;
    bool reloadSeen_ = false;
    /// The scope state to come back to once a reload ends (the player may change it meanwhile).
    bool scopeAfterReload_ = false;
    ws::Ref<GunHanddle> gunHanddle_;
    ws::Ref<FPSController> FPSmotor_;
    float dist_ = 0;
    ws::Ref<ws::GameObject> hitObject_;
    std::vector<ws::GameObject*> enemies_;
};

/// Locks the pointer.
class MouseLock {
public:
    static bool mouseLocked;
    /// Records the wish; the lock follows the cursor's visibility.
    static void MouseLocked(bool value);
};
