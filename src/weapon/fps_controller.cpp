/*
 * Turns look and walk input into a view rotation, a camera motion and a move direction for the
 * body. The input methods mostly just store requests; update then moves a target angle pair, lets
 * the visible angles lag behind it, and rebuilds the view from the rotation saved in start.
 * Because of that, start must run before update or aimAt can give a meaningful view. The physics
 * step works separately on the camera's local pose, easing it toward the rest pose plus bob and
 * tilt.
 */
#include "weapon/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "state/hunt_rules.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "weapon/look_sensitivity.h"
#include "platform/stored_setting.h"
#include "state/stored_keys.h"

using namespace ws;

namespace {
Engine& world() { return *Engine::current(); }
// fmod keeps the sign and leaves a value inside one turn, so a single correction is enough: 270
// becomes -90 and -200 becomes 160.
float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}
} // namespace

// ---- CharacterMotor -------------------------------------------------------------------------

Vec3 CharacterMotor::velocity() const {
    auto* m = gameObject()->getComponent<CharacterMover>();
    return m ? m->velocity() : Vec3{};
}

void CharacterMotor::update() {
    // No request means no call to the mover at all. Otherwise the step is direction * speed *
    // multiplier * frame time: at speed 4, multiplier 1.7 and 0.02 s, a full-length direction
    // moves 0.136 units.
    if (inputMoveDirection.lengthSquared() <= 0) return;
    if (auto* m = gameObject()->getComponent<CharacterMover>())
        m->move(inputMoveDirection * (speed * speedMultiplier * float(world().time().deltaTime)));
}

void CharacterMotor::bind(Registry& r) {
    r.type<CharacterMotor>("CharacterMotor")
        .field("speed", &CharacterMotor::speed)
        .field("speedMultiplier", &CharacterMotor::speedMultiplier)
        .field("inputMoveDirection", &CharacterMotor::inputMoveDirection)
        .field("inputJump", &CharacterMotor::inputJump);
}

// ---- FPSController --------------------------------------------------------------------------

GameObject* FPSController::viewObject() const { return FPSmain ? FPSmain.get() : gameObject(); }

void FPSController::start() {
    // The stored setting is a percentage, so 50 becomes a factor of 0.5.
    lookSensitivity = float(look::storedPercent(world().store())) / 100.0f;
    invertLook = storedSetting(world().store(), keys::InvertLook, 0, 1, 0) == 1;
    // Modes up to Versus in the enum's order may look all the way round; later modes take their
    // horizontal limits from the selected level. Reordering the enum would change which modes get
    // which limits.
    if (modes::of(carry::currentMode) <= Mode::Versus) {
        minimumX = -360;
        maximumX = 360;
        minimumY = -50;
        maximumY = 50;
    } else {
        int lv = world().store().getInt("SelectedLevel");
        auto set = [&](float a, float b) {
            minimumX = a;
            maximumX = b;
            minimumY = -50;
            maximumY = 50;
        };
        // These levels set nothing, so the limits already held by the fields, whether defaults or
        // configured values, stay in force.
        switch (lv) {
        case 2:
        case 7:
        case 9:
        case 12:
            break;
        case 13:
        case 15:
        case 17:
        case 18:
            set(-120, 0);
            break;
        case 14:
            set(-60, 50);
            break;
        case 16:
            set(-36, 76);
            break;
        case 21:
        case 22:
        case 23:
        case 24:
            set(-360, 360);
            break;
        default:
            set(-50, 75);
        }
    }
    if (!FPSCamera) FPSCamera = gameObject()->getComponentInChildren<Camera>(true);
    if (FPSCamera) {
        // This is the rest pose that fixedUpdate eases back to, so it must be taken before any bob
        // has been applied.
        localCameraPositionTemp_ = FPSCamera->gameObject()->localPosition();
        localCameraRotationTemp_ = FPSCamera->gameObject()->localRotation();
        lastRotation_ = FPSCamera->gameObject()->eulerAngles();
    }
    motor = gameObject()->getComponent<CharacterMotor>();
    if (auto* rb = gameObject()->getComponent<RigidBody>()) rb->setFreezeRotation(true);
    // update and aimAt build the view from this rotation each time instead of turning the current
    // one, so errors do not pile up over frames.
    originalRotation_ = viewObject()->localRotation();
}

