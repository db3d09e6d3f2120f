// What lies on the ground: heights under a point, contact-shadow blobs, grass placement and
// its fade, and a terrain mesh whose chunks meet without a seam. No GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/contact_shadows.h"
#include "platform/render/grass.h"
#include "platform/render/ground.h"
#include "platform/render/meshes.h"

using namespace ws;

namespace {

EngineConfig noAssets() {
    registerAllTypes();
    EngineConfig c;
    c.assetDir = "/nonexistent";
    return c;
}

// 3 x 3 samples 2 m apart, flat but for a 4 m peak in the middle (local x = z = 0).
struct Peak {
    Engine world{noAssets()};
    GameObject* o = world.createObject("Ground");
    TerrainCollider* t = o->addComponent<TerrainCollider>();
    Peak() {
        t->setSamplesX(3);
        t->setSamplesZ(3);
        t->setSpacing(2);
        t->setHeights({0, 0, 0, 0, 4, 0, 0, 0, 0});
    }
};

TEST(GroundHeight, FollowsTheDrawnTrianglesAndIsFalseOffTheField) {
    Peak f;
    struct Case {
        float x, z;
        bool on;
        float y;
    } cases[] = {
        {0, 0, true, 4},        // on the peak's sample
        {-1, -1, true, 2},      // half way up the cell's diagonal
        {-1.5f, -0.5f, true, 1}, // the triangle above the diagonal
        {-0.5f, -1.5f, true, 1}, // and the one below it
        {2, 2, true, 0},        // the far corner is still on the field
        {2.1f, 0, false, 0},    // just off its edge
        {std::nanf(""), 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        render::GroundPoint g;
        ASSERT_EQ(render::terrainHeightAt(*f.t, c.x, c.z, g), c.on);
        if (!c.on) continue;
        EXPECT_NEAR(g.y, c.y, 1e-4f);
        EXPECT_GT(g.normal.y, 0.0f) << "the normal faces up";
    }
    f.t->setHeightScale(0.5f);
    render::GroundPoint g;
    ASSERT_TRUE(render::terrainHeightAt(*f.t, 0, 0, g));
    EXPECT_NEAR(g.y, 2, 1e-4f);
    // Heights that do not fit the samples give no ground rather than a read past the end.
    f.t->setHeights({0, 1, 2});
    EXPECT_FALSE(render::terrainHeightAt(*f.t, 0, 0, g));
}

TEST(GroundHeight, TheProbeTakesTheTerrainsPlaceIntoAccount) {
    Peak f;
    f.o->setPosition({10, 1, 0});
    render::GroundProbe probe;
    probe.add(f.t);
    render::GroundPoint g;
    ASSERT_TRUE(probe.at({10, 50, 0}, g));
    EXPECT_NEAR(g.y, 5, 1e-4f) << "the peak, lifted a metre with its object";
    EXPECT_FALSE(probe.at({0, 0, 0}, g)) << "no terrain under the world's origin";
    probe.clear();
    EXPECT_FALSE(probe.at({10, 50, 0}, g));
}

TEST(ContactShadowBlob, WidensTheFootprintAndFadesWithHeight) {
    struct Case {
        float footprint, height, strength, fade;
        float radius, alpha;
    } cases[] = {
        {2, 0, 0.5f, 3, 2.6f, 0.5f},      // standing on the ground
        {2, 1.5f, 0.5f, 3, 2.6f, 0.25f},  // half way to the fade height
        {2, 3, 0.5f, 3, 2.6f, 0},         // gone at it
        {2, 9, 0.5f, 3, 2.6f, 0},         // and above it
        {2, -1, 0.5f, 3, 2.6f, 0.5f},     // sunk a little into the ground: as on it
        {1, 0, 2, 3, 1.3f, 1},            // strength is at most full dark
        {0, 0, 0.5f, 3, 0, 0},            // no footprint, no blob
        {2, std::nanf(""), 0.5f, 3, 0, 0}, // an unusable height, no blob
        {2, 0, 0.5f, 0, 0, 0},            // no fade height, no blob
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.footprint) + " m at " + std::to_string(c.height) + " m");
        const render::ShadowBlob b = render::contactShadowBlob(c.footprint, c.height, c.strength, c.fade);
        EXPECT_NEAR(b.alpha, c.alpha, 1e-5f);
        if (c.alpha > 0) {
            EXPECT_NEAR(b.radius, c.radius, 1e-5f);
        }
    }
}

