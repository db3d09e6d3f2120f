// A ray against a height field, cell by cell along the ray. Bullet walks the same cells and
// tests both triangles of each; here a cell whose four samples all lie above or below the
// ray's heights across it is passed over, and the others get Bullet's own triangle test,
// written out with the same arithmetic, so the nearest hit is Bullet's to the last bit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/internal.h"

namespace ws::physics_detail {

bool HeightField::walkable() const {
    return m_upAxis == 1 && m_heightDataType == PHY_FLOAT && !m_flipQuadEdges && !m_useDiamondSubdivision &&
           !m_useZigzagSubdivision && !m_flipTriangleWinding && m_heightStickWidth >= 2 && m_heightStickLength >= 2;
}

namespace {

/// Bullet's triangle ray test (its edge tolerance included): lowers `best` to the crossing's
/// fraction and sets `normal` when the segment crosses the triangle nearer than `best`.
void crossTriangle(const btVector3& vert0, const btVector3& vert1, const btVector3& vert2, const btVector3& from,
                   const btVector3& to, btScalar& best, btVector3& normal, bool& hit) {
    const btVector3 v10 = vert1 - vert0;
    const btVector3 v20 = vert2 - vert0;
    btVector3 triangleNormal = v10.cross(v20);
    const btScalar dist = vert0.dot(triangleNormal);
    btScalar distA = triangleNormal.dot(from);
    distA -= dist;
    btScalar distB = triangleNormal.dot(to);
    distB -= dist;
    if (distA * distB >= btScalar(0.0)) return; // both ends on one side
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    if (!(distance < best)) return;
    btScalar edgeTolerance = triangleNormal.length2();
    edgeTolerance *= btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, distance);
    const btVector3 v0p = vert0 - point;
    const btVector3 v1p = vert1 - point;
    const btVector3 cp0 = v0p.cross(v1p);
    if (!(btScalar(cp0.dot(triangleNormal)) >= edgeTolerance)) return;
    const btVector3 v2p = vert2 - point;
    const btVector3 cp1 = v1p.cross(v2p);
    if (!(btScalar(cp1.dot(triangleNormal)) >= edgeTolerance)) return;
    const btVector3 cp2 = v2p.cross(v0p);
    if (!(btScalar(cp2.dot(triangleNormal)) >= edgeTolerance)) return;
    triangleNormal.normalize();
    best = distance;
    normal = distA <= btScalar(0.0) ? -triangleNormal : triangleNormal;
    hit = true;
}

} // namespace

bool HeightField::firstHit(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) const {
    // Cell coordinates: sample (i, j) at (i, j), as Bullet's walk counts them.
    btVector3 begin = from / m_localScaling;
    btVector3 end = to / m_localScaling;
    begin += m_localOrigin;
    end += m_localOrigin;
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    // Bullet takes a ray that stays in one cell as it is, and one shorter than a ten-thousandth
    // of a cell that crosses cells as too short to hit anything.
    const bool oneCell = std::floor(begin.x()) == std::floor(end.x()) && std::floor(begin.z()) == std::floor(end.z());
    if (!oneCell && begin.distance(end) < btScalar(0.0001)) return false;
    if (oneCell) {
        // Bullet's cell of such a ray, which may be off the grid (a ray down its far border).
        const int ci = int(std::floor(begin.x())), cj = int(std::floor(end.z()));
        if (ci < 0 || cj < 0 || ci >= cellsX || cj >= cellsZ) return false;
    }
    const double bx = begin.x(), bz = begin.z(), dx = double(end.x()) - bx, dz = double(end.z()) - bz;
    if (!std::isfinite(bx) || !std::isfinite(bz) || !std::isfinite(dx) || !std::isfinite(dz)) return false;

    // The part of the segment over the grid.
    double t0 = 0, t1 = 1;
    auto clip = [&](double b, double d, double hi) {
        if (d == 0) return b >= 0 && b <= hi;
        double e = (0 - b) / d, x = (hi - b) / d;
        if (e > x) std::swap(e, x);
        t0 = std::max(t0, e);
        t1 = std::min(t1, x);
        return t0 <= t1;
    };
    if (!clip(bx, dx, cellsX) || !clip(bz, dz, cellsZ)) return false;

    const float* h = m_heightfieldDataFloat;
    const int stride = m_heightStickWidth;
    const btScalar originY = m_localOrigin.getY();
    const btScalar scaleY = m_localScaling.y();
    const btScalar halfW = -m_width / btScalar(2.0), halfL = -m_length / btScalar(2.0);
    auto vertex = [&](int x, int z) {
        btVector3 v(halfW + x, h[z * stride + x] - originY, halfL + z);
        v *= m_localScaling;
        return v;
    };
    const double fromY = from.y(), spanY = double(to.y()) - fromY;
    // A crossing can lie a hair outside its cell (the triangle test's edge tolerance).
    const double reach = std::max(std::fabs(dx), std::fabs(dz));
    const double slackT = reach > 0 ? 1e-3 / reach : 0;

    btScalar best = btScalar(1.0);
    bool hit = false;
    int i = std::min(cellsX - 1, std::max(0, int(std::floor(bx + t0 * dx))));
    int j = std::min(cellsZ - 1, std::max(0, int(std::floor(bz + t0 * dz))));
    const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const double inf = std::numeric_limits<double>::infinity();
    const double deltaX = dx != 0 ? 1 / std::fabs(dx) : inf, deltaZ = dz != 0 ? 1 / std::fabs(dz) : inf;
    double nextX = dx != 0 ? ((dx > 0 ? i + 1 : i) - bx) / dx : inf;
    double nextZ = dz != 0 ? ((dz > 0 ? j + 1 : j) - bz) / dz : inf;
    double enter = t0;
    for (;;) {
        const double leave = std::min(std::min(nextX, nextZ), t1);
        // The ray's heights over the cell, and the cell's.
        const double a = std::max(0.0, enter - slackT), b = std::min(1.0, leave + slackT);
        const double ya = fromY + a * spanY, yb = fromY + b * spanY;
        const float s00 = h[j * stride + i], s10 = h[j * stride + i + 1];
        const float s01 = h[(j + 1) * stride + i], s11 = h[(j + 1) * stride + i + 1];
        const double lo = (double(std::min(std::min(s00, s10), std::min(s01, s11))) - originY) * scaleY;
        const double hi = (double(std::max(std::max(s00, s10), std::max(s01, s11))) - originY) * scaleY;
        const double margin = 1e-3 * (1 + std::fabs(lo) + std::fabs(hi));
        if (std::min(ya, yb) <= hi + margin && std::max(ya, yb) >= lo - margin) {
            // Bullet's two triangles of the cell, in its order.
            const btVector3 p00 = vertex(i, j), p01 = vertex(i, j + 1), p10 = vertex(i + 1, j);
            crossTriangle(p00, p01, p10, from, to, best, normal, hit);
            const btVector3 p11 = vertex(i + 1, j + 1);
            crossTriangle(p10, p01, p11, from, to, best, normal, hit);
        }
        if (leave >= t1) break;
        if (nextX < nextZ) {
            i += stepX;
            enter = nextX;
            nextX += deltaX;
        } else {
            j += stepZ;
            enter = nextZ;
            nextZ += deltaZ;
        }
        if (i < 0 || i >= cellsX || j < 0 || j >= cellsZ) break;
    }
    if (hit) fraction = best;
    return hit;
}

} // namespace ws::physics_detail
