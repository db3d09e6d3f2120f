/*
 * Checks the mesh that a rounded-rectangle UI graphic builds, judging it by its finished vertices,
 * colours and indices. The fixture makes a new engine for each test, and panel() feeds it a small
 * JSON scene, instantiates that and hands back the graphic component. The tests then read mesh()
 * and compare positions and index counts, or ask covered() which points the triangles reach. The
 * graphic lives in the fixture's engine, so a test that replaces the engine has to fetch its panel
 * again. The log position taken in SetUp limits a log search to messages written after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "widgets/round_rect_graphic.h"

using namespace ws;

namespace {

class RoundRectTest : public ::testing::Test {
protected:
    // Types are registered before a scene is loaded, because the JSON names its components by
    // type. The log mark is taken last, so messages from building the engine do not count.
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        world = std::make_unique<Engine>(c);
        mark = logNextSeq();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    /// A 200 x 100 panel on a 1280 x 720 canvas.
    RoundRectGraphic* panel(int radius, bool hasTop, Vec3 pivot = {0.5f, 0.5f, 0}) {
        LoadedFile f = loadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "UiRect", "sizeDelta": [200, 100, 0], "pivot": [)" +
                                         std::to_string(pivot.x) + "," + std::to_string(pivot.y) +
                                         R"(, 0]},
              {"type": "RoundRectGraphic", "radius": )" + std::to_string(radius) +
                                         R"(, "hasTop": )" + (hasTop ? "true" : "false") +
                                         R"(, "color": [1, 0.5, 0, 0.25]}]}]}]})",
                                     "panel.json", world->templates());
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they do not
        // compile in a function that returns a pointer.
        EXPECT_EQ(f.problems, 0);
        world->instantiateAll(f.roots);
        return world->findAny("Canvas/Panel")->getComponent<RoundRectGraphic>();
    }
    /// Whether the point lies in any triangle of the mesh (either winding).
    static bool covered(const UiMeshBuilder& m, float x, float y) {
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            // Twice the signed area of p, q and the point: positive on one side of the line p to
            // q, negative on the other, zero on it.
            auto side = [&](Vec3 p, Vec3 q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
            float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            bool neg = s1 < 0 || s2 < 0 || s3 < 0, pos = s1 > 0 || s2 > 0 || s3 > 0;
            // A point outside has sides of both signs. Requiring only that the signs do not mix
            // accepts either winding and counts points on an edge as covered.
            if (!(neg && pos)) return true;
        }
        return false;
    }
    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

TEST_F(RoundRectTest, LaysOutTheNinetyTwoVerticesInOrder) {
    const UiMeshBuilder& m = panel(10, true)->mesh();
    ASSERT_EQ(m.vertexCount(), 92u);
    // Straight-edge vertices: L=-100, R=100, B=-50, T=50, r=10.
    const Vec3 expected[12] = {{-100, -40, 0}, {-100, 40, 0}, {100, 40, 0}, {100, -40, 0},
                               {-90, 40, 0},   {-90, 50, 0},  {90, 50, 0},  {90, 40, 0},
                               {-90, -40, 0},  {-90, -50, 0}, {90, -50, 0}, {90, -40, 0}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(m.vertices()[i].position.x, expected[i].x, 1e-4) << "vertex " << i;
        EXPECT_NEAR(m.vertices()[i].position.y, expected[i].y, 1e-4) << "vertex " << i;
    }
    // Each arc: 20 points on its corner's circle, inside its own quadrant, walking one way
    // in equal steps of 90/21 degrees from the straight edge it starts at.
    struct Arc {
        int first;
        Vec3 centre;
        float startDeg;
        float stepDeg;
    } arcs[4] = {{12, {-90, -40, 0}, -90, -90.0f / 21},
                 {32, {90, -40, 0}, 0, -90.0f / 21},
                 {52, {-90, 40, 0}, 90, 90.0f / 21},
                 {72, {90, 40, 0}, 0, 90.0f / 21}};
    for (const Arc& a : arcs)
        for (int i = 1; i <= 20; ++i) {
            Vec3 p = m.vertices()[a.first + i - 1].position - a.centre;
            float angle = a.startDeg + a.stepDeg * float(i);
            EXPECT_NEAR(p.x, 10 * std::cos(angle * kDeg2Rad), 1e-3) << "arc " << a.first << " point " << i;
            EXPECT_NEAR(p.y, 10 * std::sin(angle * kDeg2Rad), 1e-3) << "arc " << a.first << " point " << i;
        }
    for (const UiVertex& v : m.vertices()) {
        EXPECT_EQ(v.position.z, 0);
        // The scene's colour is rounded to bytes: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 =
        // 63.75 gives 64.
        EXPECT_EQ(v.color, (Color32{255, 128, 0, 64}));
        EXPECT_EQ(v.u, 0);
        EXPECT_EQ(v.v, 0);
    }
}

TEST_F(RoundRectTest, TopFansAndBandOnlyWithHasTop) {
    struct Case {
        bool hasTop;
        // A corner fan over 20 arc points and two straight-edge ends has 21 triangles, and a band
        // has 2. With the top that is 4 * 21 + 3 * 2 = 90, without it 2 * 21 + 2 * 2 = 46.
        size_t triangles;
    } cases[] = {{true, 90}, {false, 46}};
    for (const Case& c : cases) {
        // A new engine for each case, so that the path lookup in panel() cannot find the previous
        // case's panel.
        world = std::make_unique<Engine>(EngineConfig{});
        const UiMeshBuilder& m = panel(10, c.hasTop)->mesh();
        EXPECT_EQ(m.vertexCount(), 92u) << "the arcs are always there";
        ASSERT_EQ(m.indices().size(), c.triangles * 3) << "hasTop " << c.hasTop;
        std::set<uint32_t> used(m.indices().begin(), m.indices().end());
        // Samples of the top part: 5 and 6 are the upper ends of the top band, 52 is the first
        // point of the top-left arc and 91 the last of the top-right one.
        bool topUsed = used.count(5) || used.count(6) || used.count(52) || used.count(91);
        EXPECT_EQ(topUsed, c.hasTop) << "hasTop " << c.hasTop;
        for (uint32_t i : used) EXPECT_LT(i, 92u);
    }
}

// The cut points lie 9 units out from an arc centre on both axes, a distance of about 12.7, beyond
// the radius of 10. The point (-95, -45) is 5 out on both, about 7.1, and so inside.
TEST_F(RoundRectTest, CoversTheRoundedShape) {
    // Points near the corners of a 200 x 100 panel with radius 10 (L=-100, B=-50).
    struct Case {
        bool hasTop;
        float x, y;
        bool inside;
        const char* what;
    } cases[] = {
        {true, 0, 0, true, "centre"},
        {true, -99, -49, false, "bottom-left corner is cut"},
        {true, 99, -49, false, "bottom-right corner is cut"},
        {true, -99, 49, false, "top-left corner is cut"},
        {true, 99, 49, false, "top-right corner is cut"},
        {true, -95, -45, true, "inside the bottom-left arc"},
        {true, 0, 49, true, "top band"},
        {true, 0, -49, true, "bottom band"},
        {false, -99, 49, true, "square top-left corner without hasTop"},
        {false, 99, 49, true, "square top-right corner without hasTop"},
        {false, -99, -49, false, "bottom-left still round without hasTop"},
        {false, 0, 49, true, "middle band reaches the top edge"},
    };
    for (const Case& c : cases) {
        world = std::make_unique<Engine>(EngineConfig{});
        EXPECT_EQ(covered(panel(10, c.hasTop)->mesh(), c.x, c.y), c.inside) << c.what;
    }
}

TEST_F(RoundRectTest, RadiusZeroIsThePlainRectangle) {
    const UiMeshBuilder& m = panel(0, true)->mesh();
    ASSERT_EQ(m.vertexCount(), 92u);
    // With no radius an arc's centre is the corner itself, so its 20 points all fall on that
    // corner. The vertex count stays at 92.
    for (int i = 12; i < 92; ++i) {
        Vec3 p = m.vertices()[i].position;
        EXPECT_NEAR(std::fabs(p.x), 100, 1e-4) << "arc point " << i << " sits on its corner";
        EXPECT_NEAR(std::fabs(p.y), 50, 1e-4) << "arc point " << i << " sits on its corner";
    }
    for (auto [x, y] : {std::pair{-99.9f, -49.9f}, {99.9f, 49.9f}, {-99.9f, 49.9f}, {99.9f, -49.9f}})
        EXPECT_TRUE(covered(m, x, y)) << x << ", " << y;
}

TEST_F(RoundRectTest, PivotMovesTheShapeNotItsSize) {
    // With the pivot at the lower left corner, x runs from 0 to 200 and y from 0 to 100, where a
    // centred pivot gives -100 to 100 and -50 to 50.
    const UiMeshBuilder& m = panel(10, true, {0, 0, 0})->mesh();
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const UiVertex& v : m.vertices()) {
        lo[0] = std::min(lo[0], v.position.x), hi[0] = std::max(hi[0], v.position.x);
        lo[1] = std::min(lo[1], v.position.y), hi[1] = std::max(hi[1], v.position.y);
    }
    EXPECT_NEAR(lo[0], 0, 1e-4);
    EXPECT_NEAR(hi[0], 200, 1e-4);
    EXPECT_NEAR(lo[1], 0, 1e-4);
    EXPECT_NEAR(hi[1], 100, 1e-4);
}

TEST_F(RoundRectTest, RebuildsWhenItsOwnFieldsChange) {
    // The same component is kept throughout and mesh() is asked again after each write, with no
    // call in between to mark it as changed.
    RoundRectGraphic* g = panel(10, true);
    EXPECT_EQ(g->mesh().indices().size(), 90u * 3);
    g->hasTop = false;
    EXPECT_EQ(g->mesh().indices().size(), 46u * 3) << "hasTop is part of the mesh key";
    g->radius = 20;
    // Vertex 0 sits one radius above the bottom edge: -50 + 20 = -30.
    EXPECT_NEAR(g->mesh().vertices()[0].position.y, -30, 1e-4) << "radius is part of the mesh key";
}

TEST_F(RoundRectTest, NegativeRadiusDrawsSquareCornersAndSaysSo) {
    const UiMeshBuilder& m = panel(-8, true)->mesh();
    EXPECT_TRUE(logContainsSince(mark, "UI: RoundRectGraphic on 'Panel' has radius -8"));
    EXPECT_TRUE(covered(m, -99.9f, -49.9f));
    // The radius is taken as 0 here; used as it stands, -8 would put this vertex at -58.
    EXPECT_NEAR(m.vertices()[0].position.y, -50, 1e-4);
}

} // namespace
