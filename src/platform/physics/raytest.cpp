// Where a ray segment enters one shape. Boxes, balls, capsules and cylinders are solved
// exactly: Bullet's general convex ray test answers "hit" for rays that pass a box a
// centimetre or more outside (more on long rays), which a sniper's hit zones cannot have.
// Triangle meshes and height fields (exact in Bullet) and convex hulls go to Bullet.
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <cmath>

#include "platform/physics/internal.h"

namespace ws::physics_detail {

namespace {

struct V3 {
    double x, y, z;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};
V3 toV3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Segment p + t·d, t in [0, 1], in the shape's frame. Each test gives the first entry from
/// outside; a segment that starts inside a solid does not hit it.
struct Seg {
    V3 p, d;
};

bool box(const Seg& s, V3 h, double& t, V3& n) {
    double enter = 0, exit = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        double p = s.p[i], d = s.d[i], hi = h[i];
        if (std::fabs(d) < 1e-300) {
            if (p < -hi || p > hi) return false;
            continue;
        }
        double t1 = (-hi - p) / d, t2 = (hi - p) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        if (t2 < exit) exit = t2;
        if (enter > exit) return false;
    }
    if (axis < 0) return false; // starts inside
    t = enter;
    double sign = s.d[axis] > 0 ? -1 : 1;
    n = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    return true;
}

/// Smallest root in [0, 1] of |p + t d - c|² = r², entering from outside.
bool ball(const Seg& s, V3 c, double r, double& t, V3& n) {
    V3 m{s.p.x - c.x, s.p.y - c.y, s.p.z - c.z};
    double a = dot(s.d, s.d), b = dot(m, s.d), k = dot(m, m) - r * r;
    if (k <= 0 || a <= 0) return false; // inside, or no length
    double disc = b * b - a * k;
    if (disc < 0) return false;
    double root = (-b - std::sqrt(disc)) / a;
    if (root < 0 || root > 1) return false;
    t = root;
    n = {(m.x + root * s.d.x) / r, (m.y + root * s.d.y) / r, (m.z + root * s.d.z) / r};
    return true;
}

/// Capsule along y: radius r, cylinder from -hh to hh.
bool capsuleY(const Seg& s, double r, double hh, double& t, V3& n) {
    // Inside: the start is within r of the core segment.
    double cy = std::max(-hh, std::min(hh, s.p.y));
    double dx = s.p.x, dy = s.p.y - cy, dz = s.p.z;
    if (dx * dx + dy * dy + dz * dz <= r * r) return false;
    bool found = false;
    double best = 2;
    V3 bn{0, 0, 0};
    double a = s.d.x * s.d.x + s.d.z * s.d.z;
    if (a > 0) {
        double b = s.p.x * s.d.x + s.p.z * s.d.z, k = s.p.x * s.p.x + s.p.z * s.p.z - r * r;
        double disc = b * b - a * k;
        if (disc >= 0 && k > 0) {
            double root = (-b - std::sqrt(disc)) / a;
            double y = s.p.y + root * s.d.y;
            if (root >= 0 && root <= 1 && y >= -hh && y <= hh) {
                found = true;
                best = root;
                bn = {(s.p.x + root * s.d.x) / r, 0, (s.p.z + root * s.d.z) / r};
            }
        }
    }
    for (double end : {-hh, hh}) {
        double root;
        V3 en;
        if (ball(s, {0, end, 0}, r, root, en) && root < best) {
            // Only the outer half of each end ball is surface.
            double y = s.p.y + root * s.d.y;
            if ((end > 0 && y >= end) || (end < 0 && y <= end) || hh == 0) {
                found = true;
                best = root;
                bn = en;
            }
        }
    }
    if (!found) return false;
    t = best;
    n = bn;
    return true;
}

/// Cylinder along y: radii rx, rz (an ellipse when they differ), from -hh to hh.
bool cylinderY(const Seg& s, double rx, double rz, double hh, double& t, V3& n) {
    // In unit-circle coordinates the side is x² + z² = 1.
    double px = s.p.x / rx, pz = s.p.z / rz, dx = s.d.x / rx, dz = s.d.z / rz;
    bool inside = px * px + pz * pz <= 1 && s.p.y >= -hh && s.p.y <= hh;
    if (inside) return false;
    bool found = false;
    double best = 2;
    V3 bn{0, 0, 0};
    double a = dx * dx + dz * dz;
    if (a > 0) {
        double b = px * dx + pz * dz, k = px * px + pz * pz - 1;
        double disc = b * b - a * k;
        if (disc >= 0 && k > 0) {
            double root = (-b - std::sqrt(disc)) / a;
            double y = s.p.y + root * s.d.y;
            if (root >= 0 && root <= 1 && y >= -hh && y <= hh) {
                found = true;
                best = root;
                double ux = px + root * dx, uz = pz + root * dz;
                double nx = ux / rx, nz = uz / rz, l = std::sqrt(nx * nx + nz * nz);
                bn = {nx / l, 0, nz / l};
            }
        }
    }
    if (std::fabs(s.d.y) > 0) {
        for (double cap : {-hh, hh}) {
            double root = (cap - s.p.y) / s.d.y;
            if (root < 0 || root > 1 || root >= best) continue;
            double ux = px + root * dx, uz = pz + root * dz;
            if (ux * ux + uz * uz > 1) continue;
            if ((cap > 0) != (s.p.y > cap)) continue; // the cap is met from its outer side only
            found = true;
            best = root;
            bn = {0, cap > 0 ? 1.0 : -1.0, 0};
        }
    }
    if (!found) return false;
    t = best;
    n = bn;
    return true;
}

/// Swaps axis `a` with y, so a capsule along x or z can use the y test.
V3 swapY(V3 v, int a) {
    if (a == 0) return {v.y, v.x, v.z};
    if (a == 2) return {v.x, v.z, v.y};
    return v;
}

/// The closest of Bullet's own hits for shapes without an exact test here.
struct Closest final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = inWorld ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
            hit = true;
        }
        return m_closestHitFraction;
    }
    btMatrix3x3 basis;
    btVector3 normal{0, 1, 0};
    bool hit = false;
};

} // namespace

