// Follow cameras: the intro camera that shows the level's featured animal as a hunt begins,
// and the death camera that the bullet-time director switches on after the last kill. Both
// stay `distance` behind the target along their own heading, `height` above it, and look
// at it; they differ only in how they pick the target.
//
// Startanimcameratest is the bridge an animation event uses to deepen the bullet-time slow
// motion.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

/// The smooth-follow rule shared by both cameras (late tick).
class FollowCameraBase : public ws::Behaviour {
public:
    /// The followed object.
    ws::Ref<ws::GameObject> target;
    /// Horizontal distance behind the target, metres. Default 10.
    float distance = 10;
    /// Height above the target, metres. Default 5.
    float height = 5;
    /// Rate at which the camera's yaw follows the target's yaw, per second. Default 0 (keeps its own).
    float rotationDamping = 0;
    /// Rate at which the camera's height follows the wanted height, per second. Default 0.
    float heightDamping = 0;

    void lateUpdate() override;
};

class STartCAmeraANIMATion : public FollowCameraBase {
public:
    /// Target by tag: "Rino", else "Ele" (18, 11), else "bear" (22, 18), else the first "Enemy".
    void start() override;
    static void bind(ws::Registry& r);
};

class Deathcamstart : public FollowCameraBase {
public:
    /// The instance (set when created).
    static ws::Ref<Deathcamstart> ins;

    void awake() override;
    void start() override;
    /// Target by tag: "Ele", else "TT" (distance 5, height 4), else the first "Enemy".
    void AnimalSHOW();
    static void bind(ws::Registry& r);
};

class Startanimcameratest : public ws::Behaviour {
public:
    /// stopCam.instance.Slowstartbullet().
    void startss();
    static void bind(ws::Registry& r);
};
