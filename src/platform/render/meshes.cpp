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

} // namespace

void buildPrimitive(ShapeKind kind, std::vector<MeshVertex>& out) {
    out.clear();
    const float h = 0.5f;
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
        const int rings = 7;
        auto at = [&](int ring, int seg) {
            float theta = kPi * float(ring) / rings, phi = 2 * kPi * float(seg) / kSides;
            return Vec3{h * std::sin(theta) * std::cos(phi), h * std::cos(theta), h * std::sin(theta) * std::sin(phi)};
        };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < kSides; ++s) {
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
        for (int s = 0; s < kSides; ++s) {
            float a0 = 2 * kPi * float(s) / kSides, a1 = 2 * kPi * float(s + 1) / kSides;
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
    }
}

namespace {

/// One chunk of `cellsX` x `cellsZ` cells from sample (ci, cj) at cells of `step` samples a
/// side, three vertices a triangle. A coarse cell inside the chunk is two triangles; one on
/// the chunk's border is a fan from its middle sample to every sample of its border sides
/// and the corners of its inner sides, so the chunk's outline is the full-detail one.
template <class Local, class Tint>
void addCoarseChunk(int ci, int cj, int cellsX, int cellsZ, int step, const Local& local, const Tint& tint,
                    std::vector<MeshVertex>& out, std::vector<uint32_t>& indices) {
    auto face = [&](Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = cross(b - a, c - a).normalized();
        const Vec3 col = tint(a, b, c);
        for (Vec3 p : {a, b, c}) {
            indices.push_back(uint32_t(out.size()));
            out.push_back({p, n, col});
        }
    };
    const int nx = cellsX / step, nz = cellsZ / step;
    for (int b = 0; b < nz; ++b)
        for (int a = 0; a < nx; ++a) {
            const int x0 = ci + a * step, z0 = cj + b * step, x1 = x0 + step, z1 = z0 + step;
            const bool west = a == 0, east = a == nx - 1, south = b == 0, north = b == nz - 1;
            if (!west && !east && !south && !north) {
                // The full-detail cell's diagonal, so the shape stays the same kind.
                const Vec3 p = local(x0, z0), q = local(x0, z1), r = local(x1, z1), u = local(x1, z0);
                face(p, q, r);
                face(r, u, p);
                continue;
            }
            // The ring in the full-detail triangles' turning order: up the west side, along
            // the north, down the east, back along the south.
            const Vec3 mid = local(x0 + step / 2, z0 + step / 2);
            auto side = [&](int fx, int fz, int dx, int dz, bool border) {
                const int n = border ? step : 1, d = border ? 1 : step;
                for (int k = 0; k < n; ++k) {
                    const int ax = fx + dx * k * d, az = fz + dz * k * d;
                    face(local(ax, az), local(ax + dx * d, az + dz * d), mid);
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
    auto tint = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 nrm = cross(b - a, c - a).normalized();
        float up = std::fabs(nrm.y);
        float f = ((a.y + b.y + c.y) / 3 - lo) / span;
        Vec3 base = lerp(low, high, clampf(f / highAt, 0, 1));
        Vec3 col = lerp(rock, base, clampf((up - 0.6f) / 0.3f, 0, 1));
        // Snow settles on the flatter faces above the line; cliffs stay bare a little longer.
        float s = clampf((f - peakLine) / peakBlend, 0, 1) * clampf((up - 0.45f) / 0.25f, 0, 1);
        col = lerp(col, snow, s);
        if (variation > 0) {
            // A fixed hash of the face's place: the same shade every build.
            uint32_t hsh = uint32_t(int32_t(std::floor(a.x * 4))) * 73856093u ^
                           uint32_t(int32_t(std::floor(a.z * 4))) * 19349663u ^
                           uint32_t(int32_t(std::floor(c.x * 4 + c.z * 4))) * 83492791u;
            hsh ^= hsh >> 13;
            hsh *= 0x5bd1e995u;
            hsh ^= hsh >> 15;
            float k = 1 + variation * (float(hsh & 0xffff) / 32767.5f - 1);
            col = col * k;
        }
        return col;
    };
    // Two vertices per sample; copy 0 ends (provokes) the cell's first triangle, copy 1 the second.
    out.resize(size_t(sx) * size_t(sz) * 2);
    for (int jz = 0; jz < sz; ++jz)
        for (int ix = 0; ix < sx; ++ix) {
            size_t k = (size_t(jz) * sx + ix) * 2;
            out[k].position = out[k + 1].position = local(ix, jz);
            out[k].normal = out[k + 1].normal = Vec3::up();
        }
    auto id = [&](int ix, int jz, int copy) { return uint32_t((size_t(jz) * sx + ix) * 2 + copy); };
    indices.reserve(size_t(sx - 1) * size_t(sz - 1) * 6);
    constexpr int kChunk = 16; // cells a side
    for (int cj = 0; cj + 1 < sz; cj += kChunk)
        for (int ci = 0; ci + 1 < sx; ci += kChunk) {
            MeshChunk ch;
            ch.first = int(indices.size());
            Vec3 lo3{1e30f, 1e30f, 1e30f}, hi3{-1e30f, -1e30f, -1e30f};
            for (int jz = cj; jz < std::min(cj + kChunk, sz - 1); ++jz)
                for (int ix = ci; ix < std::min(ci + kChunk, sx - 1); ++ix) {
                    Vec3 a = local(ix, jz), b = local(ix, jz + 1), c = local(ix + 1, jz + 1), d = local(ix + 1, jz);
                    MeshVertex& p0 = out[id(ix, jz, 0)];
                    p0.normal = cross(b - a, c - a).normalized();
                    p0.color = tint(a, b, c);
                    MeshVertex& p1 = out[id(ix, jz, 1)];
                    p1.normal = cross(c - a, d - a).normalized();
                    p1.color = tint(c, d, a);
                    indices.insert(indices.end(), {id(ix, jz + 1, 1), id(ix + 1, jz + 1, 1), id(ix, jz, 0)});
                    indices.insert(indices.end(), {id(ix + 1, jz + 1, 1), id(ix + 1, jz, 1), id(ix, jz, 1)});
                    for (Vec3 p : {a, b, c, d}) {
                        lo3 = {std::min(lo3.x, p.x), std::min(lo3.y, p.y), std::min(lo3.z, p.z)};
                        hi3 = {std::max(hi3.x, p.x), std::max(hi3.y, p.y), std::max(hi3.z, p.z)};
                    }
                }
            ch.count = int(indices.size()) - ch.first;
            ch.levels[0] = {ch.first, ch.count};
            ch.cell = t.spacing();
            ch.center = (lo3 + hi3) * 0.5f;
            ch.radius = (hi3 - lo3).length() * 0.5f;
            const int cellsX = std::min(kChunk, sx - 1 - ci), cellsZ = std::min(kChunk, sz - 1 - cj);
            for (int level = 1; level < kTerrainLevels; ++level) {
                const int step = 1 << level;
                if (cellsX % step || cellsZ % step) {
                    ch.levels[level] = ch.levels[level - 1];
                    continue;
                }
                ch.levels[level].first = int(indices.size());
                addCoarseChunk(ci, cj, cellsX, cellsZ, step, local, tint, out, indices);
                ch.levels[level].count = int(indices.size()) - ch.levels[level].first;
            }
            chunks.push_back(ch);
        }
    return true;
}

} // namespace ws::render
