// Bullet shapes from collider definitions, with the object's scale baked in.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws::physics_detail {

// Turns a collider's settings and its object's scale into a Bullet shape, held in a ShapeData
// together with the buffers that shape reads. Control enters at buildShape, which makes the simple
// solids itself and hands point meshes to buildTriangles and height fields to buildTerrain. Bad
// input ends in one log line and a false result, and the output may then be half filled, so
// callers must go by the result. The ShapeData has to live as long as the shape, because triangle
// meshes and height fields point into its vectors.
std::string logName(const Collider& c) { return "PHYSICS: " + c.describe(); }

namespace {

// A mirrored axis counts by its size, so a scale of -2 acts as 2. The size tests and the choice of
// the largest axis below rely on scales that are not negative.
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Returns false in every case, so a builder can log the reason and give up in a single return
// statement.
bool fail(const Collider& c, const std::string& why) {
    logError(logName(c) + ": " + why + "; it takes no part in physics");
    return false;
}

struct Primitive {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

// A 10 by 10 square in the xz plane. The index order 0, 2, 1 makes the cross product of the edges
// point to +y; reversing it would turn the face downwards.
Primitive planePrimitive() {
    return {{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}};
}
// A unit square in the xy plane, wound so that its normal points to -z.
Primitive quadPrimitive() {
    return {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 2, 1, 0, 3, 2}};
}

// The scale is baked into the points, so the shape itself needs no scaling. With convex set only
// the points count, and the triangle list is neither checked nor used.
bool buildTriangles(const Collider& c, const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Vec3 scale,
                    bool convex, ShapeData& out) {
    if (vertices.empty()) return fail(c, "the mesh has no vertices");
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!vertices[i].isFinite()) return fail(c, "vertex " + std::to_string(i) + " is not a finite point");
    out.points.clear();
    out.points.reserve(vertices.size());
    for (Vec3 v : vertices) out.points.push_back(toBt(ws::scale(v, scale)));
    if (convex) {
        btVector3 lo = out.points[0], hi = out.points[0];
        for (const auto& p : out.points) { lo.setMin(p); hi.setMax(p); }
        // Compares the squared diagonal of the bounds, so the limit is a spread of a millionth of
        // a metre. A flat set of points, such as the plane's, passes.
        if ((hi - lo).length2() <= 1e-12f) return fail(c, "the mesh's vertices are all at one point");
        // The stride is a whole btVector3, since it stores a fourth float after x, y and z.
        auto hull = std::make_unique<btConvexHullShape>(&out.points[0].x(), int(out.points.size()), int(sizeof(btVector3)));
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return true;
    }
    if (triangles.size() % 3 != 0)
        return fail(c, std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
    out.indices.clear();
    out.indices.reserve(triangles.size());
    int usable = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        // The range check must come before the cross product, which reads the points by these
        // indices.
        for (int i : {i0, i1, i2})
            if (i < 0 || size_t(i) >= vertices.size())
                return fail(c, "triangle index " + std::to_string(i) + " is outside the " +
                                   std::to_string(vertices.size()) + " vertices");
        btVector3 n = (out.points[i1] - out.points[i0]).cross(out.points[i2] - out.points[i0]);
        // The cross product is twice the triangle's area, so the cut lies at about 5e-10 square
        // metres.
        if (n.length2() <= 1e-18f) continue; // a sliver has no surface to hit
        out.indices.insert(out.indices.end(), {i0, i1, i2});
        ++usable;
    }
    if (usable == 0) return fail(c, "the mesh has no triangle with an area");
    // Bullet keeps these pointers and copies nothing: points and indices must not grow or be freed
    // while the shape exists. The count is of the triangles kept, not of those given.
    out.mesh = std::make_unique<btTriangleIndexVertexArray>(usable, out.indices.data(), int(3 * sizeof(int)),
                                                            int(out.points.size()), out.points[0].m_floats,
                                                            int(sizeof(btVector3)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    out.concave = true;
    return true;
}

bool buildTerrain(const TerrainCollider& t, Vec3 scale, ShapeData& out) {
    const int sx = t.samplesX(), sz = t.samplesZ();
    if (sx < 2 || sz < 2) return fail(t, "a height field needs at least 2 × 2 samples, not " + std::to_string(sx) + " × " + std::to_string(sz));
    // Written as a negated comparison so that NaN is refused too.
    if (!(t.spacing() > 0) || !std::isfinite(t.spacing())) return fail(t, "the sample spacing must be a positive number");
    // Widened before multiplying, as 50000 by 50000 samples would overflow an int.
    const size_t n = size_t(sx) * size_t(sz);
    const float yScale = t.heightScale() * scale.y;
    out.heights.resize(n);
    out.samplesX = sx;
    out.samplesZ = sz;
    if (!t.heightFunction().empty()) {
        auto fn = TerrainCollider::findHeightFunction(t.heightFunction());
        if (!fn) return fail(t, "no height function named '" + t.heightFunction() + "'");
        for (int j = 0; j < sz; ++j)
            for (int i = 0; i < sx; ++i) {
                // Centres the grid on the origin: 5 samples at spacing 2 run from -4 to 4. The
                // function sees positions before the object's x and z scale.
                float x = (float(i) - float(sx - 1) * 0.5f) * t.spacing();
                float z = (float(j) - float(sz - 1) * 0.5f) * t.spacing();
                out.heights[size_t(j) * sx + i] = fn(x, z) * yScale;
            }
    } else if (t.heights().empty()) {
        std::fill(out.heights.begin(), out.heights.end(), 0.0f); // no data yet: flat
    } else {
        if (t.heights().size() != n)
            return fail(t, std::to_string(t.heights().size()) + " heights for " + std::to_string(sx) + " × " +
                               std::to_string(sz) + " samples");
        for (size_t k = 0; k < n; ++k) out.heights[k] = t.heights()[k] * yScale;
    }
    // The range is taken after scaling, so a product that overflowed is caught as well. It also
    // places the shape: heights from 2 to 10 give an offset of 6.
    float lo = out.heights[0], hi = out.heights[0];
    for (size_t k = 0; k < n; ++k) {
        if (!std::isfinite(out.heights[k])) return fail(t, "height " + std::to_string(k) + " is not a finite number");
        lo = std::min(lo, out.heights[k]);
        hi = std::max(hi, out.heights[k]);
    }
    auto shape = std::make_unique<HeightField>(sx, sz, out.heights.data(), lo, hi, 1, false);
    // Samples lie one unit apart in Bullet's grid, so spacing 2 under scale 3 puts them 6 apart.
    // The y factor stays 1 because yScale is already in the heights.
    shape->setLocalScaling(btVector3(t.spacing() * scale.x, 1, t.spacing() * scale.z));
    shape->buildAccelerator(16);
    // Bullet centres the field on its height range; shift it back so heights are heights.
    out.offset = btVector3(0, (lo + hi) * 0.5f, 0);
    out.shape = std::move(shape);
    out.concave = true;
    return true;
}

} // namespace

// With convexOnly set, a triangle mesh becomes its hull and a height field is refused.
bool buildShape(const Collider& c, Vec3 objectScale, bool convexOnly, ShapeData& out) {
    out = ShapeData{};
    const Vec3 s = absScale(objectScale);
    switch (c.kind()) {
    case Collider::Kind::Box: {
        Vec3 half = ws::scale(static_cast<const BoxCollider&>(c).size(), s) * 0.5f;
        // Refuses only a box with no extent on any axis; 2 by 0 by 2 is accepted as a thin plate.
        if (half.x <= 0 && half.y <= 0 && half.z <= 0) return fail(c, "the box has no size");
        out.shape = std::make_unique<btBoxShape>(toBt(half));
        return true;
    }
    case Collider::Kind::Sphere: {
        // A ball cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
        // gives 1.5.
        float r = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z});
        if (!(r > 0)) return fail(c, "the sphere has no radius");
        out.shape = std::make_unique<btSphereShape>(r);
        return true;
    }
    case Collider::Kind::Capsule: {
        const auto& k = static_cast<const CapsuleCollider&>(c);
        int axis = k.direction();
        float along = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
        float r = k.radius() * across;
        // Bullet wants the straight part alone. Radius 0.5 and height 2 under scale (1, 2, 1) give
        // 4 - 1 = 3; a height below the diameter gives 0, which is a ball.
        float cyl = std::max(0.0f, k.height() * along - 2 * r);
        if (!(r > 0)) return fail(c, "the capsule has no radius");
        if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else out.shape = std::make_unique<btCapsuleShape>(r, cyl);
        return true;
    }
    case Collider::Kind::Mover: {
        const auto& m = static_cast<const CharacterMover&>(c);
        float r = m.radius() * std::max(s.x, s.z);
        float cyl = std::max(0.0f, m.height() * s.y - 2 * r);
        if (!(r > 0)) return fail(c, "the mover has no radius");
        out.shape = std::make_unique<btCapsuleShape>(r, cyl);
        return true;
    }
    case Collider::Kind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        const std::string& name = m.mesh();
        if (name == "cube") {
            if (s.x <= 0 && s.y <= 0 && s.z <= 0) return fail(c, "the cube has no size");
            out.shape = std::make_unique<btBoxShape>(toBt(s * 0.5f));
            return true;
        }
        if (name == "cylinder") {
            if (!(s.x > 0 && s.z > 0)) return fail(c, "the cylinder has no radius");
            // Takes half sizes, so the unscaled cylinder is 1 wide and 2 tall.
            out.shape = std::make_unique<btCylinderShape>(btVector3(0.5f * s.x, s.y, 0.5f * s.z));
            return true;
        }
        bool convex = m.convex() || convexOnly;
        if (name == "plane" || name == "quad") {
            Primitive p = name == "plane" ? planePrimitive() : quadPrimitive();
            return buildTriangles(c, p.vertices, p.triangles, s, convex, out);
        }
        // An unknown name is an error even when vertices are present, so a misspelt name does not
        // quietly select them.
        if (!name.empty()) return fail(c, "no mesh primitive named '" + name + "' (cube, cylinder, plane, quad)");
        return buildTriangles(c, m.vertices(), m.triangles(), s, convex, out);
    }
    case Collider::Kind::Terrain:
        if (convexOnly) return fail(c, "a height field cannot be part of a moving rigid body");
        return buildTerrain(static_cast<const TerrainCollider&>(c), s, out);
    }
    return false;
}

} // namespace ws::physics_detail
