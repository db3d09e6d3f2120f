/*
 * Finds the height and normal of the ground on the triangles the terrain is drawn with.
 * terrainHeightAt works in one terrain's local axes; GroundProbe::at takes a world point into each
 * terrain's axes, brings the answer back and keeps the highest.
 */
#include "platform/render/ground.h"

#include <cmath>

#include "platform/object.h"
#include "platform/physics.h"

namespace ws::render {

bool terrainHeightAt(const TerrainCollider& t, float x, float z, GroundPoint& out) {
    const int sx = t.samplesX(), sz = t.samplesZ();
    const float sp = t.spacing();
    // The negated comparison also turns away a NaN spacing.
    if (sx < 2 || sz < 2 || !(sp > 0) || !std::isfinite(sp) || !std::isfinite(x) || !std::isfinite(z)) return false;
    TerrainCollider::HeightFunction fn = nullptr;
    // A height function that is named but not found fails, rather than falling back to the stored
    // heights.
    if (!t.heightFunction().empty() && !(fn = TerrainCollider::findHeightFunction(t.heightFunction()))) return false;
    if (!fn && !t.heights().empty() && t.heights().size() != size_t(sx) * size_t(sz)) return false;
    // Samples are centred on the origin: with 5 samples 2 m apart, x = 1 gives fx = 2.5, so cell 2
    // and u = 0.5.
    const float fx = x / sp + float(sx - 1) * 0.5f, fz = z / sp + float(sz - 1) * 0.5f;
    if (!(fx >= 0 && fz >= 0 && fx <= float(sx - 1) && fz <= float(sz - 1))) return false;
    // On the far edge fx is 4 in that example; the limit picks cell 3 with u = 1, so sample i + 1
    // still exists.
    const int i = std::min(int(fx), sx - 2), j = std::min(int(fz), sz - 2);
    const float u = fx - float(i), v = fz - float(j);
    auto sample = [&](int a, int b) {
        const float lx = (float(a) - float(sx - 1) * 0.5f) * sp, lz = (float(b) - float(sz - 1) * 0.5f) * sp;
        float y = fn ? fn(lx, lz) : (t.heights().empty() ? 0.0f : t.heights()[size_t(b) * size_t(sx) + size_t(a)]);
        return Vec3{lx, std::isfinite(y) ? y * t.heightScale() : 0.0f, lz};
    };
    // The cell is cut along its (i, j)-(i+1, j+1) diagonal, as the mesh cuts it.
    const Vec3 a = sample(i, j), c = sample(i + 1, j + 1);
    Vec3 n;
    // Along the diagonal u equals v and both branches give a.y + (c.y - a.y) * u, so the halves
    // meet without a step.
    if (v >= u) {
        const Vec3 b = sample(i, j + 1);
        out.y = a.y + (b.y - a.y) * v + (c.y - b.y) * u;
        n = cross(b - a, c - a);
    } else {
        const Vec3 d = sample(i + 1, j);
        out.y = a.y + (d.y - a.y) * u + (c.y - d.y) * v;
        n = cross(c - a, d - a);
    }
    if (n.y < 0) n = n * -1.0f;
    out.normal = n.normalized();
    // `out` may already be written when this is false, so callers must go by the result.
    return std::isfinite(out.y);
}

bool GroundProbe::at(Vec3 p, GroundPoint& out) const {
    bool found = false;
    for (const TerrainCollider* t : terrains_) {
        const GameObject* o = t->gameObject();
        if (!o) continue;
        const Vec3 local = o->inverseTransformPoint(p);
        GroundPoint g;
        if (!terrainHeightAt(*t, local.x, local.z, g)) continue;
        const Vec3 world = o->transformPoint({local.x, g.y, local.z});
        // On equal heights the terrain added first wins.
        if (found && world.y <= out.y) continue;
        out.y = world.y;
        Vec3 n = o->transformDirection(g.normal);
        out.normal = n.y < 0 ? (n * -1.0f).normalized() : n.normalized();
        found = true;
    }
    return found;
}

} // namespace ws::render
