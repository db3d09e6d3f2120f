// The first hunt's hints: which hunt starts them where, what an empty reference does, and the
// ring and arrowhead that point at a control.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "app/game.h"
#include "hunt/first_hunt_tips.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "widgets/tip_shapes.h"

using namespace ws;

namespace {

TEST(FirstHuntTips, TheStepAHuntStartsAtFollowsTheStoreTheLevelAndTheMode) {
    setLogQuiet(true);
    Engine world{EngineConfig{}};
    SettingsStore& store = world.store();
    struct Case {
        const char* stored; // nullptr: absent; text starting with a digit or '-': a number
        int level, mode, step;
    } cases[] = {
        {nullptr, 1, 0, 0},  {nullptr, 1, 2, 0},  {nullptr, 1, 3, 0},   // the campaign's modes
        {nullptr, 2, 0, -1}, {nullptr, 40, 0, -1},                       // other levels
        {nullptr, 41, 4, -1}, {nullptr, 1, 4, -1}, {nullptr, 1, 5, -1}, {nullptr, 0, 6, -1},
        {"3", 1, 0, 0},                                                   // begun, not done
        {"4", 1, 0, 4},      {"4", 12, 0, 4},     {"4", 12, 5, -1},      // the bullet camera's waits
        {"5", 1, 0, -1},     {"5", 12, 0, -1},                           // all done, or skipped
        {"-1", 1, 0, 0},     {"6", 1, 0, 0},      {"done", 1, 0, 0},     // bad values: none done
    };
    for (const Case& c : cases) {
        store.deleteKey("FirstHuntTips");
        if (c.stored && (std::isdigit(c.stored[0]) || c.stored[0] == '-'))
            store.setInt("FirstHuntTips", std::stoi(c.stored));
        else if (c.stored)
            store.setString("FirstHuntTips", c.stored);
        EXPECT_EQ(FirstHuntTips::firstStep(store, c.level, c.mode), c.step)
            << "stored " << (c.stored ? c.stored : "nothing") << ", level " << c.level << ", mode " << c.mode;
    }
    setLogQuiet(false);
}

TEST(FirstHuntTips, AnEmptyReferenceShowsNoCardAndIsNamedOnce) {
    registerAllTypes();
    setLogQuiet(true);
    Engine world{EngineConfig{}};
    carry::currentMode = 0;
    carry::currentLevel = 1;
    GameObject* host = world.createObject("Tips");
    auto* tips = host->addComponent<FirstHuntTips>();
    for (int i = 0; i < FirstHuntTips::kSteps; ++i) {
        GameObject* card = world.createObject("Card" + std::to_string(i), host);
        tips->Steps.push_back(card);
        tips->Lines.push_back(world.createObject("Line", card));
        if (i < 4) tips->PadLines.push_back(world.createObject("PadLine", card));
    }
    const uint64_t mark = logNextSeq();
    for (int f = 0; f < 5; ++f) world.runFrame();
    EXPECT_EQ(tips->step(), -1);
    EXPECT_FALSE(tips->showing());
    for (const auto& card : tips->Steps) EXPECT_FALSE(card->activeSelf()) << card->name;
    EXPECT_EQ(logCountSince(mark, "MISSING:"), 1u);
    EXPECT_TRUE(logContainsSince(mark, "on 'Tips': \"show the first hunt's hints\" needs 'PadLines[4]', 'Look', "
                                       "'ZoomSlider', 'Feedback'"));
    EXPECT_FALSE(world.store().hasKey("FirstHuntTips"));
    tips->Skip(); // nothing to end
    EXPECT_FALSE(world.store().hasKey("FirstHuntTips"));
    setLogQuiet(false);
}

class TipShapes : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        world = std::make_unique<Engine>(EngineConfig{});
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    /// A shape of `w` x `h` canvas units on a 1280 x 720 canvas.
    const UiMeshBuilder& shape(const std::string& component, float w, float h) {
        LoadedFile f = loadSceneText(
            R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Shape", "components": [{"type": "UiRect", "sizeDelta": [)" +
                std::to_string(w) + "," + std::to_string(h) + R"(, 0]}, )" + component + "]}]}]}",
            "shape.json", world->templates());
        EXPECT_EQ(f.problems, 0);
        world->instantiateAll(f.roots);
        auto* g = world->findAny("Canvas/Shape")->getComponent<Graphic>();
        EXPECT_FALSE(g->raycastTarget) << "a pointer never catches a tap";
        return g->mesh();
    }
    /// Whether the point lies in any triangle of the mesh (either winding).
    static bool covered(const UiMeshBuilder& m, float x, float y) {
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            auto side = [&](Vec3 p, Vec3 q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
            float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            bool neg = s1 < 0 || s2 < 0 || s3 < 0, pos = s1 > 0 || s2 > 0 || s3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    }
    std::unique_ptr<Engine> world;
};

TEST_F(TipShapes, TheRingIsABandRoundAnEmptyMiddle) {
    // 200 x 100, band 10 wide, corners of radius 20 (centres at (+-80, +-30)).
    const UiMeshBuilder& m = shape(R"({"type": "TipRing", "radius": 20, "thickness": 10, "color": [1, 0.5, 0, 1]})",
                                   200, 100);
    struct Point {
        float x, y;
        bool in;
    } points[] = {
        {-95, 0, true},  {95, 0, true},   {0, 45, true},   {0, -45, true},  // the four sides
        {-94, 36, true},                                                   // on a corner's arc
        {0, 0, false},   {-85, 0, false}, {0, 35, false},                  // the middle: the control shows
        {-99, 49, false}, {99, -49, false},                                // the corners rounded off
    };
    for (const Point& p : points) EXPECT_EQ(covered(m, p.x, p.y), p.in) << p.x << ", " << p.y;
}

TEST_F(TipShapes, ARadiusPastHalfTheSideMakesACircle) {
    const UiMeshBuilder& m = shape(R"({"type": "TipRing", "radius": 500, "thickness": 6})", 100, 100);
    // A circle of radius 50: its band lies 44-50 from the centre in every direction.
    for (float deg : {0.0f, 45.0f, 130.0f, 250.0f}) {
        const float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
        EXPECT_TRUE(covered(m, 47 * c, 47 * s)) << deg;
        EXPECT_FALSE(covered(m, 40 * c, 40 * s)) << deg;
    }
    EXPECT_FALSE(covered(m, 48, 48)) << "the square's corner is outside the circle";
}

TEST_F(TipShapes, TheArrowheadPointsItsWay) {
    struct Case {
        const char* direction;
        float tipX, tipY;   // just inside the tip
        float baseX, baseY; // a base corner
        float offX, offY;   // beside the tip, outside the triangle
    } cases[] = {
        {"Right", 18, 0, -19, 9, 18, 8},
        {"Left", -18, 0, 19, -9, -18, 8},
        {"Up", 0, 8, -18, -9, 15, 8},
        {"Down", 0, -8, 18, 9, -15, -8},
    };
    for (const Case& c : cases) {
        world = std::make_unique<Engine>(EngineConfig{});
        const UiMeshBuilder& m =
            shape(std::string(R"({"type": "TipArrow", "direction": ")") + c.direction + "\"}", 40, 20);
        EXPECT_TRUE(covered(m, c.tipX, c.tipY)) << c.direction;
        EXPECT_TRUE(covered(m, c.baseX, c.baseY)) << c.direction;
        EXPECT_FALSE(covered(m, c.offX, c.offY)) << c.direction;
    }
}

} // namespace
