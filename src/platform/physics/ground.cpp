// Terrain heights straight from the height samples: the ground under a walking animal
// without a ray through the broadphase.
#include <cmath>

#include "platform/physics/internal.h"

namespace ws {

using namespace physics_detail;

namespace {

/// World height of `p`'s height field at world (x, z), or false off it.
bool heightOn(const Proxy& p, float x, float z, float& out) {
    const btCollisionObject& co = *p.own;
    const btTransform& t = co.getWorldTransform();
    const btVector3 up = t.getBasis().getColumn(1);
    if (up.y() < 0.99999f) { // tilted: only a ray knows
        btVector3 lo, hi;
        p.shape.shape->getAabb(t, lo, hi);
        const btVector3 from(x, hi.y() + 1, z), to(x, lo.y() - 1, z);
        btScalar f;
        btVector3 n;
        if (!rayShape(from, to, p.shape.shape.get(), t, const_cast<btCollisionObject*>(&co), f, n)) return false;
        out = from.y() + f * (to.y() - from.y());
        return true;
    }
    const ShapeData& s = p.shape;
    const int sx = s.samplesX, sz = s.samplesZ;
    if (sx < 2 || sz < 2 || s.heights.size() != size_t(sx) * size_t(sz)) return false;
    const btVector3 scaling = s.shape->getLocalScaling();
    const btVector3 local = t.invXform(btVector3(x, t.getOrigin().y(), z));
    const float gx = local.x() / scaling.x() + float(sx - 1) * 0.5f;
    const float gz = local.z() / scaling.z() + float(sz - 1) * 0.5f;
    if (!(gx >= 0 && gx <= float(sx - 1) && gz >= 0 && gz <= float(sz - 1))) return false;
    const int i = std::min(int(gx), sx - 2), j = std::min(int(gz), sz - 2);
    const float fx = gx - float(i), fz = gz - float(j);
    const float* h = s.heights.data();
    const float h00 = h[size_t(j) * sx + i], h10 = h[size_t(j) * sx + i + 1];
    const float h01 = h[size_t(j + 1) * sx + i], h11 = h[size_t(j + 1) * sx + i + 1];
    // The shape splits each cell along the diagonal from (i+1, j) to (i, j+1).
    const float y = fx + fz <= 1 ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                 : h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
    out = t.getOrigin().y() + (y - s.offset.y());
    return true;
}

} // namespace

std::optional<float> Physics::terrainHeight(float x, float z, LayerMask mask) {
    if (!std::isfinite(x) || !std::isfinite(z) || mask == 0) return std::nullopt;
    w_->sync();
    std::optional<float> best;
    for (const Proxy* p : w_->terrains) {
        if (!p->valid || p->outOfRange || p->isTrigger() || !p->own || !p->own->getBroadphaseHandle()) continue;
        if ((layerBit(p->object->layer) & mask) == 0) continue;
        float y;
        if (heightOn(*p, x, z, y) && (!best || y > *best)) best = y;
    }
    return best;
}

} // namespace ws
