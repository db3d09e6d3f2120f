// The terrain's coarser levels: fewer triangles, the same ground, and chunk borders that
// meet their neighbours at any level without a crack. No GL needed: the mesh is built on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/meshes.h"

using namespace ws;

namespace {

using Sample = std::pair<int, int>; // (column, row) of the height field
using Segment = std::pair<Sample, Sample>;

// 33 x 33 samples 2 m apart: four chunks of 16 x 16 cells, on bumpy ground.
EngineConfig noAssets() {
    registerAllTypes();
    EngineConfig c;
    c.assetDir = "/nonexistent";
    return c;
}

struct Field {
    Engine world{noAssets()};
    TerrainCollider* t = nullptr;
    std::vector<render::MeshVertex> v;
    std::vector<uint32_t> idx;
    std::vector<render::MeshChunk> chunks;
    static constexpr int kSamples = 33;
    static constexpr float kSpacing = 2;

    Field() {
        t = world.createObject("Ground")->addComponent<TerrainCollider>();
        t->setSamplesX(kSamples);
        t->setSamplesZ(kSamples);
        t->setSpacing(kSpacing);
        std::vector<float> h;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) h.push_back(float((i * 7 + j * 13) % 5) * 0.6f + float(i % 3));
        t->setHeights(h);
    }
    float height(Sample s) const { return t->heights()[size_t(s.second) * kSamples + s.first]; }
    /// The sample a vertex stands on; fails the test when it is between samples.
    Sample sampleOf(const render::MeshVertex& m) const {
        const float fi = m.position.x / kSpacing + float(kSamples - 1) * 0.5f;
        const float fj = m.position.z / kSpacing + float(kSamples - 1) * 0.5f;
        const Sample s{int(std::lround(fi)), int(std::lround(fj))};
        EXPECT_NEAR(fi, float(s.first), 1e-4f);
        EXPECT_NEAR(fj, float(s.second), 1e-4f);
        EXPECT_NEAR(m.position.y, height(s), 1e-4f) << "a vertex at the height of its sample";
        return s;
    }
};

TEST(TerrainLevels, CoarserLevelsCoverTheChunkWithFewerTrianglesAndKeepEveryBorderSample) {
    setLogQuiet(true);
    Field f;
    ASSERT_TRUE(render::buildTerrainMesh(*f.t, nullptr, f.v, f.idx, f.chunks));
    ASSERT_EQ(f.chunks.size(), 4u);
    // 16 x 16 cells of two triangles; 8 x 8 cells of two, those on the border a fan over its
    // samples; 4 x 4 the same.
    const int triangles[render::kTerrainLevels] = {512, 216, 104};
    for (size_t c = 0; c < f.chunks.size(); ++c) {
        const render::MeshChunk& ch = f.chunks[c];
        const int c0 = int(c % 2) * 16, r0 = int(c / 2) * 16; // the chunk's first column and row
        for (int level = 0; level < render::kTerrainLevels; ++level) {
            SCOPED_TRACE("chunk " + std::to_string(c) + " level " + std::to_string(level));
            const render::MeshChunk::Run& run = ch.levels[level];
            ASSERT_EQ(run.count, triangles[level] * 3);
            float area = 0;
            std::map<Segment, int> border; // border segments and how often a triangle has one
            for (int k = 0; k < run.count; k += 3) {
                const render::MeshVertex* tri[3] = {&f.v[f.idx[size_t(run.first + k)]],
                                                    &f.v[f.idx[size_t(run.first + k + 1)]],
                                                    &f.v[f.idx[size_t(run.first + k + 2)]]};
                Sample s[3];
                for (int e = 0; e < 3; ++e) s[e] = f.sampleOf(*tri[e]);
                // Turning as the full-detail faces do (seen from above, facing up), so culling
                // keeps them and the areas add up.
                const Vec3 a = tri[0]->position, b = tri[1]->position, d = tri[2]->position;
                const float turn = (b.x - a.x) * (d.z - a.z) - (b.z - a.z) * (d.x - a.x);
                ASSERT_LT(turn, 0.0f);
                area += -turn / 2;
                ASSERT_GT(tri[2]->normal.y, 0.0f);
                for (int e = 0; e < 3; ++e) {
                    Sample p = s[e], q = s[(e + 1) % 3];
                    auto onBorder = [&](int Sample::*axis, int line) { return p.*axis == line && q.*axis == line; };
                    if (onBorder(&Sample::first, c0) || onBorder(&Sample::first, c0 + 16) ||
                        onBorder(&Sample::second, r0) || onBorder(&Sample::second, r0 + 16))
                        ++border[std::minmax(p, q)];
                }
            }
            EXPECT_NEAR(area, 32.0f * 32.0f, 1e-2f) << "the chunk's 32 x 32 m, no hole, no overlap";
            // Every pair of neighbouring border samples is one edge of one triangle: the same
            // outline at every level, so any two levels side by side share their vertices.
            std::set<Segment> want;
            for (int i = 0; i < 16; ++i) {
                want.insert({{c0 + i, r0}, {c0 + i + 1, r0}});
                want.insert({{c0 + i, r0 + 16}, {c0 + i + 1, r0 + 16}});
                want.insert({{c0, r0 + i}, {c0, r0 + i + 1}});
                want.insert({{c0 + 16, r0 + i}, {c0 + 16, r0 + i + 1}});
            }
            ASSERT_EQ(border.size(), want.size());
            for (const auto& [seg, n] : border) {
                EXPECT_TRUE(want.count(seg)) << "a border edge spans more than one cell";
                EXPECT_EQ(n, 1);
            }
        }
    }
    setLogQuiet(false);
}

TEST(TerrainLevels, AChunkWhoseSideDoesNotDivideKeepsTheFinerLevel) {
    setLogQuiet(true);
    Engine world{noAssets()};
    auto* t = world.createObject("Ground")->addComponent<TerrainCollider>();
    // 22 cells a side: a chunk of 16 and one of 6, which halves once but not twice.
    t->setSamplesX(23);
    t->setSamplesZ(23);
    t->setSpacing(1);
    std::vector<render::MeshVertex> v;
    std::vector<uint32_t> idx;
    std::vector<render::MeshChunk> chunks;
    ASSERT_TRUE(render::buildTerrainMesh(*t, nullptr, v, idx, chunks));
    ASSERT_EQ(chunks.size(), 4u);
    const render::MeshChunk& small = chunks[3]; // 6 x 6 cells
    EXPECT_EQ(small.levels[0].count, 6 * 6 * 2 * 3);
    EXPECT_LT(small.levels[1].count, small.levels[0].count);
    EXPECT_EQ(small.levels[2].first, small.levels[1].first);
    EXPECT_EQ(small.levels[2].count, small.levels[1].count);
    setLogQuiet(false);
}

} // namespace
