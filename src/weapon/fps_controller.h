// The first-person look controller: look input to a target angle pair, a lagging view that
// follows it, scope sway damped by held breath, the shot kick, per-mode look limits, and the
// camera bob and tilt of the physics step. Also forwards walking input to the CharacterMotor.
#pragma once

#include "platform/behaviour.h"
#include "platform/camera.h"

namespace ws {
class Registry;
class CharacterMover;
} // namespace ws

/// The player body's mover: a requested direction, a jump request and a speed multiplier
/// turned into moves of the CharacterMover on the same object (none: it only records them).
class CharacterMotor : public ws::Behaviour {
public:
    /// Walking speed, units per second. Typical 4.
    float speed = 4;
    /// Multiplies the speed (a run boost); FPSController pulls it back toward 1. Typical 1.
    float speedMultiplier = 1;
    /// Requested move direction in world axes, length 0..1.
    ws::Vec3 inputMoveDirection{};
    /// Jump requested this frame (recorded only; the hunter stands on a firing spot).
    bool inputJump = false;

    /// Velocity of the character collider, units per second (zero without a mover).
    ws::Vec3 velocity() const;
    void update() override;

    static void bind(ws::Registry& r);
};

class FPSController : public ws::Behaviour {
public:
    /// The character motor of the same object (found on the first frame).
    ws::Ref<CharacterMotor> motor;
    /// The view camera; the first camera among the children when empty.
    ws::Ref<ws::Camera> FPSCamera;
    /// The object whose local rotation is the view; the controller's own when empty.
    ws::Ref<ws::GameObject> FPSmain;
    /// The camera that draws the rifle model (HideGun switches it).
    ws::Ref<ws::Camera> GunView;
    /// Sensitivity factors, set every frame by the active rifle. Typical 1.
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    /// Degrees per unit of look input. Typical 15.
    float sensitivityX = 15;
    float sensitivityY = 15;
    /// The player's look sensitivity setting as a factor (1 at 100 %), read from the store
    /// on the first frame; it scales mouse and touch look alike.
    float lookSensitivity = 1;
    /// The stored invert-look choice: pushing the look up turns the view down.
    bool invertLook = false;
    /// Look limits, degrees.
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    /// Lag divisor: the view closes 1/delayMouse of the gap each frame. Typical 3.
    float delayMouse = 3;
    /// Sway amplitudes. Typical 0.1.
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    /// Sway on (the scope is up).
    bool Noise = false;
    /// Last movement input given to Move (x sideways, z forward).
    ws::Vec3 direction{};
    /// Change of the view camera's world Euler angles since the previous frame, degrees.
    ws::Vec3 rotationDif{};
    /// Running difference of the view camera's local position.
    ws::Vec3 positionDif{};

    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// Look input of this frame (x horizontal, y vertical; z unused).
    void Aim(ws::Vec3 dir);
    void Move(ws::Vec3 directionVector);
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float val);
    /// Vertical kick, degrees; decays one twentieth per frame.
    void Stun(float val);
    /// Temporary camera tilt, Euler degrees; settles back to zero.
    void CameraForceRotation(ws::Vec3 axis);
    void HideGun(bool visible);
    static float ClampAngle(float angle, float min, float max);
    /// Degrees the view turns per unit of look input now, horizontally and vertically.
    float lookDegreesX() const { return sensitivityX * sensitivityXMult * lookSensitivity; }
    float lookDegreesY() const { return sensitivityY * sensitivityYMult * lookSensitivity; }

    // Working state, for the rifle's sway and for tests.
    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }
    float rotationXtemp() const { return rotationXtemp_; }
    float rotationYtemp() const { return rotationYtemp_; }
    float stunY() const { return stunY_; }
    float breathHolderVal() const { return breathHolderVal_; }
    /// Turns the view so its centre ray passes through `worldPoint` (the console's `aim`).
    bool aimAt(ws::Vec3 worldPoint, std::string& why);

    static void bind(ws::Registry& r);

private:
    ws::GameObject* viewObject() const;
    ws::Vec3 mouseDirection_{};
    float rotationX_ = 0, rotationY_ = 0, rotationXtemp_ = 0, rotationYtemp_ = 0;
    ws::Quat originalRotation_;
    float noisedeltaX_ = 0, noisedeltaY_ = 0;
    float stunY_ = 0;
    float breathHolderValtarget_ = 1;
    float breathHolderVal_ = 1;
    ws::Vec3 lastRotation_{};
    ws::Vec3 localCameraPositionTemp_{};
    ws::Quat localCameraRotationTemp_;
    ws::Vec3 localCameraRotationOffset_{};
};