void FPSController::update() {
    const Time& t = world().time();
    float dt = float(t.deltaTime), ts = float(t.scale());
    // Pulls a boost back toward 1 by a share of the gap equal to the frame time: 1.7 at 0.02 s
    // becomes 1.686. A lasting run therefore needs Boost on every frame.
    if (motor) motor->speedMultiplier += (1 - motor->speedMultiplier) * dt;
    stunY_ -= stunY_ / 20.0f;
    if (Noise) {
        Random& r = world().random();
        float g = float(t.gameTime);
        float r1 = float(r.range(-10, 9)), r2 = float(r.range(-10, 9));
        // Each frame the sway closes a hundredth of the gap to a new random goal, which smooths
        // the jumps between draws. The time scale slows it in slow motion and stops it at zero.
        noisedeltaX_ += ts * (noiseX * std::cos(g) * r1 / 5.0f - noisedeltaX_) / 100.0f;
        noisedeltaY_ += ts * (noiseY * std::sin(g) * r2 / 5.0f - noisedeltaY_) / 100.0f;
    } else {
        noisedeltaX_ = noisedeltaY_ = 0;
    }
    // Input moves only the target angles here; the visible angles follow below. The sway is
    // multiplied by the breath value, so a fully held breath (0) removes it.
    rotationXtemp_ += mouseDirection_.x * lookDegreesX() + noisedeltaX_ * breathHolderVal_;
    rotationYtemp_ += (invertLook ? -mouseDirection_.y : mouseDirection_.y) * lookDegreesY() + noisedeltaY_ * breathHolderVal_;
    // A lag of 0 or less would divide by zero: the view then follows at once.
    float lag = delayMouse > 0 ? delayMouse : 1;
    // With a lag of 3 at normal time scale, a gap of 30 degrees shrinks to 20 and then to about
    // 13.3. At time scale 0 the view stands still while the target can still move.
    rotationX_ += (rotationXtemp_ - rotationX_) / lag * ts;
    rotationY_ += (rotationYtemp_ - rotationY_) / lag * ts;
    // A full turn is the same heading as 0. Both angles are reset together, because resetting one
    // alone would leave a gap of a whole turn for the lag to sweep through.
    if (rotationX_ >= 360 || rotationX_ <= -360) rotationX_ = rotationXtemp_ = 0;
    rotationX_ = ClampAngle(rotationX_, minimumX, maximumX);
    rotationY_ = ClampAngle(rotationY_, minimumY, maximumY);
    // The target pitch is limited too, so pushing on against the limit builds up no excess that
    // would have to be undone before the view turns back.
    rotationYtemp_ = ClampAngle(rotationYtemp_, minimumY, maximumY);
    // Up the screen is a turn about the left axis, so a positive angle lifts the view.
    viewObject()->setLocalRotation(originalRotation_ * Quat::angleAxis(rotationX_, Vec3::up()) *
                                   Quat::angleAxis(rotationY_ + stunY_, Vec3(-1, 0, 0)));
    // Eases a tenth of the way per frame, so holding the breath calms the sway gradually: 1, 0.9,
    // 0.81 and so on.
    breathHolderVal_ += (breathHolderValtarget_ - breathHolderVal_) / 10.0f;
    if (FPSCamera) {
        GameObject* c = FPSCamera->gameObject();
        Vec3 e = c->eulerAngles();
        rotationDif = e - lastRotation_;
        positionDif = c->localPosition() - positionDif;
        lastRotation_ = e;
    }
}

void FPSController::fixedUpdate() {
    // Half the real speed selects the bob: above 2 units per second it is the walk, above 6 the
    // run. Speed 4 gives 2 (walk); boosted by 1.7 it gives 3.4 (run).
    float s = (motor ? motor->velocity().length() : 0.0f) * 0.5f;
    float amp = 1, freq = 0;
    if (s > 3) {
        amp = 2;
        freq = 1.8f;
    } else if (s > 1)
        freq = 1;
    float step = float(world().time().fixedDeltaTime);
    // The share eased per physics step, 0.06 at a step of 0.02 s; the clamp keeps a long step from
    // overshooting.
    float k = std::clamp(3 * step, 0.0f, 1.0f);
    localCameraRotationOffset_ = lerp(localCameraRotationOffset_, Vec3{}, k);
    if (!FPSCamera) return;
    float T = float(world().time().gameTime);
    // The vertical wave runs at twice the sideways rate, two dips for each swing. At rest the
    // frequency is 0, which leaves a steady offset of (0, 0.3, 0).
    Vec3 bob(amp * std::sin(freq * T * 5) * 0.2f, amp * std::cos(freq * T * 10) * 0.3f, 0);
    GameObject* c = FPSCamera->gameObject();
    c->setLocalPosition(lerp(c->localPosition(), localCameraPositionTemp_ + bob, k));
    c->setLocalRotation(
        slerp(c->localRotation(), Quat::euler(localCameraRotationTemp_.eulerAngles() + localCameraRotationOffset_), k));
}

