// The rifle: its five-state weapon cycle driven by its clips, the scope with the zoom slider,
// the ordinary shot and the last-target shot, the sway of the model and the crosshair.
//
// One per rifle model under the player object; GunHanddle switches exactly one on. A shot
// is taken only when the cycle (GunState) is Ready.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace ws {
class Registry;
class ClipPlayer;
class NavSystem;
} // namespace ws

class FPSController;
class FPSInputController;

/// The rifle's weapon cycle. The numbers are what scenes, the console and scripts read as
/// `gunState`, so they stay as they are.
enum class GunState : int {
    Ready = 0,       ///< chambered, or about to chamber / reload
    Cooldown = 1,    ///< after a bolt-action shot, CooldownTime before the bolt
    Bolt = 2,        ///< the bolt clip runs; the case is ejected at BoltTime
    ReloadStart = 3, ///< a reload is asked for
    Reload = 4,      ///< the reload clip runs
};

class Gun : public ws::Behaviour {
public:
    // ---- process-wide -----------------------------------------------------------------
    /// The last rifle created (the active one once the holder has switched).
    static ws::Ref<Gun> ins;
    /// A reload is in progress (cleared 0.6 s after the last reload frame).
    static bool isReloading;
    /// The active rifle's `Zooming`, copied every physics step.
    static bool isZooming;
    /// Not used.
    static int valuezoom;

    // ---- designer fields, in declaration order ----------------------------------------
    /// The rifle is the active one; an inactive rifle neither fires nor runs its cycle.
    bool Active = true;
    /// Template of the ordinary bullet (carries AS_Bullet).
    ws::Ref<ws::GameObject> Bullets;
    /// Templates of the bullet-time bullet for bullet numbers 0 to 5; the seventh is never used.
    ws::Ref<ws::GameObject> BulletSlowMotion, BulletSlowMotion2, BulletSlowMotion3, BulletSlowMotion4,
        BulletSlowMotion5, BulletSlowMotion6, BulletSlowMotion7;
    /// The muzzle: bullet-time bullets start here.
    ws::Ref<ws::GameObject> FirePosition;
    /// Seconds before an ordinary bullet is removed. Typical 5.
    float LifeTimeBullet = 5;
    /// Template of an ejected cartridge case.
    ws::Ref<ws::GameObject> Shell;
    /// Where cases are ejected.
    ws::Ref<ws::GameObject> ShellSpawn;
    /// The view camera whose field of view the scope changes (set by the rifle holder).
    ws::Ref<ws::Camera> NormalCamera;
    /// Minimum seconds between two shots. Typical 0.2.
    float FireRate = 0.2f;
    /// Vertical kick per shot, degrees. Typical 10.
    float KickPower = 10;
    /// Copy of the zoom state kept for the campaign modes.
    bool tempZoom = false;
    /// Field of view (degrees) per zoom step; index = whole part of the slider's value.
    std::vector<float> ZoomFOVLists;
    /// Zoom step of the scroll/toggle commands (switches the scope overlay only).
    int IndexZoom = 0;
    /// Aim offset of every ordinary shot, milliradians right (x) and up (y) of the view's
    /// line (z unused).
    ws::Vec3 Offset{};
    /// Seconds after a bolt-action shot before the bolt is worked. Typical 0.8.
    float CooldownTime = 0.8f;
    /// Normalized time of the bolt clip at which the case is ejected. Typical 0.35.
    float BoltTime = 0.35f;
    /// Crosshair texture drawn while not zoomed.
    std::string CrosshairImg;
    /// Not used.
    std::string CrosshairZoom;
    /// Hide the rifle model while zoomed.
    bool HideGunWhileZooming = true;
    ws::AudioClip SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    /// Look sensitivity factor while not zoomed. Typical 1.
    float MouseSensitive = 1;
    /// The scope is up.
    bool Zooming = false;
    /// Semi-automatic (no bolt cycle).
    bool SemiAuto = false;
    /// Reloading does not use up the spare ammunition.
    bool InfinityAmmo = true;
    /// Bullets per shot. Typical 1.
    int BulletNum = 1;
    /// Scatter of a shot: up to this many milliradians either way, right and up, off the
    /// view's line (drawn evenly). Typical 0.
    int Spread = 0;
    /// Cartridges in the magazine, not counting the chambered one. Typical 30.
    int Clip = 30;
    /// Magazine capacity. Typical 30.
    int ClipSize = 30;
    /// Chambered cartridge, 0 or 1.
    int AmmoIn = 1;
    /// Spare cartridges. Typical 90.
    int AmmoPack = 90;
    /// Not used.
    int AmmoPackMax = 90;
    /// Resting field of view of the view camera, degrees (set by the holder and on the first frame).
    float fovTemp = 60;
    /// Clip names of the cycle.
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    /// The scope overlay, shown while zoomed.
    ws::Ref<ws::GameObject> scope;
    /// The last spawned bullet.
    ws::Ref<ws::GameObject> bullet;
    /// The look controller, found on the first frame under the hierarchy's root.
    ws::Ref<FPSController> FPSmotor;
    /// Not used.
    ws::Ref<FPSInputController> FPS;
    /// The zoom slider: its value picks the field of view.
    ws::Ref<ws::Slider> zoomDelt;
    /// The shot countdown of the hunting controller is running.
    bool isstarttt = false;
    /// Ordinary shots spawn bullets; false after the bullet-time shot until the controller sets it again.
    bool isrunagain = true;
    /// Not used.
    bool isstartca = false;

