// Where a ray segment enters one shape. Whether it hits is decided by Bullet's own ray test
// for every kind of shape (its subsimplex cast for convex shapes, its triangle walk for meshes
// and height fields), so our queries count what any program on Bullet counts. Its convex cast
// stops a few millimetres short of the surface, so where the ray does cross a box, ball,
// capsule or cylinder the point and normal are solved exactly here; and a ray passing far
// outside or through the middle of one of them (10 cm from its surface and more) is answered
// here alone, as the cast's error is much smaller than that.
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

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

/// The closest of Bullet's hits on one shape.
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

/// A box, ball, capsule or upright cylinder in its own frame, which the tests here solve.
struct Solid {
    enum Kind { None, Box, Ball, Capsule, Cylinder } kind = None;
    V3 half{0, 0, 0}; // box half sizes; cylinder radii x, z and half height in y
    double radius = 0, halfHeight = 0;
    int axis = 1; // capsule axis
};

Solid solidOf(const btCollisionShape* shape) {
    Solid k;
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        k.kind = Solid::Box;
        k.half = toV3(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        k.kind = Solid::Ball;
        k.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(shape);
        k.kind = Solid::Capsule;
        k.radius = c->getRadius();
        k.halfHeight = c->getHalfHeight();
        k.axis = c->getUpAxis();
        break;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCylinderShape*>(shape);
        if (c->getUpAxis() != 1) break; // only upright cylinders are made here
        k.kind = Solid::Cylinder;
        k.half = toV3(c->getHalfExtentsWithMargin());
        break;
    }
    default: break;
    }
    return k;
}

/// The solid grown by `g` metres on every side (shrunk when negative); false when nothing is left.
bool grown(const Solid& k, double g, Solid& out) {
    out = k;
    out.half = {k.half.x + g, k.half.y + g, k.half.z + g};
    out.radius = k.radius + g;
    switch (k.kind) {
    case Solid::Box:
    case Solid::Cylinder: return out.half.x > 0 && out.half.y > 0 && out.half.z > 0;
    case Solid::Ball:
    case Solid::Capsule: return out.radius > 0;
    default: return false;
    }
}

/// Whether the segment starts inside (or on) the solid.
bool startsIn(const Seg& s, const Solid& k) {
    const V3 p = s.p;
    switch (k.kind) {
    case Solid::Box: return std::fabs(p.x) <= k.half.x && std::fabs(p.y) <= k.half.y && std::fabs(p.z) <= k.half.z;
    case Solid::Ball: return dot(p, p) <= k.radius * k.radius;
    case Solid::Capsule: {
        V3 q = swapY(p, k.axis);
        double cy = std::max(-k.halfHeight, std::min(k.halfHeight, q.y));
        return q.x * q.x + (q.y - cy) * (q.y - cy) + q.z * q.z <= k.radius * k.radius;
    }
    case Solid::Cylinder: {
        double ux = p.x / k.half.x, uz = p.z / k.half.z;
        return ux * ux + uz * uz <= 1 && std::fabs(p.y) <= k.half.y;
    }
    default: return false;
    }
}

/// Where the segment first enters the solid from outside.
bool enters(const Seg& s, const Solid& k, double& t, V3& n) {
    switch (k.kind) {
    case Solid::Box: return box(s, k.half, t, n);
    case Solid::Ball: return ball(s, {0, 0, 0}, k.radius, t, n);
    case Solid::Capsule: {
        Seg y{swapY(s.p, k.axis), swapY(s.d, k.axis)};
        if (!capsuleY(y, k.radius, k.halfHeight, t, n)) return false;
        n = swapY(n, k.axis);
        return true;
    }
    case Solid::Cylinder: return cylinderY(s, k.half.x, k.half.z, k.half.y, t, n);
    default: return false;
    }
}

