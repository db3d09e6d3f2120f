// Small behaviours that scenes put on single objects: the 2D aim-and-shoot figure, the
// drag-to-spin model viewer (the armory's rifle), two constant spinners and the look-at
// outline highlighter. They read the platform's pointer (input.h) directly, not the
// touch-control buttons.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/math.h"

namespace ws {
class Registry;
class Animator;
class Collider;
} // namespace ws

namespace PixelArtRotation {
class PixelRotation;
}

/// A 2D figure that turns its pixel-art weapon toward the pointer and fires on release.
/// The weapon object carries a PixelRotation (and usually an Animator with a state tagged
/// "shooting" and a trigger "shoot"); the figure's own Animator gets the same trigger.
class AimAndShoot : public ws::Behaviour {
public:
    /// The weapon sprite object (its screen position is the aim's origin).
    ws::Ref<ws::GameObject> Weapon;
    /// Aim limits, degrees counter-clockwise from the screen's right. Typical 60 and -45.
    int MaxAngle = 0;
    int MinAngle = 0;

    /// Current aim, whole degrees.
    int Angle() const { return angle_; }
    void setAngle(int a) { angle_ = a; }

    void awake() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    /// True while either animator given is in a state tagged "shooting".
    static bool shooting(const ws::Animator* a);

    int angle_ = 0;
    ws::Ref<ws::Animator> _copAnimator;
    ws::Ref<ws::Animator> _weaponAnimator;
    ws::Ref<PixelArtRotation::PixelRotation> _weaponRotation;
    bool warnedNoWeapon_ = false;
};

/// Spins a model about the world's vertical axis while the pointer drags on it, and eases it
/// back to its rest rotation (`x`, `y`, `z`) once let go. A drag starts with a press on one
/// of the object's colliders (through the camera under the pointer) or, for a viewer drawn
/// as UI, inside its own screen rectangle.
class MouseDragRotate : public ws::Behaviour {
public:
    /// Degrees per unit of the "Mouse X" axis. Typical 5.
    float rotationSpeed = 0;
    /// Speed of the return to rest: the share of the way covered per second. Typical 5.
    float ReverseSpeed = 0;
    /// Not used.
    ws::Ref<ws::GameObject> GunsObject;
    /// Rest rotation as Euler angles, degrees.
    float x = 0, y = 0, z = 0;

    void start() override;
    void update() override;

    /// Being dragged now.
    bool dragging() const { return dragging_; }
    /// Returning to rest.
    bool returning() const { return flag; }

    /// Drag callbacks (the pointer handling in update calls them; tests and the console may too).
    void OnMouseDrag();
    void OnMouseUp();

    static void bind(ws::Registry& r);

private:
    bool pressedOnMe() const;

    bool flag = false;
    bool dragging_ = false;
    bool warnedNoTarget_ = false;
};

/// Rotates its object by `Speed` Euler degrees every frame; removes itself on hitting an
/// "Enemy" or a "Wall" and marks head and body hits with the hunting controller's effects.
class AS_rotation : public ws::Behaviour {
public:
    /// Euler degrees added per frame (not scaled by frame time).
    ws::Vec3 Speed{};

    void update() override;
    void onCollisionEnter(const ws::Collision& c) override;

    static void bind(ws::Registry& r);
};

/// Rotates its object by `Speed` degrees per frame about the local axis named by
/// `AxisToBeRotate` ("x", "y" or "z", either case; anything else: no axis).
class RotateObject : public ws::Behaviour {
public:
    /// Degrees added per frame (not scaled by frame time).
    float Speed = 0;
    std::string AxisToBeRotate;

    void update() override;

    static void bind(ws::Registry& r);
};

class Outloine_Controller;

/// Highlights the "Enemy" under the pointer: casts a ray from `cam` through the pointer and
/// shows that animal's Outloine_Controller, hiding the one shown before.
class Outline_LookAt : public ws::Behaviour {
public:
    /// The camera that looks.
    ws::Ref<ws::Camera> cam;
    /// Ray length, metres. Typical 500.
    float dist = 0;
    /// The highlighted controller, and the one under the pointer this frame.
    ws::Ref<Outloine_Controller> prevController;
    ws::Ref<Outloine_Controller> currentController;

    void update() override;

    static void bind(ws::Registry& r);

private:
    void hidePrevious();
    void showCurrent();
};

/// The outline of one animal: an Outline (effects.h) on its own object or on a child (an
/// outline shell), switched on with `maxOutlineWidth` and `OutlineColor`.
class Outloine_Controller : public ws::Behaviour {
public:
    /// Outline width while highlighted, pixels. Typical 4.
    float maxOutlineWidth = 0;
    ws::Color OutlineColor{};

    void start() override;
    void ShowOutline();
    void HideOutline();

    /// The outline it drives (empty before the first frame).
    ws::Outline* outline() const { return _Renderer.get(); }

    static void bind(ws::Registry& r);

private:
    void take();
    ws::Ref<ws::Outline> _Renderer;
};
