// What the renderer leaves out, draws coarser or draws first without changing the picture:
// pieces of a buffer out of view, grass squares behind the hunter, round shapes only a few
// pixels wide, opaque instances nearest first. No GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/render/draw_order.h"
#include "platform/render/draw_runs.h"
#include "platform/render/grass.h"
#include "platform/render/meshes.h"
#include "platform/render/render_core.h"

using namespace ws;

namespace {

// At the origin looking along +z, 90 degrees across both ways, clipped at 0.5 and 100 m.
render::FrameView lookingNorth() {
    render::FrameView v;
    v.view = render::viewMatrix({0, 0, 0}, Quat::identity());
    v.tanX = v.tanY = 1;
    v.nearZ = 0.5f;
    v.farZ = 100;
    v.cull = true;
    return v;
}

TEST(DrawRuns, OnlyRunsInViewAreDrawnAndNeighboursShareOneDraw) {
    const render::DrawRun ahead{0, 9, {0, 0, 20}, 2}, aheadNext{9, 18, {5, 0, 30}, 2},
        behind{27, 9, {0, 0, -20}, 2}, aside{36, 9, {60, 0, 20}, 2}, grazing{45, 9, {23, 0, 20}, 3},
        beyondFar{54, 9, {0, 0, 110}, 2}, empty{63, 0, {0, 0, 20}, 2}, last{63, 9, {0, 0, 50}, 1};
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* what;
        std::vector<render::DrawRun> runs;
        Ranges expected;
    } cases[] = {
        {"two neighbours in view: one draw", {ahead, aheadNext}, {{0, 27}}},
        {"a run behind between two in view: two draws", {ahead, behind, {36, 9, {0, 0, 40}, 2}}, {{0, 9}, {36, 9}}},
        {"beside the view, behind it, past the far plane: none", {behind, aside, beyondFar}, {}},
        {"a sphere reaching into the view from beside it is drawn", {grazing}, {{45, 9}}},
        {"an empty run in view draws nothing", {empty}, {}},
        {"a run past a culled one starts a draw of its own", {ahead, aheadNext, behind, empty, last}, {{0, 27}, {63, 9}}},
        {"runs in view that are not neighbours in the buffer stay apart", {aheadNext, ahead}, {{9, 18}, {0, 9}}},
        {"nothing to draw", {}, {}},
    };
    const render::FrameView view = lookingNorth();
    std::vector<render::DrawRange> out{{99, 99}};
    for (const Case& c : cases) {
        render::visibleRanges(c.runs, view, out);
        Ranges got;
        for (const render::DrawRange& r : out) got.push_back({r.first, r.count});
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // A camera that does not cull (orthographic) draws every run.
    render::FrameView flat = view;
    flat.cull = false;
    render::visibleRanges({behind, aside}, flat, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, 27u);
    EXPECT_EQ(out[0].count, 18u);
}

TEST(GrassSquares, TuftsGoTogetherBySquareInsideSpheresAroundTheirBlades) {
    // Five tufts over three 8 m squares, in an order that mixes the squares.
    auto tuft = [](float x, float y, float z, float size) { return render::Tuft{{x, y, z}, Vec3::up(), size, 0.5f, 1}; };
    std::vector<render::Tuft> tufts{tuft(1, 0, 1, 1), tuft(9, 0, 2, 1), tuft(3, 2, 6, 1.3f), tuft(-2, 0, 1, 1),
                                    tuft(10, 0.5f, 7, 0.7f)};
    std::vector<render::DrawRun> runs;
    std::vector<uint64_t> order;
    std::vector<render::Tuft> scratch;
    render::groupGrassBySquare(tufts, 8, 0.5f, runs, order, scratch);
    ASSERT_EQ(tufts.size(), 5u);
    // Row by row, west to east; within a square the tufts keep their order.
    const float xs[] = {-2, 1, 3, 9, 10};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(tufts[i].at.x, xs[i]) << "tuft " << i;
    ASSERT_EQ(runs.size(), 3u);
    const uint32_t first[] = {0, 9, 27}, count[] = {9, 18, 18};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].first, first[i]) << "square " << i;
        EXPECT_EQ(runs[i].count, count[i]) << "square " << i;
    }
    // Every blade the mesh builds lies inside its square's sphere.
    render::GrassSettings s;
    s.height = 0.5f;
    std::vector<render::MeshVertex> mesh;
    render::buildGrassMesh(tufts, s, mesh);
    ASSERT_EQ(mesh.size(), 45u);
    for (const render::DrawRun& r : runs)
        for (uint32_t i = r.first; i < r.first + r.count; ++i)
            EXPECT_LE((mesh[i].position - r.center).length(), r.radius) << "vertex " << i;
    // Snug: the east square's two tufts, 5 m apart, sit in a ball of about 3 m, not in one
    // round the whole square (5.7 m).
    EXPECT_LT(runs[2].radius, 3.2f);

    std::vector<render::Tuft> none;
    render::groupGrassBySquare(none, 8, 0.5f, runs, order, scratch);
    EXPECT_TRUE(runs.empty()) << "no tufts, no runs";
}

