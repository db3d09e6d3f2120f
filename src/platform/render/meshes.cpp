#include "platform/render/meshes.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace ws::render {

namespace {

void tri(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 color = {1, 1, 1}) {
    Vec3 n = cross(b - a, c - a).normalized();
    out.push_back({a, n, color});
    out.push_back({b, n, color});
    out.push_back({c, n, color});
}

void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    tri(out, a, b, c);
    tri(out, c, d, a);
}

constexpr int kSides = 12;
constexpr int kRings = 7;

} // namespace

bool coarsePrimitive(float radius, float distance, float pixelsPerMetre) {
    if (!(distance > 0) || !(radius >= 0) || !(pixelsPerMetre > 0)) return false;
    return radius * pixelsPerMetre < kCoarsePixels * distance;
}

void buildPrimitive(ShapeKind kind, std::vector<MeshVertex>& out, bool coarse) {
    out.clear();
    const float h = 0.5f;
    const int sides = coarse ? kSides / 2 : kSides;
    switch (kind) {
    case ShapeKind::Box: {
        Vec3 p[8];
        for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
        // Wound as the other primitives are, so the same faces are culled.
        quad(out, p[0], p[2], p[3], p[1]); // back (z-)
        quad(out, p[4], p[5], p[7], p[6]); // front
        quad(out, p[0], p[4], p[6], p[2]); // left
        quad(out, p[1], p[3], p[7], p[5]); // right
        quad(out, p[2], p[6], p[7], p[3]); // top
        quad(out, p[0], p[1], p[5], p[4]); // bottom
        break;
    }
    case ShapeKind::Sphere: {
        const int rings = coarse ? (kRings + 1) / 2 : kRings;
        auto at = [&](int ring, int seg) {
            float theta = kPi * float(ring) / float(rings), phi = 2 * kPi * float(seg) / float(sides);
            return Vec3{h * std::sin(theta) * std::cos(phi), h * std::cos(theta), h * std::sin(theta) * std::sin(phi)};
        };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < sides; ++s) {
                Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
                if (r == 0)
                    tri(out, a, c, d);
                else if (r == rings - 1)
                    tri(out, a, b, c);
                else
                    quad(out, a, b, c, d);
            }
        break;
    }
    case ShapeKind::Cylinder:
    case ShapeKind::Cone: {
        float top = kind == ShapeKind::Cone ? 0.0f : h;
        for (int s = 0; s < sides; ++s) {
            float a0 = 2 * kPi * float(s) / float(sides), a1 = 2 * kPi * float(s + 1) / float(sides);
            Vec3 b0{h * std::cos(a0), -h, h * std::sin(a0)}, b1{h * std::cos(a1), -h, h * std::sin(a1)};
            Vec3 t0{top * std::cos(a0), h, top * std::sin(a0)}, t1{top * std::cos(a1), h, top * std::sin(a1)};
            if (kind == ShapeKind::Cone)
                tri(out, b0, t0, b1);
            else {
                quad(out, b0, t0, t1, b1);
                tri(out, {0, h, 0}, t1, t0);
            }
            tri(out, {0, -h, 0}, b0, b1);
        }
        break;
    }
    case ShapeKind::Plane:
        quad(out, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
        break;
    case ShapeKind::Mesh: // drawn from its file (mesh_cache), never built here
        break;
    }
}

namespace {

/// One chunk of `cellsX` x `cellsZ` cells from sample (ci, cj) at cells of `step` samples a
/// side, as indices of the chunk's samples (`id`). A coarse cell inside the chunk is two
/// triangles; one on the chunk's border is a fan from its middle sample to every sample of
/// its border sides and the corners of its inner sides, so the chunk's outline is the
/// full-detail one.
template <class Id>
void addCoarseChunk(int ci, int cj, int cellsX, int cellsZ, int step, const Id& id, std::vector<uint32_t>& indices) {
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); };
    const int nx = cellsX / step, nz = cellsZ / step;
    for (int b = 0; b < nz; ++b)
        for (int a = 0; a < nx; ++a) {
            const int x0 = ci + a * step, z0 = cj + b * step, x1 = x0 + step, z1 = z0 + step;
            const bool west = a == 0, east = a == nx - 1, south = b == 0, north = b == nz - 1;
            if (!west && !east && !south && !north) {
                // The full-detail cell's diagonal, so the shape stays the same kind.
                face(id(x0, z0), id(x0, z1), id(x1, z1));
                face(id(x1, z1), id(x1, z0), id(x0, z0));
                continue;
            }
            // The ring in the full-detail triangles' turning order: up the west side, along
            // the north, down the east, back along the south.
            const uint32_t mid = id(x0 + step / 2, z0 + step / 2);
            auto side = [&](int fx, int fz, int dx, int dz, bool border) {
                const int n = border ? step : 1, d = border ? 1 : step;
                for (int k = 0; k < n; ++k) {
                    const int ax = fx + dx * k * d, az = fz + dz * k * d;
                    face(id(ax, az), id(ax + dx * d, az + dz * d), mid);
                }
            };
            side(x0, z0, 0, 1, west);
            side(x0, z1, 1, 0, north);
            side(x1, z1, 0, -1, east);
            side(x1, z0, -1, 0, south);
        }
}

} // namespace