bool rayShape(const btVector3& from, const btVector3& to, const btCollisionShape* shape, const btTransform& placed,
              btCollisionObject* owner, btScalar& fraction, btVector3& normal) {
    // The segment in the shape's own frame, in double precision.
    const btVector3 lf = placed.invXform(from), lt = placed.invXform(to);
    Seg s{toV3(lf), {double(lt.x()) - lf.x(), double(lt.y()) - lf.y(), double(lt.z()) - lf.z()}};
    double t = 0;
    V3 n{0, 1, 0};
    bool hit = false;
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        hit = box(s, toV3(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), t, n);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        hit = ball(s, {0, 0, 0}, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(shape);
        int axis = c->getUpAxis();
        Seg y{swapY(s.p, axis), swapY(s.d, axis)};
        hit = capsuleY(y, c->getRadius(), c->getHalfHeight(), t, n);
        n = swapY(n, axis);
        break;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCylinderShape*>(shape);
        if (c->getUpAxis() != 1) break; // only upright cylinders are made here
        btVector3 h = c->getHalfExtentsWithMargin();
        hit = cylinderY(s, h.x(), h.z(), h.y(), t, n);
        break;
    }
    default: {
        Closest cb;
        cb.basis = placed.getBasis();
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(a, b, owner, shape, placed, cb);
        if (!cb.hit) return false;
        fraction = cb.m_closestHitFraction;
        normal = cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0);
        return true;
    }
    }
    if (!hit) return false;
    fraction = btScalar(t);
    normal = (placed.getBasis() * btVector3(btScalar(n.x), btScalar(n.y), btScalar(n.z))).normalized();
    return true;
}

} // namespace ws::physics_detail
