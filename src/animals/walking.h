// Walking about between three walk points, shared by the calm animals and the attackers.
#pragma once

#include <vector>

#include "platform/math.h"

namespace ws {
class Animator;
class Behaviour;
class GameObject;
class Random;
}

namespace animals {

/// Walk targets only ever come from entries 0 to 2.
inline constexpr size_t kWalkPoints = 3;

/// Appends the spot itself, one point 3-5 units back-left of it and one 2-4 units
/// front-right, each part drawn as a whole number.
void appendWalkPoints(std::vector<ws::Vec3>& walkPos, ws::Vec3 at, ws::Random& rnd);

/// Everything one walk step reads and writes.
struct WalkState {
    ws::GameObject& self;
    ws::Animator& anim;
    ws::Behaviour& owner; // schedules "walkAnim"
    const std::vector<ws::Vec3>& walkPos;
    int& index;
    ws::Vec3& targetPoint;
    ws::Quat& targetRotation;
    float walkSpeed;
};

/// One frame of walking; the caller has checked that there are at least three points.
void walkStep(const WalkState& s, float dt, ws::Random& rnd);

/// Turns `self` toward `goal` by `fraction` of the way and stores the direction and
/// heading; a goal on the animal itself leaves the heading alone.
void turnToward(ws::GameObject& self, ws::Vec3 goal, float fraction, ws::Vec3& targetPoint, ws::Quat& targetRotation);

} // namespace animals