bool buildTerrainMesh(const TerrainCollider& t, const TerrainPaint* paint, std::vector<MeshVertex>& out,
                      std::vector<uint32_t>& indices, std::vector<MeshChunk>& chunks) {
    out.clear();
    indices.clear();
    chunks.clear();
    const int sx = t.samplesX(), sz = t.samplesZ();
    const std::string where = t.gameObject() ? t.gameObject()->name : std::string("?");
    if (sx < 2 || sz < 2 || !(t.spacing() > 0) || !std::isfinite(t.spacing()) || !std::isfinite(t.heightScale())) {
        logWarning("RENDER: terrain on '" + where + "' has unusable samples or spacing; not drawn");
        return false;
    }
    const size_t n = size_t(sx) * size_t(sz);
    TerrainCollider::HeightFunction fn = nullptr;
    if (!t.heightFunction().empty()) {
        fn = TerrainCollider::findHeightFunction(t.heightFunction());
        if (!fn) {
            logWarning("RENDER: terrain on '" + where + "' names no known height function '" + t.heightFunction() +
                       "'; not drawn");
            return false;
        }
    } else if (!t.heights().empty() && t.heights().size() != n) {
        logWarning("RENDER: terrain on '" + where + "' has " + std::to_string(t.heights().size()) + " heights for " +
                   std::to_string(n) + " samples; not drawn");
        return false;
    }
    auto local = [&](int i, int j) {
        float x = (float(i) - float(sx - 1) * 0.5f) * t.spacing();
        float z = (float(j) - float(sz - 1) * 0.5f) * t.spacing();
        float y = fn ? fn(x, z) : (t.heights().empty() ? 0.0f : t.heights()[size_t(j) * sx + i]);
        return Vec3{x, std::isfinite(y) ? y * t.heightScale() : 0.0f, z};
    };
    float lo = 1e30f, hi = -1e30f;
    for (int j = 0; j < sz; ++j)
        for (int i = 0; i < sx; ++i) {
            float y = local(i, j).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    const float span = std::max(hi - lo, 1e-3f);
    const TerrainPaint defaults;
    const TerrainPaint& pt = paint ? *paint : defaults;
    bool unusable = false;
    auto rgb = [&](Color c, Color fallback) {
        if (std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b)) return Vec3{c.r, c.g, c.b};
        unusable = true;
        return Vec3{fallback.r, fallback.g, fallback.b};
    };
    auto number = [&](float v, float fallback) {
        if (std::isfinite(v)) return v;
        unusable = true;
        return fallback;
    };
    const Vec3 low = rgb(pt.low, defaults.low), high = rgb(pt.high, defaults.high);
    const Vec3 rock = rgb(pt.steep, defaults.steep), snow = rgb(pt.peak, defaults.peak);
    const float highAt = std::max(number(pt.highAt, defaults.highAt), 1e-3f);
    const float peakLine = number(pt.peakLine, defaults.peakLine);
    const float peakBlend = std::max(number(pt.peakBlend, defaults.peakBlend), 1e-3f);
    const float variation = clampf(number(pt.variation, 0), 0, 0.3f);
    if (unusable)
        logWarning("RENDER: TerrainPaint on '" + where + "' has a colour or setting that is not a number; the default is used for it");
    // The ground's normal at a sample, from its neighbours on the whole field (one-sided at
    // the field's edge), so the samples a chunk shares with the next light alike.
    auto normalAt = [&](int i, int j) {
        const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, sx - 1);
        const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, sz - 1);
        const float dx = (local(i1, j).y - local(i0, j).y) / (float(i1 - i0) * t.spacing());
        const float dz = (local(i, j1).y - local(i, j0).y) / (float(j1 - j0) * t.spacing());
        return Vec3{-dx, 1, -dz}.normalized();
    };
    // How upright the steepest ground beside a sample is: a ridge keeps its bare rock and a
    // cliff's foot its scree, which the smoothed normal alone would soften away.
    auto steepestUp = [&](int i, int j) {
        const float h = local(i, j).y, sp = t.spacing();
        float gx = 0, gz = 0;
        if (i > 0) gx = std::max(gx, std::fabs(h - local(i - 1, j).y) / sp);
        if (i + 1 < sx) gx = std::max(gx, std::fabs(local(i + 1, j).y - h) / sp);
        if (j > 0) gz = std::max(gz, std::fabs(h - local(i, j - 1).y) / sp);
        if (j + 1 < sz) gz = std::max(gz, std::fabs(local(i, j + 1).y - h) / sp);
        return 1 / std::sqrt(1 + gx * gx + gz * gz);
    };
    auto tint = [&](int i, int j, Vec3 p, Vec3 nrm) {
        float up = std::min(std::fabs(nrm.y), steepestUp(i, j));
        float f = (p.y - lo) / span;
        Vec3 base = lerp(low, high, clampf(f / highAt, 0, 1));
        Vec3 col = lerp(rock, base, clampf((up - 0.6f) / 0.3f, 0, 1));
        // Snow settles on the flatter ground above the line; cliffs stay bare a little longer.
        float s = clampf((f - peakLine) / peakBlend, 0, 1) * clampf((up - 0.45f) / 0.25f, 0, 1);
        col = lerp(col, snow, s);
        if (variation > 0) {
            // A fixed hash of the sample: the same shade every build, blended across faces.
            uint32_t hsh = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u;
            hsh ^= hsh >> 13;
            hsh *= 0x5bd1e995u;
            hsh ^= hsh >> 15;
            float k = 1 + variation * (float(hsh & 0xffff) / 32767.5f - 1);
            col = col * k;
        }
        return col;
    };
    // One vertex per sample, with the ground's smooth normal and colour. Each chunk has its
    // own block of vertices (its border samples repeated in the next chunk, alike), so a
    // chunk's draw reads one compact run of vertices, and its coarser levels index the same
    // block.
    constexpr int kChunk = 16; // cells a side
    out.reserve(size_t(sx + sx / kChunk) * size_t(sz + sz / kChunk));
    indices.reserve(size_t(sx - 1) * size_t(sz - 1) * 6 * 3 / 2);
    for (int cj = 0; cj + 1 < sz; cj += kChunk)
        for (int ci = 0; ci + 1 < sx; ci += kChunk) {
            const int cellsX = std::min(kChunk, sx - 1 - ci), cellsZ = std::min(kChunk, sz - 1 - cj);
            const size_t base = out.size();
            Vec3 lo3{1e30f, 1e30f, 1e30f}, hi3{-1e30f, -1e30f, -1e30f};
            for (int jz = cj; jz <= cj + cellsZ; ++jz)
                for (int ix = ci; ix <= ci + cellsX; ++ix) {
                    const Vec3 p = local(ix, jz);
                    const Vec3 up = normalAt(ix, jz);
                    out.push_back({p, up, tint(ix, jz, p, up)});
                    lo3 = {std::min(lo3.x, p.x), std::min(lo3.y, p.y), std::min(lo3.z, p.z)};
                    hi3 = {std::max(hi3.x, p.x), std::max(hi3.y, p.y), std::max(hi3.z, p.z)};
                }
            auto id = [&](int ix, int jz) {
                return uint32_t(base + size_t(jz - cj) * size_t(cellsX + 1) + size_t(ix - ci));
            };
            MeshChunk ch;
            ch.first = int(indices.size());
            for (int jz = cj; jz < cj + cellsZ; ++jz)
                for (int ix = ci; ix < ci + cellsX; ++ix) {
                    indices.insert(indices.end(), {id(ix, jz), id(ix, jz + 1), id(ix + 1, jz + 1)});
                    indices.insert(indices.end(), {id(ix + 1, jz + 1), id(ix + 1, jz), id(ix, jz)});
                }
            ch.count = int(indices.size()) - ch.first;
            ch.levels[0] = {ch.first, ch.count};
            ch.cell = t.spacing();
            ch.center = (lo3 + hi3) * 0.5f;
            ch.radius = (hi3 - lo3).length() * 0.5f;
            for (int level = 1; level < kTerrainLevels; ++level) {
                const int step = 1 << level;
                if (cellsX % step || cellsZ % step) {
                    ch.levels[level] = ch.levels[level - 1];
                    continue;
                }
                ch.levels[level].first = int(indices.size());
                addCoarseChunk(ci, cj, cellsX, cellsZ, step, id, indices);
                ch.levels[level].count = int(indices.size()) - ch.levels[level].first;
            }
            chunks.push_back(ch);
        }
    return true;
}

} // namespace ws::render