TEST(PrimitiveDetail, RoundShapesGoCoarseOnlyWhenAFewPixelsAcross) {
    // 600 pixels a metre at a metre's distance: a view 1080 pixels high whose half field of
    // view has a tangent of 0.9.
    struct Case {
        float radius, distance;
        bool coarse;
    } cases[] = {
        {0.5f, 50, false},   // 6 pixels of radius
        {0.5f, 101, true},   // 2.97
        {0.5f, 99, false},   // 3.03
        {0.09f, 20, true},   // a deer's leg at 20 m: 2.7
        {1.5f, 20, false},   // a tree's crown at 20 m: 45
        {0, 5, true},        // no width at all
        {1, 0, false},       // at the eye: never coarse
        {1, -3, false},      // behind it
        {std::nanf(""), 50, false},
        {1, std::nanf(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::coarsePrimitive(c.radius, c.distance, 600), c.coarse) << c.radius << " m at " << c.distance << " m";
    EXPECT_FALSE(render::coarsePrimitive(0.5f, 101, 0)) << "no pixels a metre";
}

TEST(PrimitiveDetail, CoarseRoundPrimitivesHaveFewerFacesOverTheSameUnitExtent) {
    struct Case {
        ShapeKind kind;
        size_t fine, coarse; // triangles
    } cases[] = {{ShapeKind::Sphere, 144, 36}, {ShapeKind::Cylinder, 48, 24}, {ShapeKind::Cone, 24, 12}};
    for (const Case& c : cases) {
        std::vector<render::MeshVertex> fine, coarse;
        render::buildPrimitive(c.kind, fine);
        render::buildPrimitive(c.kind, coarse, true);
        const char* name = enumNames(c.kind)[int(c.kind)].c_str();
        EXPECT_EQ(fine.size(), c.fine * 3) << name;
        ASSERT_EQ(coarse.size(), c.coarse * 3) << name;
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const render::MeshVertex& m : coarse) {
            lo = {std::min(lo.x, m.position.x), std::min(lo.y, m.position.y), std::min(lo.z, m.position.z)};
            hi = {std::max(hi.x, m.position.x), std::max(hi.y, m.position.y), std::max(hi.z, m.position.z)};
        }
        // Six sides reach the unit extent along x (and y); across z a hexagon's flats lie
        // at 0.433.
        for (float f : {lo.x, lo.y}) EXPECT_NEAR(f, -0.5f, 1e-5f) << name;
        for (float f : {hi.x, hi.y}) EXPECT_NEAR(f, 0.5f, 1e-5f) << name;
        EXPECT_NEAR(lo.z, -0.433f, 1e-3f) << name;
        EXPECT_NEAR(hi.z, 0.433f, 1e-3f) << name;
    }
}

// An instance at `p`, its tint marking which one it is.
render::Instance instanceAt(Vec3 p, float mark) {
    render::Instance in{};
    in.model[0] = in.model[5] = in.model[10] = in.model[15] = 1;
    in.model[12] = p.x;
    in.model[13] = p.y;
    in.model[14] = p.z;
    in.tint[0] = mark;
    return in;
}

TEST(DrawOrder, InstancesGoNearestFirstFromAnyEyeAndTiesKeepTheirOrder) {
    struct Case {
        const char* what;
        Vec3 eye;
        std::vector<Vec3> at;
        std::vector<float> expected; // marks (their place in `at`) in drawing order
    } cases[] = {
        {"far to near along z", {0, 0, 0}, {{0, 0, 30}, {0, 0, 10}, {0, 0, 20}}, {1, 2, 0}},
        {"the eye elsewhere turns the order round", {0, 0, 40}, {{0, 0, 30}, {0, 0, 10}, {0, 0, 20}}, {0, 2, 1}},
        {"height and sideways count as much as depth", {0, 10, 0}, {{0, 10, 6}, {5, 10, 0}, {0, 0, 0}, {0, 17, 0}},
         {1, 0, 3, 2}},
        {"at the same distance the first added goes first", {0, 0, 0}, {{3, 0, 0}, {0, 0, 2}, {0, 3, 0}, {-3, 0, 0}},
         {1, 0, 2, 3}},
        {"one instance", {1, 2, 3}, {{5, 5, 5}}, {0}},
        {"none", {0, 0, 0}, {}, {}},
    };
    render::NearToFar order;
    for (const Case& c : cases) {
        std::vector<render::Instance> list;
        for (size_t i = 0; i < c.at.size(); ++i) list.push_back(instanceAt(c.at[i], float(i)));
        order.sort(list, c.eye);
        std::vector<float> got;
        for (const render::Instance& in : list) got.push_back(in.tint[0]);
        EXPECT_EQ(got, c.expected) << c.what;
        // The whole instance travels with its place.
        for (const render::Instance& in : list)
            EXPECT_EQ(in.model[12], c.at[size_t(in.tint[0])].x) << c.what;
    }
}

TEST(DrawOrder, EachListKeepsItsOwnStorage) {
    // Lists of different lengths sorted through one order: none may end up with another's
    // smaller buffer and grow again next frame.
    render::NearToFar order;
    std::vector<render::Instance> big, small;
    for (int i = 0; i < 200; ++i) big.push_back(instanceAt({0, 0, float(200 - i)}, float(i)));
    small.push_back(instanceAt({0, 0, 9}, 0));
    small.push_back(instanceAt({0, 0, 1}, 1));
    const render::Instance* bigData = big.data();
    const render::Instance* smallData = small.data();
    for (int frame = 0; frame < 3; ++frame) {
        order.sort(big, {0, 0, 0});
        order.sort(small, {0, 0, 0});
    }
    EXPECT_EQ(big.data(), bigData);
    EXPECT_EQ(small.data(), smallData);
    EXPECT_EQ(big.front().tint[0], 199.0f);
    EXPECT_EQ(big.back().tint[0], 0.0f);
    EXPECT_EQ(small.front().tint[0], 1.0f);
}

} // namespace
