// The terrain pass (terrain_pass.h). The mesh comes from meshes.cpp; one draw per chunk in
// view, the object's placement given as constant instance attributes.
#include "platform/render/terrain_pass.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics.h"

namespace ws::render {

namespace {

// A far chunk is drawn at the coarsest level whose cells cover at most this many pixels:
// a far hill keeps its outline and light, and fog covers the rest.
constexpr float kMaxCellPixels = 24;

uint64_t terrainSignature(const TerrainCollider& t) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixf = [&](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        mix(b);
    };
    mix(uint64_t(t.samplesX()));
    mix(uint64_t(t.samplesZ()));
    mixf(t.spacing());
    mixf(t.heightScale());
    mix(uint64_t(reinterpret_cast<uintptr_t>(t.heights().data())));
    mix(t.heights().size());
    mix(std::hash<std::string>{}(t.heightFunction()));
    // Paint edits (the console, a designer tweak) rebuild the mesh too.
    if (const GameObject* o = t.gameObject())
        if (const auto* p = o->getComponent<TerrainPaint>())
            for (const Color& c : {p->low, p->high, p->steep, p->peak})
                for (float f : {c.r, c.g, c.b}) mixf(f);
    if (const GameObject* o = t.gameObject())
        if (const auto* p = o->getComponent<TerrainPaint>())
            for (float f : {p->highAt, p->peakLine, p->peakBlend, p->variation}) mixf(f);
    return h;
}

} // namespace

void TerrainPass::draw(Engine& world, int cullingMask, Shared& shared, GroundProbe& ground) {
    for (auto& [k, t] : terrains_) t.seen = false;
    ground.clear();
    shared.found.clear();
    world.findAllOfType(registeredTypeOf(typeid(TerrainCollider)), shared.found);
    for (Component* c : shared.found) {
        auto& tc = static_cast<TerrainCollider&>(*c);
        GameObject& o = *tc.gameObject();
        if (!seenBy(cullingMask, o)) {
            // Kept for the cameras that see it: one that does not (the rifle's) must not make
            // the next camera build and upload the whole mesh again, every frame.
            if (auto it = terrains_.find(c); it != terrains_.end()) it->second.seen = true;
            continue;
        }
        Terrain& entry = terrains_[c];
        entry.seen = true;
        uint64_t sig = terrainSignature(tc);
        if (!entry.mesh.vao || entry.signature != sig) {
            entry.signature = sig;
            if (!buildTerrainMesh(tc, o.getComponent<TerrainPaint>(), vertexScratch_, indexScratch_, entry.chunks)) {
                entry.mesh.count = 0;
                continue;
            }
            entry.mesh.upload(vertexScratch_);
            entry.mesh.uploadIndices(indexScratch_);
            ++shared.stats.meshesBuilt;
        }
        if (!entry.mesh.count) continue;
        ground.add(&tc);
        Vec3 s = o.lossyScale();
        Mat4 model = trs(o.position(), o.rotation(), s);
        float nm[9];
        normalMatrix(o.rotation(), s, nm);
        glBindVertexArray(entry.mesh.vao.id());
        for (int i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, model.m + 4 * i);
        for (int i = 0; i < 3; ++i) glVertexAttrib3fv(7 + i, nm + 3 * i);
        glVertexAttrib3f(10, 1, 1, 1);
        const float maxScale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
        // Seen from above only: the far slopes of hills are not set up at all. A mirrored
        // terrain turns its faces over, so it stays two-sided.
        const bool flipped = (s.x < 0) != ((s.y < 0) != (s.z < 0));
        if (!flipped) glEnable(GL_CULL_FACE);
        // Pixels one metre covers at one metre's distance, along the view's height.
        const float pixelsPerMetre = shared.view.viewportH / (2 * shared.view.tanY);
        chunkDraws_.clear();
        for (const MeshChunk& ch : entry.chunks) {
            const Vec3 at = o.transformPoint(ch.center);
            const float radius = ch.radius * maxScale;
            if (!shared.view.visible(at, radius)) continue;
            int level = 0;
            const float gap = (at - shared.view.eye).length() - radius;
            if (shared.view.cull && gap > 0) {
                // The coarsest level whose cells still cover few enough pixels at the chunk's
                // nearest point.
                const float cellPixels = ch.cell * maxScale * pixelsPerMetre / gap;
                while (level + 1 < kTerrainLevels && cellPixels * float(2 << level) <= kMaxCellPixels) ++level;
            }
            const MeshChunk::Run& run = ch.levels[level];
            chunkDraws_.push_back({gap, run.first, run.count});
        }
        // Near hills hide the ground behind them: drawn first, what they hide is not shaded.
        std::sort(chunkDraws_.begin(), chunkDraws_.end(),
                  [](const ChunkDraw& a, const ChunkDraw& b) { return a.gap < b.gap; });
        for (const ChunkDraw& d : chunkDraws_) {
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(d.first)));
            ++shared.stats.drawCalls;
            shared.stats.triangles += d.count / 3;
        }
        glDisable(GL_CULL_FACE);
    }
    // Erasing an entry frees its mesh (GpuMesh owns its GL objects).
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (it->second.seen)
            ++it;
        else
            it = terrains_.erase(it);
    }
}

} // namespace ws::render
