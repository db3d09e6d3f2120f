#include "weapon/register.h"

#include "weapon/bullet.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input.h"
#include "weapon/gun.h"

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
}
