/*
 * Hands one registry to the static bind of each weapon behaviour in turn. It keeps no state, and
 * what a type exposes is decided in that type's own bind.
 */
#include "weapon/register.h"

#include "weapon/action_camera.h"
#include "weapon/aim_scripts.h"
#include "weapon/bullet.h"
#include "weapon/bullet_cam_skip.h"
#include "weapon/camera_effect.h"
#include "weapon/follow_cameras.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input.h"
#include "weapon/gun.h"
#include "weapon/slow_motion.h"

// A new behaviour needs its header included above and its own bind call here, or this function
// leaves it unregistered. One header can supply several types: slow_motion.h brings
// slowMotionBulletImpact, stopCam, Breaks and breakone.
void registerWeaponTypes(ws::Registry& r) {
    Gun::bind(r);
    CharacterMotor::bind(r);
    FPSController::bind(r);
    GunHanddle::bind(r);
    FPSInputController::bind(r);
    AS_Bullet::bind(r);
    AS_BulletHiter::bind(r);
    Hit_Head::bind(r);
    Hit_Body::bind(r);
    Hit_Normal::bind(r);
    slowMotionBulletImpact::bind(r);
    stopCam::bind(r);
    BulletCamSkip::bind(r);
    Breaks::bind(r);
    breakone::bind(r);
    AS_ActionCamera::bind(r);
    AS_ActionPreset::bind(r);
    AP_BulletFollowPreset::bind(r);
    AP_FastHit::bind(r);
    AP_HitSlowPreset::bind(r);
    AP_SlowHitPreset::bind(r);
    AP_Slowmotion::bind(r);
    STartCAmeraANIMATion::bind(r);
    Deathcamstart::bind(r);
    Startanimcameratest::bind(r);
    CameraEffect::bind(r);
    ExplosionMat::bind(r);
    AimAndShoot::bind(r);
    MouseDragRotate::bind(r);
    AS_rotation::bind(r);
    RotateObject::bind(r);
    Outline_LookAt::bind(r);
    Outloine_Controller::bind(r);
}