TEST(GrassFade, DenseAndFullSizedNearThinningAndShrinkingToTheEdge) {
    struct Case {
        float d, density, size;
    } cases[] = {
        {0, 1, 1}, {10, 1, 1}, {20, 2.0f / 3, 1}, {28, 0.4f, 1}, {34, 0.2f, 0.5f}, {40, 0, 0}, {55, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + " m of 40");
        EXPECT_NEAR(render::grassDensityAt(c.d, 40), c.density, 1e-5f);
        EXPECT_NEAR(render::grassSizeAt(c.d, 40), c.size, 1e-5f);
    }
    EXPECT_EQ(render::grassDensityAt(1, 0), 0);
}

// 81 x 81 samples 1 m apart; flat on the west half, a steep 60-degree bank on the east.
struct Meadow {
    Engine world{noAssets()};
    TerrainCollider* t = world.createObject("Meadow")->addComponent<TerrainCollider>();
    render::GroundProbe probe;
    Meadow(bool bank = false) {
        t->setSamplesX(81);
        t->setSamplesZ(81);
        t->setSpacing(1);
        std::vector<float> h;
        for (int j = 0; j < 81; ++j)
            for (int i = 0; i < 81; ++i) h.push_back(bank && i > 40 ? float(i - 40) * 1.7f : 0.0f);
        t->setHeights(h);
        probe.add(t);
    }
};

std::map<std::pair<int, int>, render::Tuft> byCell(const std::vector<render::Tuft>& tufts) {
    std::map<std::pair<int, int>, render::Tuft> m;
    for (const render::Tuft& t : tufts) m[{int(std::floor(t.at.x * 8)), int(std::floor(t.at.z * 8))}] = t;
    return m;
}

TEST(GrassPlacement, TheSameGroundGrowsTheSameGrassRingedByTheFade) {
    Meadow f;
    render::GrassSettings s;
    s.density = 1;
    s.radius = 20;
    std::vector<render::Tuft> a, b;
    render::placeGrass(f.probe, {0, 0, 0}, s, a);
    render::placeGrass(f.probe, {0, 0, 0}, s, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].at.x, b[i].at.x);
        EXPECT_EQ(a[i].at.z, b[i].at.z);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // About 540 tufts are due on 20 m at one a square metre near, thinning outward.
    EXPECT_GT(a.size(), 430u);
    EXPECT_LT(a.size(), 650u);
    int inner = 0, outer = 0;
    for (const render::Tuft& t : a) {
        const float d = std::hypot(t.at.x, t.at.z);
        EXPECT_GE(d, 2.0f) << "the hunter's feet stay bare";
        EXPECT_LT(d, 20.0f);
        EXPECT_EQ(t.at.y, 0.0f) << "rooted on the flat ground";
        if (d >= 2 && d < 5) ++inner;
        if (d >= 15 && d < 20) ++outer;
        if (d < 14) {
            EXPECT_GE(t.size, 0.7f) << "full-sized near";
        }
        if (d > 18) {
            EXPECT_LT(t.size, 0.5f) << "shrunk towards the edge";
        }
    }
    // The two rings hold 66 and 550 m^2: per square metre the inner one is far thicker.
    EXPECT_GT(float(inner) / 66.0f, 3 * float(outer) / 550.0f);

    // A step aside: the tufts near both places (where both are at full density) are the
    // same tufts.
    s.radius = 40;
    std::vector<render::Tuft> here, moved;
    render::placeGrass(f.probe, {0, 0, 0}, s, here);
    render::placeGrass(f.probe, {1.5f, 0, -1}, s, moved);
    auto there = byCell(moved);
    int shared = 0;
    for (const render::Tuft& t : here) {
        if (std::hypot(t.at.x, t.at.z) > 6 || std::hypot(t.at.x - 1.5f, t.at.z + 1) < 2.5f) continue;
        auto it = there.find({int(std::floor(t.at.x * 8)), int(std::floor(t.at.z * 8))});
        ASSERT_NE(it, there.end()) << "a tuft at " << t.at.x << ", " << t.at.z << " vanished";
        EXPECT_EQ(it->second.yaw, t.yaw);
        ++shared;
    }
    EXPECT_GT(shared, 20);
}