void FPSController::Aim(Vec3 dir) { mouseDirection_ = dir; }
void FPSController::Move(Vec3 d) {
    // The raw input is kept before d is reshaped. Length is capped at 1 and then squared for finer
    // control at small deflections: 0.5 walks at 0.25, and a diagonal (1, 0, 1) at 1.
    direction = d;
    float len = d.length();
    if (len > 0) {
        d = d / len;
        float m = std::min(1.0f, len);
        d = d * (m * m);
    }
    // Only the yaw is used, so looking up or down neither tilts nor shortens the walk.
    float yaw = viewObject()->eulerAngles().y;
    if (motor) motor->inputMoveDirection = Quat::euler(0, yaw, 0) * d;
}
void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}
void FPSController::Boost(float mult) {
    if (motor) motor->speedMultiplier = mult;
}
void FPSController::Holdbreath(float val) { breathHolderValtarget_ = val; }
void FPSController::Stun(float val) { stunY_ = val; }
void FPSController::CameraForceRotation(Vec3 axis) { localCameraRotationOffset_ = axis; }
void FPSController::HideGun(bool visible) {
    // The argument is the wanted visibility: true shows the rifle camera and false hides it.
    if (GunView && GunView->enabled() != visible) GunView->setEnabled(visible);
}
float FPSController::ClampAngle(float angle, float min, float max) {
    // Only one turn is taken off before the clamp: 370 becomes 10, and -400 becomes -40.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

bool FPSController::aimAt(Vec3 p, std::string& why) {
    GameObject* view = viewObject();
    Vec3 from = FPSCamera ? FPSCamera->gameObject()->position() : view->position();
    Vec3 d = p - from;
    // Too close to give a direction; the view stays untouched and the reason goes back through
    // why.
    if (d.lengthSquared() < 1e-8f) {
        why = "the point is at the view itself";
        return false;
    }
    // Angles in the frame of the resting rotation; yaw about up, pitch positive upward.
    Vec3 local = (view->parent() ? view->parent()->rotation() * originalRotation_ : originalRotation_).inverse() * d;
    float yaw = std::atan2(local.x, local.z) * kRad2Deg;
    float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * kRad2Deg;
    // Visible and target angles are set to the same value, otherwise the next update would drag
    // the view back toward the old target.
    rotationX_ = rotationXtemp_ = wrap180(yaw);
    rotationY_ = rotationYtemp_ = ClampAngle(pitch, minimumY, maximumY);
    // A kick still decaying would be added to the pitch by update and lift the view off the point.
    stunY_ = 0;
    view->setLocalRotation(originalRotation_ * Quat::angleAxis(rotationX_, Vec3::up()) *
                           Quat::angleAxis(rotationY_, Vec3(-1, 0, 0)));
    return true;
}

void FPSController::bind(Registry& r) {
    r.type<FPSController>("FPSController")
        .field("motor", &FPSController::motor)
        .field("FPSCamera", &FPSController::FPSCamera)
        .field("FPSmain", &FPSController::FPSmain)
        .field("GunView", &FPSController::GunView)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("lookSensitivity", &FPSController::lookSensitivity)
        .field("invertLook", &FPSController::invertLook)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("Noise", &FPSController::Noise)
        .field("direction", &FPSController::direction)
        .field("rotationDif", &FPSController::rotationDif)
        .field("positionDif", &FPSController::positionDif)
        .property<float>(
            "rotationX", [](const FPSController& c) { return c.rotationX_; }, nullptr)
        .property<float>(
            "rotationY", [](const FPSController& c) { return c.rotationY_; }, nullptr)
        .property<float>(
            "rotationXtemp", [](const FPSController& c) { return c.rotationXtemp_; }, nullptr)
        .property<float>(
            "rotationYtemp", [](const FPSController& c) { return c.rotationYtemp_; }, nullptr)
        .property<float>(
            "stunY", [](const FPSController& c) { return c.stunY_; }, nullptr)
        .op("Aim", &FPSController::Aim)
        .op("Move", &FPSController::Move)
        .op("Jump", &FPSController::Jump)
        .op("Boost", &FPSController::Boost)
        .op("Holdbreath", &FPSController::Holdbreath)
        .op("Stun", &FPSController::Stun)
        .op("CameraForceRotation", &FPSController::CameraForceRotation)
        .op("HideGun", &FPSController::HideGun);
}
