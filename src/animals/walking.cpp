/*
 * Moves an animal between wander points: walkStep picks the next point on arrival, then turns with
 * turnToward and steps ahead. The index, direction and heading live with the caller and are
 * changed through references.
 */
#include "animals/walking.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/random.h"

using namespace ws;

namespace animals {

void appendWalkPoints(std::vector<Vec3>& walkPos, Vec3 at, Random& rnd) {
    walkPos.push_back(at);
    const int a = rnd.range(-5, -3), b = rnd.range(-5, -3);
    walkPos.push_back(at + Vec3(float(a), 0, float(b)));
    const int c = rnd.range(2, 4), d = rnd.range(2, 4);
    walkPos.push_back(at + Vec3(float(c), 0, float(d)));
}

void turnToward(GameObject& self, Vec3 goal, float fraction, Vec3& targetPoint, Quat& targetRotation) {
    targetPoint = goal - self.position();
    // Standing on the goal gives no direction to look along; keep the heading.
    if (targetPoint.lengthSquared() < 1e-10f) return;
    targetRotation = Quat::lookRotation(targetPoint, Vec3::up());
    self.setRotation(slerp(self.rotation(), targetRotation, fraction));
}

void walkStep(const WalkState& s, float dt, Random& rnd) {
    Vec3 pos = s.self.position();
    const Vec3 aim = s.walkPos[size_t(s.index)];
    const float dx = pos.x - aim.x, dz = pos.z - aim.z;
    // Height is left out, so a point above or below still counts as reached. The draw may give the
    // same point again, and the test then repeats next frame.
    if (std::sqrt(dx * dx + dz * dz) <= 2.0f) {
        s.index = rnd.range(0, 2);
        s.owner.invoke("walkAnim", 0.1);
    }
    if (!s.anim.getBool("walk")) return;
    // The fraction is dt itself: at 0.02 s the animal closes 2 % of the remaining angle, so turns
    // ease out.
    turnToward(s.self, s.walkPos[size_t(s.index)], dt, s.targetPoint, s.targetRotation);
    s.self.setPosition(s.self.position() + s.self.forward() * (dt * s.walkSpeed));
    // Upright: only the turn about the vertical axis survives.
    Quat q = s.self.rotation();
    // Dropping x and z shortens the quaternion, hence the normalising below.
    q.x = 0;
    q.z = 0;
    s.self.setRotation(q.normalized());
}

} // namespace animals