    // ---- lifecycle --------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onGui() override;

    // ---- operations -------------------------------------------------------------------
    /// Switches the rifle in or out: resets the zoom, drops the model and restores the view.
    void SetActive(bool active);
    void Shoot();
    /// Toggles the scope.
    void Zoom();
    void TrueZoom();
    /// Zoom on exactly while the slider is above 0.
    void ZoomFromHand();
    void ZoomToggle();
    void ZoomDelta(int plus);
    /// The mouse wheel: `notches` whole zoom steps in (positive) or out on the zoom slider,
    /// within the slider and this rifle's ZoomFOVLists; the slider's own binding then
    /// raises the scope above 0 and lowers it at 0. Without a slider, ZoomDelta per notch.
    void ZoomStep(int notches);
    void OffsetAdjust(ws::Vec3 adj);
    /// Starts a reload; only when ready.
    void Reload();
    void DisableReload();
    /// Delayed call "animal": the herd alert.
    void animal();
    void slowStart();
    /// Animation event of the scene: the bullet-time bullet at the muzzle, the target frozen.
    void startcamm();
    void Zoomone() {}

    // ---- read by tests and the console ------------------------------------------------
    GunState gunState() const { return gunState_; }
    /// Whether a press of fire would shoot now: chambered, the bolt and cooldown done (what
    /// a player sees of the rifle; the autoplayer waits for it).
    bool readyToFire(double now) const {
        return Active && now > timefire_ + FireRate && gunState_ == GunState::Ready && AmmoIn >= 1;
    }
    bool boltout() const { return boltout_; }
    float mouseSensitiveZoom() const { return MouseSensitiveZoom_; }

    static void bind(ws::Registry& r);

private:
    void ejectShell();
    void freezeTarget(ws::GameObject* target, bool pathAlways);
    /// The bullet-time template of the chosen bullet's flight (carry::currentbullet).
    ws::GameObject* slowMotionTemplate() const;
    /// Copies that template at the muzzle into `bullet`, dressed in the chosen bullet's model.
    void launchBulletTime();
    ws::Quat viewRotation() const;
    ws::Text* zoomLabel();

    bool isStart_ = false;
    bool addMuzzle_ = false;
    float MouseSensitiveZoom_ = 0.5f;
    bool boltout_ = false;
    double timefire_ = -1e9;
    double cooldowntime_ = -1e9;
    GunState gunState_ = GunState::Ready;
    ws::Quat rotationTemp_;
    ws::Vec3 positionTemp_{};
    ws::Ref<ws::AudioSource> audiosource_;
    ws::Ref<ws::ClipPlayer> anim_;
    ws::Ref<ws::NavSystem> nav_;
    bool navLooked_ = false;
    ws::Ref<ws::Slider> labelOf_;
    ws::Ref<ws::Text> label_;
    bool warnedNoCamera_ = false;
};