TEST(GrassPlacement, NoneOnSteepBanksOffTheFieldOrWhenTheDensityIsNil) {
    Meadow f(true);
    render::GrassSettings s;
    s.radius = 30;
    std::vector<render::Tuft> tufts;
    // Centred on the field's west edge: half the circle hangs off it, a third lies on the bank.
    render::placeGrass(f.probe, {-30, 0, 0}, s, tufts);
    ASSERT_FALSE(tufts.empty());
    for (const render::Tuft& t : tufts) {
        EXPECT_GE(t.at.x, -40.0f) << "off the field";
        EXPECT_LE(t.at.x, 0.0f) << "on the steep bank";
    }
    render::placeGrass(f.probe, {20, 0, 0}, s, tufts);
    for (const render::Tuft& t : tufts) EXPECT_LE(t.at.x, 0.0f) << "on the steep bank";
    s.density = 0;
    render::placeGrass(f.probe, {-20, 0, 0}, s, tufts);
    EXPECT_TRUE(tufts.empty());
}

TEST(GrassMesh, ThreeBladesATuftRisingToItsHeight) {
    render::GrassSettings s;
    s.height = 0.5f;
    const std::vector<render::Tuft> tufts{{{1, 2, 3}, Vec3::up(), 1, 0, 1}, {{-4, 0, 5}, Vec3::up(), 0.5f, 1, 1}};
    std::vector<render::MeshVertex> v;
    render::buildGrassMesh(tufts, s, v);
    ASSERT_EQ(v.size(), 18u);
    float top0 = -1e9f, top1 = -1e9f;
    for (int i = 0; i < 9; ++i) top0 = std::max(top0, v[size_t(i)].position.y);
    for (int i = 9; i < 18; ++i) top1 = std::max(top1, v[size_t(i)].position.y);
    EXPECT_NEAR(top0, 2.5f, 1e-5f) << "a full tuft stands its height above its root";
    EXPECT_NEAR(top1, 0.25f, 1e-5f) << "a half-sized one half of it";
}

TEST(TerrainSeams, SamplesSharedByTwoChunksLightAndColourAlike) {
    setLogQuiet(true);
    Engine world{noAssets()};
    GameObject* o = world.createObject("Ground");
    auto* t = o->addComponent<TerrainCollider>();
    t->setSamplesX(33);
    t->setSamplesZ(33);
    t->setSpacing(3);
    std::vector<float> h;
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i) h.push_back(std::sin(float(i) * 0.7f) * 4 + std::cos(float(j) * 0.45f) * 3);
    t->setHeights(h);
    auto* paint = o->addComponent<TerrainPaint>();
    paint->variation = 0.1f;
    std::vector<render::MeshVertex> v;
    std::vector<uint32_t> idx;
    std::vector<render::MeshChunk> chunks;
    ASSERT_TRUE(render::buildTerrainMesh(*t, paint, v, idx, chunks));
    ASSERT_EQ(chunks.size(), 4u);
    std::map<std::pair<float, float>, const render::MeshVertex*> first;
    int repeated = 0;
    for (const render::MeshVertex& m : v) {
        auto [it, fresh] = first.insert({{m.position.x, m.position.z}, &m});
        if (fresh) continue;
        ++repeated;
        const render::MeshVertex& a = *it->second;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ((&a.normal.x)[k], (&m.normal.x)[k]) << "normal at " << m.position.x << ", " << m.position.z;
            EXPECT_EQ((&a.color.x)[k], (&m.color.x)[k]) << "colour at " << m.position.x << ", " << m.position.z;
        }
    }
    // The two inner border lines, 33 samples each, are held by two chunks, the middle by four.
    EXPECT_EQ(repeated, 33 + 33 - 1 + 2);
    setLogQuiet(false);
}

} // namespace
