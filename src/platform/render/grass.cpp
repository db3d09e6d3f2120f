/*
 * Grows grass tufts around the camera on terrains that have a GrassField and draws them as
 * world-space triangles. GrassPass::draw clamps a field's settings and reuses a stored placement
 * while its key still matches. Otherwise placeGrass picks the tufts, groupGrassBySquare sorts them
 * and buildGrassMesh turns them into vertices, in that order, since the runs index the mesh of the
 * sorted tufts. The tuft, sort and vertex lists are scratch shared by the fields, while each
 * placement owns its buffer, runs and key.
 */
#include "platform/render/grass.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/ground.h"

namespace ws::render {

namespace {

constexpr float kClearAround = 2;   // metres kept bare around the centre
constexpr float kMinUp = 0.76f;     // the steepest ground grass grows on (about 40 degrees)
constexpr float kRecentre = 4;      // metres the camera moves before the grass is placed again
constexpr int kBlades = 3;
constexpr float kSquare = 8;        // metres a side of the squares the grass is culled by
// The tallest tuft over a full one, and how far a blade reaches from its root per metre of a
// full tuft's height, and at least (buildGrassMesh's sizes and lean).
constexpr float kTallest = 1.3f;
// Bounds how far blades go sideways: the lean is 0.35 of the blade's height and the half width is
// 0.09 * size + 0.03, both taken at size 1.3. For a height of 0.45 m that is 0.455 * 0.45 + 0.147,
// about 0.35 m. These must follow buildGrassMesh, or squares at the edge of the view vanish while
// their blades still show.
constexpr float kReachPerHeight = 0.35f * kTallest, kReach = 0.09f * kTallest + 0.03f;

/// A fixed hash of a grid cell and a salt, 0..1.
float hash01(int32_t x, int32_t z, uint32_t salt) {
    // Unsigned arithmetic wraps, so negative cells are as good as positive ones.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x27d4eb2du;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1 and a threshold of 1
    // in placeGrass lets every try through.
    return float(h & 0xffffff) / float(0x1000000);
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// Non-finite values are replaced before clamping, as std::clamp would pass a NaN on. One bad
// channel drops the whole colour; a density of 9 becomes 4, an infinite one the default 1.
GrassSettings grassSettings(const GrassField& f) {
    GrassSettings s;
    const GrassSettings d;
    if (std::isfinite(f.color.r) && std::isfinite(f.color.g) && std::isfinite(f.color.b))
        s.color = {std::clamp(f.color.r, 0.0f, 1.0f), std::clamp(f.color.g, 0.0f, 1.0f), std::clamp(f.color.b, 0.0f, 1.0f)};
    s.density = std::clamp(finiteOr(f.density, d.density), 0.0f, 4.0f);
    s.radius = std::clamp(finiteOr(f.radius, d.radius), 5.0f, 80.0f);
    s.height = std::clamp(finiteOr(f.height, d.height), 0.05f, 2.0f);
    return s;
}

float grassDensityAt(float d, float radius) {
    if (!(radius > 0)) return 0;
    const float inner = 0.25f * radius;
    if (d <= inner) return 1;
    return std::clamp((radius - d) / (radius - inner), 0.0f, 1.0f);
}

float grassSizeAt(float d, float radius) {
    if (!(radius > 0)) return 0;
    const float inner = 0.7f * radius;
    if (d <= inner) return 1;
    return std::clamp((radius - d) / (radius - inner), 0.0f, 1.0f);
}

void placeGrass(const GroundProbe& ground, Vec3 center, const GrassSettings& s, std::vector<Tuft>& out) {
    out.clear();
    // A centre that is not finite must stop here, before the casts to int below, which would be
    // undefined for it.
    if (!(s.density > 0) || !center.isFinite()) return;
    const int x0 = int(std::floor(center.x - s.radius)), x1 = int(std::ceil(center.x + s.radius));
    const int z0 = int(std::floor(center.z - s.radius)), z1 = int(std::ceil(center.z + s.radius));
    const int tries = int(std::ceil(s.density));
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < tries; ++k) {
                const uint32_t salt = uint32_t(k) * 4u;
                const float px = float(x) + hash01(x, z, salt + 1), pz = float(z) + hash01(x, z, salt + 2);
                const float d = std::hypot(px - center.x, pz - center.z);
                if (d < kClearAround || d >= s.radius) continue;
                // Try k is kept with a chance of the local density minus k. At density 1.5 near
                // the centre, try 0 is always kept and try 1 about half the time. Coming closer
                // only raises the threshold, so this test never drops a tuft that already stands.
                if (hash01(x, z, salt) >= s.density * grassDensityAt(d, s.radius) - float(k)) continue;
                const float size = grassSizeAt(d, s.radius);
                if (size < 0.05f) continue;
                GroundPoint g;
                // The ground is asked last because it is the dearest test: at radius 80 and
                // density 4 there are over 100,000 tries.
                if (!ground.at({px, center.y, pz}, g) || g.normal.y < kMinUp) continue;
                out.push_back({{px, g.y, pz}, g.normal, size * (0.7f + 0.6f * hash01(x, z, salt + 3)),
                               2 * kPi * hash01(x, z, salt + 4), 0.88f + 0.24f * hash01(z, x, salt + 5)});
            }
}

void buildGrassMesh(const std::vector<Tuft>& tufts, const GrassSettings& s, std::vector<MeshVertex>& out) {
    out.clear();
    out.reserve(tufts.size() * kBlades * 3);
    const Vec3 tip = s.color * 1.2f;
    for (const Tuft& t : tufts) {
        const float h = s.height * t.size, w = 0.09f * t.size + 0.03f;
        // Lit as the ground around them, so a field reads as one sward, not as cards.
        const Vec3 n = (t.normal + Vec3::up()).normalized();
        for (int b = 0; b < kBlades; ++b) {
            // A flat blade looks the same after half a turn, so three blades share 180 degrees: 0,
            // 60 and 120 from the yaw.
            const float a = t.yaw + float(b) * (kPi / kBlades);
            const Vec3 across{std::cos(a) * w, 0, std::sin(a) * w};
            // Each blade leans out from the tuft's middle a little.
            const Vec3 lean{-std::sin(a) * h * 0.35f * (b == 1 ? -1.0f : 1.0f), h, std::cos(a) * h * 0.35f};
            // The blades get 1.04, 1.08 and 1.12 times the field's colour, which tells them apart
            // within a tuft.
            const Vec3 col = lerp(s.color, tip, 0.2f + 0.2f * float(b)) * t.shade;
            out.push_back({t.at - across, n, col});
            out.push_back({t.at + lean, n, col});
            out.push_back({t.at + across, n, col});
        }
    }
}

void groupGrassBySquare(std::vector<Tuft>& tufts, float cell, float height, std::vector<DrawRun>& runs,
                        std::vector<uint64_t>& order, std::vector<Tuft>& scratch) {
    runs.clear();
    if (tufts.empty()) return;
    auto square = [&](float v) { return int32_t(std::floor(v / cell)); };
    int32_t x0 = INT32_MAX, z0 = INT32_MAX, x1 = INT32_MIN;
    for (const Tuft& t : tufts) {
        x0 = std::min(x0, square(t.at.x));
        x1 = std::max(x1, square(t.at.x));
        z0 = std::min(z0, square(t.at.z));
    }
    // Columns in a row of squares. With x0 = -2 and x1 = 3 there are 6, so the square at x = 1 in
    // the third row gets number 2 * 6 + 3 = 15.
    const uint64_t across = uint64_t(x1 - x0) + 1;
    // The square's number above, the tuft's place below: sorting keeps a square's own order.
    order.clear();
    for (size_t i = 0; i < tufts.size(); ++i) {
        const uint64_t sq = uint64_t(square(tufts[i].at.z) - z0) * across + uint64_t(square(tufts[i].at.x) - x0);
        // Both halves must fit 32 bits: the square's number and the tuft's index.
        order.push_back(sq << 32 | uint64_t(i));
    }
    std::sort(order.begin(), order.end());
    scratch.clear();
    const float reach = kReachPerHeight * height + kReach, top = kTallest * height;
    Vec3 lo, hi;
    for (size_t k = 0; k < order.size(); ++k) {
        const Tuft& t = tufts[order[k] & 0xffffffffu];
        const bool first = k == 0 || (order[k] >> 32) != (order[k - 1] >> 32);
        if (first) {
            // A tuft makes nine vertices, so a square whose first tuft is the tenth in sorted
            // order starts at vertex 81.
            runs.push_back({uint32_t(scratch.size() * kBlades * 3), 0, {}, 0});
            lo = hi = t.at;
        }
        lo = {std::min(lo.x, t.at.x), std::min(lo.y, t.at.y), std::min(lo.z, t.at.z)};
        hi = {std::max(hi.x, t.at.x), std::max(hi.y, t.at.y), std::max(hi.z, t.at.z)};
        scratch.push_back(t);
        DrawRun& r = runs.back();
        r.count += kBlades * 3;
        // The box of roots is widened by what blades can reach, upwards by the tallest tuft. The
        // sphere is redone for each tuft, so the run ends with the one around its whole square.
        const Vec3 blo = lo - Vec3{reach, 0, reach}, bhi = hi + Vec3{reach, top, reach};
        r.center = (blo + bhi) * 0.5f;
        r.radius = 0.5f * (bhi - blo).length();
    }
    // The caller's list is now the sorted one, which the runs count on; the old order stays behind
    // in the scratch.
    tufts.swap(scratch);
}

void GrassPass::draw(Engine& world, int cullingMask, Shared& shared, const GroundProbe& ground) {
    // No grass for a flat camera (the interface's); its fields stay placed for the next one.
    if (!shared.view.cull) return;
    // Fields not marked again by the loop below are erased at the end, together with their GL
    // objects, so the context must be current.
    for (auto& [k, f] : fields_) f.seen = false;
    found_.clear();
    world.findAllOfType(registeredTypeOf(typeid(GrassField)), found_);
    for (Component* c : found_) {
        const auto& gf = static_cast<const GrassField&>(*c);
        const GameObject& o = *gf.gameObject();
        if (!o.getComponent<TerrainCollider>()) continue;
        if (!seenBy(cullingMask, o)) {
            // Kept, as the terrain's mesh is, for the cameras that see it.
            if (auto it = fields_.find(c); it != fields_.end()) it->second.seen = true;
            continue;
        }
        const GrassSettings s = grassSettings(gf);
        Field& f = fields_[c];
        f.seen = true;
        // Placed again when the camera reaches another cell or a setting changes.
        const Vec3 eye = shared.view.eye;
        // The key takes in the camera's 4 m cell and the clamped settings. A new setting that
        // alters tufts or mesh has to be mixed in too, or old placements would go on being drawn.
        uint64_t key = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
        mix(uint64_t(int64_t(std::floor(eye.x / kRecentre))));
        mix(uint64_t(int64_t(std::floor(eye.z / kRecentre))));
        for (float v : {s.color.x, s.color.y, s.color.z, s.density, s.radius, s.height}) {
            uint32_t b;
            std::memcpy(&b, &v, 4);
            mix(b);
        }
        Placement* found = nullptr;
        for (Placement& p : f.placements)
            if (p.vao && p.key == key) found = &p;
        if (!found) {
            found = &f.placements[0];
            // A placement never used has 0 here, while draws_ hands out numbers from 1, so empty
            // ones are filled before another camera's is replaced.
            for (Placement& p : f.placements)
                if (p.used < found->used) found = &p;
        }
        Placement& pl = *found;
        pl.used = ++draws_;
        if (!pl.vao || pl.key != key) {
            pl.key = key;
            // The middle of the cell rather than the eye, so x and z depend on nothing but what
            // the key holds: an eye at x = 5 lies in cell 1 and gives 6.
            const Vec3 centre{(std::floor(eye.x / kRecentre) + 0.5f) * kRecentre, eye.y,
                              (std::floor(eye.z / kRecentre) + 0.5f) * kRecentre};
            placeGrass(ground, centre, s, tufts_);
            groupGrassBySquare(tufts_, kSquare, s.height, pl.runs, order_, sorted_);
            buildGrassMesh(tufts_, s, vertices_);
            if (!pl.vao) {
                pl.vao = GlVertexArray::make();
                pl.vbo = GlBuffer::make();
                glBindVertexArray(pl.vao.id());
                glBindBuffer(GL_ARRAY_BUFFER, pl.vbo.id());
                // Attributes 0 to 2 are position, normal and colour, in the order buildGrassMesh
                // writes them. The vertex array remembers this layout, so it is set once.
                for (GLuint a = 0; a < 3; ++a) {
                    glEnableVertexAttribArray(a);
                    glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)(sizeof(Vec3) * a));
                }
            }
            // A walking camera places the grass again now and then: the buffer only grows.
            glBindVertexArray(pl.vao.id());
            glBindBuffer(GL_ARRAY_BUFFER, pl.vbo.id());
            // A spot without grass keeps its key with a count of 0, so it is not searched again
            // each frame.
            if (!vertices_.empty()) uploadGrowing(GL_ARRAY_BUFFER, vertices_, pl.capacity);
            pl.count = GLsizei(vertices_.size());
            ++shared.stats.meshesBuilt;
        }
        if (!pl.count) continue;
        glBindVertexArray(pl.vao.id());
        // World-space vertices: the placement is the identity.
        static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Locations 3 to 10 have no array enabled here, so the shader reads these constant values.
        // They belong to the context, not to the vertex array, and other draws may change them, so
        // they are set each time.
        for (int i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, kIdentity + 4 * i);
        glVertexAttrib3f(7, 1, 0, 0);
        glVertexAttrib3f(8, 0, 1, 0);
        glVertexAttrib3f(9, 0, 0, 1);
        glVertexAttrib3f(10, 1, 1, 1);
        visibleRanges(pl.runs, shared.view, ranges_);
        for (const DrawRange& r : ranges_) {
            glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
            ++shared.stats.drawCalls;
            shared.stats.triangles += r.count / 3;
        }
    }
    for (auto it = fields_.begin(); it != fields_.end();) {
        if (it->second.seen)
            ++it;
        else
            it = fields_.erase(it);
    }
}

} // namespace ws::render