/// The part [t0, t1] of the segment from `from` to `to` inside the shape's world box grown by a
/// metre, in double precision; false when the segment misses the box.
bool clipToBox(const btVector3& from, const btVector3& to, const btCollisionShape* shape, const btTransform& placed,
               double& t0, double& t1) {
    btVector3 lo, hi;
    shape->getAabb(placed, lo, hi);
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 3; ++i) {
        const double a = from[i], d = double(to[i]) - a, l = double(lo[i]) - 1, h = double(hi[i]) + 1;
        if (std::fabs(d) < 1e-300) {
            if (a < l || a > h) return false;
            continue;
        }
        double e = (l - a) / d, x = (h - a) / d;
        if (e > x) std::swap(e, x);
        t0 = std::max(t0, e);
        t1 = std::min(t1, x);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

bool rayShape(const btVector3& from, const btVector3& to, const btCollisionShape* shape, const btTransform& placed,
              btCollisionObject* owner, btScalar& fraction, btVector3& normal) {
    const Solid solid = solidOf(shape);
    Seg s{};
    double t = 0;
    V3 n{0, 1, 0};
    auto exact = [&] {
        fraction = btScalar(t);
        normal = (placed.getBasis() * btVector3(btScalar(n.x), btScalar(n.y), btScalar(n.z))).normalized();
        return true;
    };
    if (solid.kind != Solid::None) {
        // The segment in the shape's own frame, in double precision.
        const btVector3 lf = placed.invXform(from), lt = placed.invXform(to);
        s = {toV3(lf), {double(lt.x()) - lf.x(), double(lt.y()) - lf.y(), double(lt.z()) - lf.z()}};
        // Bullet's cast is off by at most about a centimetre (a few on long rays): a ray far
        // enough outside or inside the surface needs no cast to know its answer.
        const double band = 0.1 + 1e-3 * std::sqrt(dot(s.d, s.d));
        Solid outer, inner;
        if (grown(solid, band, outer) && !startsIn(s, outer)) {
            if (!enters(s, outer, t, n)) return false;
            if (grown(solid, -band, inner) && enters(s, inner, t, n) && enters(s, solid, t, n)) return exact();
        }
    }
    // Bullet walks a height field cell by cell along the whole segment: one aimed at a point
    // 1e19 m away would take billions of steps. Only the part inside the shape's box (plus a
    // metre) can hit, so a segment far longer than the box goes to Bullet clipped to it, and
    // the fraction is mapped back. Rays of ordinary length go as they are, so their answers
    // stay Bullet's to the last bit.
    double t0 = 0, t1 = 1;
    if (!clipToBox(from, to, shape, placed, t0, t1)) return false;
    btVector3 lo, hi;
    shape->getAabb(placed, lo, hi);
    if (double((to - from).length()) <= 2.0 * double((hi - lo).length()) + 100.0) t0 = 0, t1 = 1;
    const btVector3 span = to - from;
    const btVector3 clippedFrom = from + span * btScalar(t0), clippedTo = from + span * btScalar(t1);
    Closest cb;
    cb.basis = placed.getBasis();
    if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && static_cast<const HeightField*>(shape)->walkable()) {
        // The segment in the field's frame, as Bullet's ray test puts it there.
        const btTransform toLocal = placed.inverse();
        btVector3 localNormal;
        cb.hit = static_cast<const HeightField*>(shape)->firstHit(toLocal * clippedFrom, toLocal * clippedTo,
                                                                 cb.m_closestHitFraction, localNormal);
        if (cb.hit) cb.normal = placed.getBasis() * localNormal;
    } else {
        const btTransform a(btQuaternion::getIdentity(), clippedFrom), b(btQuaternion::getIdentity(), clippedTo);
        btCollisionWorld::rayTestSingle(a, b, owner, shape, placed, cb);
    }
    if (!cb.hit) return false;
    cb.m_closestHitFraction = btScalar(t0 + double(cb.m_closestHitFraction) * (t1 - t0));
    // A ray that only grazes the shape keeps Bullet's own point.
    if (solid.kind != Solid::None && enters(s, solid, t, n)) return exact();
    fraction = cb.m_closestHitFraction;
    normal = cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0);
    return true;
}

} // namespace ws::physics_detail
