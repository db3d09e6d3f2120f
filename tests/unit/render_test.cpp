/*
 * Renders small scenes, written as JSON text, into an offscreen window and checks the pixels, the
 * renderer's counters and the log; other tests push simulated pointer, finger and key events
 * through that window and check the input state and the controls. The usual path is build, which
 * loads the text, creates the objects and runs one frame, then draw, which renders the world and
 * reads the picture back, then at, which picks one pixel. One window and one renderer serve the
 * whole RenderTest suite, while the engine world is made anew by SetUp, so tests that loop over
 * cases call SetUp and TearDown themselves. A world change takes a new draw to show in the pixels,
 * and simulated events take a pump and usually a frame to reach the game. A few tests check
 * meshes, material parameters and texture records without a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/meshes.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "platform/window.h"

using namespace ws;
using K = WindowEvent::Kind;

namespace {

// The sample positions in the tests follow from this size: interface scenes are laid out for 1280
// x 720, so four canvas units make one pixel here. Changing it moves the hand-computed pixel
// positions.
constexpr int kW = 320, kH = 180;

// Channels run from 0 to 255. They are ints so that sums and margins such as top.r + 60 are plain
// signed arithmetic.
struct Px {
    int r, g, b;
};

/// Renders small worlds offscreen and reads their pixels. Skips when this machine cannot
/// make a GL context (no Mesa, no offscreen driver).
class RenderTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The pointers are released from their owners into
    // statics, so TearDownTestSuite has to delete them.
    static void SetUpTestSuite() {
        registerAllTypes();
        WindowConfig wc;
        wc.width = kW;
        wc.height = kH;
        wc.offscreen = true;
        window_ = Window::open(wc, why_).release();
        if (window_) {
            renderer_ = Renderer::create(why_).release();
            // Dropping the window when the renderer fails leaves both pointers set or both null,
            // which is why SetUp needs to look at the renderer alone. The reason stays in why_ for
            // the skip message.
            if (!renderer_) {
                delete window_;
                window_ = nullptr;
            } else {
                // These look at single pixels of the world: drawn at the window's size on any GL.
                renderer_->setRenderScale(1);
            }
        }
    }
    static void TearDownTestSuite() {
        // The reverse of the order of creation: the renderer was made while the window existed and
        // goes first. Deleting null is allowed, so this also holds when the setup failed.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    // Tests also call this directly to start a case with a fresh world. Assigning to world
    // destroys the previous one, so pointers to its objects or modules must not be kept across the
    // call.
    void SetUp() override {
        // Skipping returns from SetUp before a world exists. gtest then leaves out the test body
        // but still runs TearDown, which copes with the null world.
        if (!renderer_) GTEST_SKIP() << "no GL context offscreen here: " << why_;
        setLogQuiet(true);
        EngineConfig c;
        c.screenWidth = kW;
        c.screenHeight = kH;
        world = std::make_unique<Engine>(c);
        // Taken after the engine is made, so a later search of the log starts past its
        // construction and past the lines of earlier tests.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The world goes while the log is still quiet, so anything it reports while being
        // destroyed stays out of the test output. Resetting a null world does nothing, which lets
        // a loop call TearDown before gtest does so again.
        world.reset();
        setLogQuiet(false);
    }
    // Takes the inside of the scene's object list: one or more JSON objects joined by commas, with
    // no comma at either end. A failed assertion here returns from build alone; the calling test
    // goes on with whatever the world then holds.
    void build(const std::string& objects) {
        LoadedFile f = loadSceneText("{\"objects\": [" + objects + "]}", "render.json", world->templates());
        ASSERT_EQ(f.problems, 0) << "the fixture itself must load cleanly";
        world->instantiateAll(f.roots);
        // One frame passes before the caller looks at the world. Tests that move or switch objects
        // afterwards run another frame themselves before drawing.
        world->runFrame();
    }
    // Overwrites `pixels`, so a test that compares two pictures has to copy the first one before
    // it draws the second.
    void draw() {
        renderer_->draw(*world, kW, kH);
        ASSERT_TRUE(renderer_->readPixels(kW, kH, pixels));
    }
    /// The pixel at (x, y) from the bottom-left, as the game counts screen pixels.
    Px at(int x, int y) const {
        // The buffer holds four bytes per pixel with the top row first, hence the flipped y. For
        // at(160, 90) the row is 180 - 1 - 90 = 89, so the index is (89 * 320 + 160) * 4 = 114560.
        // Nothing checks the range: x must lie in 0 to 319 and y in 0 to 179.
        size_t i = (size_t(kH - 1 - y) * kW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // `extra` lands inside the Camera component after its type, so it must begin with a comma.
    // `placement` lands among the object's own fields before "components", so it must end with
    // one. Both may be empty.
    static std::string camera(const std::string& extra = "", const std::string& placement = "") {
        return R"({"name": "Cam", "tag": "MainCamera", )" + placement + R"( "components": [{"type": "Camera")" + extra +
               "}]}";
    }

    // Raw pointers shared by the suite's tests: state set on the window by one test, such as a
    // console callback, is still there for the next.
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string why_;
    std::unique_ptr<Engine> world;
    std::vector<uint8_t> pixels;
    // Log sequence number from which logContainsSince searches; a test may rely on it for lines
    // logged after SetUp.
    uint64_t mark = 0;
};

TEST_F(RenderTest, SkyRunsFromPaleHorizonToDeeperBlueOverhead) {
    build(camera("", R"("rotation": [-32, 0, 0],)")); // the lowest row just above the horizon
    draw();
    Px top = at(kW / 2, kH - 2), low = at(kW / 2, 2);
    EXPECT_GT(top.b, top.r + 60) << "the zenith is blue";
    // Paler means more red and green beside the blue, so the sum of those two is compared instead
    // of the blue channel.
    EXPECT_GT(low.r + low.g, top.r + top.g + 40) << "towards the horizon the sky pales";
    EXPECT_GE(renderer_->stats().cameras, 1);
}

TEST_F(RenderTest, ASceneSkySetsTheGradientAndTheFogColour) {
    // A warm dusk sky and thick fog: the zenith turns red, and a far grey box fades into the
    // sky's horizon colour, not the default pale blue.
    build(camera("", R"("rotation": [-32, 0, 0],)") + "," +
          R"({"name": "Air", "components": [{"type": "Sky", "zenith": [0.8, 0.2, 0.1, 1],
              "horizon": [0.9, 0.6, 0.3, 1], "fogDensity": 0.05}]},
             {"name": "Far", "position": [0, 30, 60], "components": [{"type": "ShapeRenderer", "size": [40, 40, 1],
              "color": [0.5, 0.5, 0.5, 1]}]})");
    // Tilted up 32 degrees, the middle of the view meets the distance of 60 m at about 60 * tan 32
    // = 37 m height. The box is centred at 30 m and 40 m tall, from 10 to 50 m, so the centre
    // pixel falls on it.
    draw();
    Px top = at(kW / 2, kH - 2);
    EXPECT_GT(top.r, top.b + 60) << "the scene's zenith, not the default blue";
    Px far = at(kW / 2, kH / 2);
    // The box is an even grey, so a strong lead of red over blue has to come from the fog laid
    // over it.
    EXPECT_GT(far.r, far.b + 40) << "the far box is hidden in the sky's own fog colour";
    // Switched off, the sky falls back to the clear blue day.
    world->find("Air")->setActive(false);
    world->runFrame();
    draw();
    Px top2 = at(kW / 2, kH - 2);
    // With the Sky object inactive the blue must lead by the same margin that the default sky
    // shows in the test above.
    EXPECT_GT(top2.b, top2.r + 60);
}

TEST_F(RenderTest, ShapesAreDrawnLitInTheirColourWhereTheCameraLooks) {
    build(camera() + R"(, {"name": "Crate", "position": [0, 0, 5], "rotation": [30, 40, 0],
        "components": [{"type": "ShapeRenderer", "shape": "Box", "size": [2, 2, 2], "color": [0.9, 0.1, 0.1, 1]}]},
        {"name": "Hidden", "position": [0, 0, -5],
        "components": [{"type": "ShapeRenderer", "shape": "Sphere", "color": [0, 1, 0, 1]}]})");
    draw();
    Px c = at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 80) << "the red box is in the middle";
    // Green and blue are measured against the red, not against fixed values, because the light on
    // a turned box scales its brightness.
    EXPECT_LT(c.g, c.r / 2);
    EXPECT_LT(c.b, c.r / 2);
    Px side = at(4, kH / 2);
    EXPECT_GT(side.b, side.r) << "beside the box the sky shows";
    // Behind the camera nothing green may show anywhere.
    for (int y = 0; y < kH; y += 9)
        for (int x = 0; x < kW; x += 9) {
            // Steps of 9 pixels give 20 rows of 36 samples, 720 in all, which finds a shape of
            // some size without reading the whole picture. The assertion stops at the first hit
            // instead of reporting hundreds.
            Px p = at(x, y);
            ASSERT_FALSE(p.g > 200 && p.r < 60 && p.b < 60) << "a shape behind the camera shows at " << x << ", " << y;
        }
}

// The black background makes the two outcomes easy to tell apart: green at the centre means the
// ground was drawn, and near black means it was not.
TEST_F(RenderTest, TerrainIsDrawnFromItsHeightsAndBadHeightsAreRefused) {
    build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1])",
                 R"("position": [0, 30, 0], "rotation": [90, 0, 0],)") +
          R"(,
        {"name": "Ground", "components": [{"type": "TerrainCollider", "samplesX": 3, "samplesZ": 3, "spacing": 40,
          "heights": [0, 1, 0, 1, 2, 1, 0, 1, 0]}]})");
    draw();
    Px c = at(kW / 2, kH / 2);
    EXPECT_GT(c.g, c.b) << "looking down: ground, not sky";
    EXPECT_GT(c.g, 60);

    world->findAny("Ground")->getComponent<TerrainCollider>()->setHeights({0, 1, 2}); // 3 for 9 samples
    // No frame runs after the heights change, so the draw itself has to notice that 3 heights do
    // not fill a grid of 3 x 3.
    draw();
    EXPECT_TRUE(logContainsSince(mark, "RENDER: terrain on 'Ground' has 3 heights for 9 samples"));
    Px after = at(kW / 2, kH / 2);
    EXPECT_LT(after.g, 10) << "a terrain that cannot be drawn leaves the background";
}

// The rifle's camera sees only its own layer, the interface's is flat and the scope's looks from
// elsewhere: none may make the cameras build the ground's mesh and grass again every frame.
TEST_F(RenderTest, GroundMeshesAreBuiltOnceWhileCamerasThatDoNotSeeThemDrawToo) {
    const std::string ground = R"(, {"name": "Ground", "components": [
          {"type": "TerrainCollider", "samplesX": 3, "samplesZ": 3, "spacing": 40, "heights": [0, 1, 0, 1, 2, 1, 0, 1, 0]},
          {"type": "GrassField"}]})";
    struct Case {
        const char* what;
        std::string second;
    };
    const Case cases[] = {
        {"a camera of another layer", R"(, {"name": "Rifle", "components": [{"type": "Camera", "depth": 1,
            "clearFlags": "Depth", "cullingMask": 2}]})"},
        {"a flat camera", R"(, {"name": "Flat", "components": [{"type": "Camera", "depth": 1, "clearFlags": "Depth",
            "orthographic": true}]})"},
        {"a second view of the grass from 20 m away", R"(, {"name": "Scope", "position": [20, 3, -30],
            "components": [{"type": "Camera", "depth": 1, "clearFlags": "Depth"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already set up one world; this replaces it, so the second camera of one case
        // is not present in the next.
        SetUp();
        build(camera("", R"("position": [0, 3, -30], "rotation": [10, 0, 0],)") + ground + c.second);
        draw();
        // Shows that the second camera was really drawn. If it were left out, the mesh count below
        // would prove nothing.
        EXPECT_EQ(renderer_->stats().cameras, 2);
        // A mesh left from an earlier test's object at the same address may be reused: at least one.
        EXPECT_GE(renderer_->stats().meshesBuilt, 1) << "the terrain and its grass, once";
        draw();
        draw();
        // Read after the third draw, when the second has already had its chance to rebuild. A
        // cache that forgot the ground whenever another camera drew would show a build here.
        EXPECT_EQ(renderer_->stats().meshesBuilt, 0);
        TearDown();
    }
}

// No GL needed: the mesh is built on the CPU.
TEST(TerrainPaintTest, GroundTakesLowSteepAndSnowColoursByHeightAndSlope) {
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = "/nonexistent";
    Engine world(c);
    GameObject* ground = world.createObject("Ground");
    auto* t = ground->addComponent<TerrainCollider>();
    t->setSamplesX(5);
    t->setSamplesZ(2);
    t->setSpacing(1);
    // Columns: a low flat, two steep steps, a high flat.
    t->setHeights({0, 0, 5, 10, 10, 0, 0, 5, 10, 10});
    auto* paint = ground->addComponent<TerrainPaint>();
    paint->low = {0.2f, 0.6f, 0.2f, 1};
    paint->high = {0.6f, 0.5f, 0.3f, 1};
    paint->steep = {0.3f, 0.3f, 0.3f, 1};
    paint->peak = {1, 1, 1, 1};
    // Works as a share of the terrain's height range, not as metres: with 0.8 the flat at height
    // 10 lies above the line, while the later value of 2 puts the line out of reach although 10 is
    // greater than 2.
    paint->peakLine = 0.8f;
    // Without random shading the vertex colours can be compared with the paint within a tight
    // tolerance.
    paint->variation = 0;
    std::vector<render::MeshVertex> v;
    std::vector<uint32_t> idx;
    std::vector<render::MeshChunk> chunks;
    // One vertex per sample, row by row: sample (column, 0) is vertex `column`.
    auto sampleColour = [&](int column) { return v[size_t(column)].color; };
    // The tolerance covers the three channel differences added together, not each one: being off
    // by 0.01 in red, green and blue gives 0.03 and fails at 0.02. Alpha is ignored.
    auto near = [](Vec3 a, Color b, float tol = 0.02f) {
        return std::fabs(a.x - b.r) + std::fabs(a.y - b.g) + std::fabs(a.z - b.b) < tol;
    };
    ASSERT_TRUE(render::buildTerrainMesh(*t, paint, v, idx, chunks));
    EXPECT_TRUE(near(sampleColour(0), paint->low)) << "the low flat";
    EXPECT_TRUE(near(sampleColour(2), paint->steep)) << "the middle of the steep steps";
    EXPECT_TRUE(near(sampleColour(4), paint->peak)) << "the high flat lies above the snow line";
    // Without snow the high flat takes `high`; without paint the default grass.
    paint->peakLine = 2;
    // The same three vectors are handed in again. The build has to start them afresh, or vertex 4
    // would still carry the snow colour of the first mesh.
    ASSERT_TRUE(render::buildTerrainMesh(*t, paint, v, idx, chunks));
    EXPECT_TRUE(near(sampleColour(4), paint->high));
    // A null paint is a valid argument and stands for the default colours.
    ASSERT_TRUE(render::buildTerrainMesh(*t, nullptr, v, idx, chunks));
    EXPECT_TRUE(near(sampleColour(0), TerrainPaint{}.low, 0.1f)) << "within its few percent of shading";
    // Unusable numbers fall back, with a line naming the terrain, instead of spreading NaN
    // through the colours.
    paint->highAt = paint->peakBlend = paint->variation = std::nanf("");
    paint->low.g = std::nanf("");
    paint->peakLine = 0.8f;
    const uint64_t mark = logNextSeq();
    ASSERT_TRUE(render::buildTerrainMesh(*t, paint, v, idx, chunks));
    // Adding the channels checks them together, because a NaN or an infinity in one of them makes
    // the sum non-finite too.
    for (const render::MeshVertex& m : v) EXPECT_TRUE(std::isfinite(m.color.x + m.color.y + m.color.z));
    EXPECT_TRUE(logContainsSince(mark, "RENDER: TerrainPaint on 'Ground' has a colour or setting that is not a number"));
    setLogQuiet(false);
}

TEST_F(RenderTest, AContactShadowDarkensTheGroundUnderItsObjectUntilItRises) {
    // Looking straight down from 10 m on flat ground: a blob of 2.6 m is about 40 pixels wide.
    build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1])",
                 R"("position": [0, 10, 0], "rotation": [90, 0, 0],)") +
          R"(,
        {"name": "Ground", "components": [{"type": "TerrainCollider", "samplesX": 3, "samplesZ": 3, "spacing": 40}]},
        {"name": "Rock", "components": [{"type": "ContactShadow", "radius": 2}]},
        {"name": "Walker", "position": [-6, 0, 0], "components": [{"type": "PathFollower"},
          {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 2]}]},
        {"name": "Mover", "position": [6, 0, 0], "components": [{"type": "PathFollower"}]})");
    draw();
    // 6 m either side of the middle is about 94 pixels.
    const Px under = at(kW / 2, kH / 2), walker = at(kW / 2 - 94, kH / 2), mover = at(kW / 2 + 94, kH / 2);
    // The reference for bare ground. With 94 pixels to 6 m, 60 pixels up is almost 4 m from the
    // middle, clear of the rock's blob.
    const Px open = at(kW / 2, kH / 2 + 60);
    EXPECT_LT(under.g + 30, open.g) << "dark under the rock";
    EXPECT_LT(walker.g + 20, open.g) << "a walking body casts one without the component";
    EXPECT_NEAR(mover.g, open.g, 3) << "a bare mover with no body casts none";
    // The rock has no shape to draw, so even raised towards the camera at 10 m it does not hide
    // the ground, and the same pixel can be read again.
    world->find("Rock")->setPosition({0, 5, 0}); // above its fade height
    world->runFrame();
    draw();
    const Px raised = at(kW / 2, kH / 2);
    EXPECT_NEAR(raised.g, open.g, 3) << "nothing under an object well off the ground";
}

// Compares one pixel of one shape, first with the water material and then without it. Position,
// size and light stay the same, so the difference is the material's doing.
TEST_F(RenderTest, WaterMirrorsTheSkyAndRipplesWhereAPlainShapeIsFlat) {
    // Looking over the water at a slant, where it mirrors the most.
    const std::string scene = camera("", R"("position": [0, 2, 0], "rotation": [4, 0, 0],)") + R"(,
        {"name": "Pond", "position": [0, 0, 60], "components": [{"type": "ShapeRenderer", "shape": "Cylinder",
          "size": [200, 0.02, 200], "color": [0.9, 0.1, 0.1, 1], "material": "Water"}]})";
    build(scene);
    draw();
    const Px water = at(kW / 2, kH / 2 - 6);
    // A copy, because the next draw reuses `pixels`.
    std::vector<uint8_t> before = pixels;
    for (int i = 0; i < 30; ++i) world->runFrame();
    draw();
    int changed = 0;
    // Counts changed bytes, not pixels: a pixel whose red, green and blue all change adds 3.
    for (size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != before[i];
    EXPECT_GT(changed, 100) << "the ripple moves with time";
    // An empty material name gives the plain lit shape, here with the same red colour that the
    // water was given.
    world->find("Pond")->getComponent<ShapeRenderer>()->material.clear();
    world->runFrame();
    draw();
    const Px plain = at(kW / 2, kH / 2 - 6);
    EXPECT_GT(water.b, plain.b + 30) << "the sky's blue in the water";
    EXPECT_LT(water.r, plain.r) << "the water's own colour is deeper than the lit shape's";
    EXPECT_FALSE(logContainsSince(mark, "names material 'Water'")) << "Water is a known material";
}

// The second camera's rectangle is the lower left quarter, 160 x 90 pixels. The samples lie at
// (80, 45), in its middle, and at (240, 135), in the middle of the opposite quarter.
TEST_F(RenderTest, HigherDepthCameraDrawsOverInItsViewport) {
    build(camera() + R"(, {"name": "Rifle", "components": [{"type": "Camera", "depth": 1, "clearFlags": "SolidColor",
        "backgroundColor": [1, 0, 0, 1], "rect": {"x": 0, "y": 0, "width": 0.5, "height": 0.5}}]})");
    draw();
    Px inside = at(kW / 4, kH / 4), outside = at(kW * 3 / 4, kH * 3 / 4);
    // Exact values, since a solid background has to reach the screen without light, fog or
    // blending.
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.b, 0);
    EXPECT_GT(outside.b, outside.r) << "the view camera's sky outside the rifle camera's rectangle";
}

// A camera may be left out when one drawn after it both covers its whole area and clears the
// colour. Clearing depth alone, clearing nothing or covering half the screen leaves part of the
// earlier picture in view, so then both must be drawn.
TEST_F(RenderTest, ACameraWhollyPaintedOverByALaterOneIsNotDrawn) {
    struct Case {
        const char* what;
        const char* later;
        // Cameras that must remain of the two. In the last case the added camera has depth -1 and
        // is drawn first, so it is the one painted over although it comes second in the scene.
        int drawn;
    };
    const Case cases[] = {
        {"a later sky camera over the whole screen", R"("depth": 1)", 1},
        {"a later solid colour camera over the whole screen", R"("depth": 1, "clearFlags": "SolidColor")", 1},
        {"a later camera that clears only depth", R"("depth": 1, "clearFlags": "Depth")", 2},
        {"a later camera that clears nothing", R"("depth": 1, "clearFlags": "Nothing")", 2},
        {"a later camera over the left half", R"("depth": 1, "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1})", 2},
        {"a camera listed second but under the first by depth", R"("depth": -1)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [1, 0, 0, 1])") +
              R"(, {"name": "Later", "components": [{"type": "Camera", )" + c.later + "}]}");
        draw();
        EXPECT_EQ(renderer_->stats().cameras, c.drawn);
        TearDown();
    }
    // What is drawn is the later camera's picture either way: its sky, not the red.
    SetUp();
    build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [1, 0, 0, 1])") +
          R"(, {"name": "Later", "components": [{"type": "Camera", "depth": 1}]})");
    draw();
    Px p = at(kW / 2, kH / 2);
    EXPECT_GT(p.b, p.r);
}

TEST_F(RenderTest, AClearImageIsNotDrawnAndAFaintOneIs) {
    build(camera());
    draw();
    // The triangle count of the scene without an interface. Subtracting it leaves what the canvas
    // adds, whatever the sky itself costs.
    const int64_t bare = renderer_->stats().triangles;
    struct Case {
        const char* what;
        const char* color;
        // Extra triangles over the bare scene. Alpha 0 must add none; alpha 0.05 is hard to see
        // but must still add the image's two.
        int64_t more;
    };
    // A screen-wide image: two triangles when drawn.
    const Case cases[] = {{"clear", "[1, 1, 1, 0]", 0}, {"faint", "[1, 0, 0, 0.05]", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        build(camera() + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Pad", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0]},
              {"type": "Image", "color": )" + std::string(c.color) + "}]}]}");
        draw();
        EXPECT_EQ(renderer_->stats().triangles - bare, c.more);
        TearDown();
    }
}

// The upload counter is also per draw: 1 when the interface is first sent, 0 while it stays the
// same, and 1 again after each change. Changes are written straight into the components and no
// frame runs between, so the draw has to detect them by itself.
TEST_F(RenderTest, AStillInterfaceIsSentOnceAndKeptWhileAChangedOneIsSentAgain) {
    build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1])") + R"(,
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Panel", "components": [{"type": "UiRect", "sizeDelta": [400, 400, 0]}, {"type": "Image", "color": [0, 1, 0, 1]}]},
          {"name": "Label", "components": [{"type": "UiRect", "anchoredPosition": [0, 260, 0], "sizeDelta": [800, 120, 0]},
            {"type": "Text", "text": "1", "fontSize": 80, "color": [1, 1, 1, 1]}]}]})");
    draw();
    EXPECT_EQ(renderer_->stats().interfaceUploads, 1);
    draw();
    draw();
    EXPECT_EQ(renderer_->stats().interfaceUploads, 0);
    // The panel covers 100 x 100 pixels around the centre. The label is centred 65 pixels higher
    // and 30 tall, so it does not touch the pixel that is read here.
    EXPECT_EQ(at(kW / 2, kH / 2).g, 255) << "the panel is drawn from what the buffers kept";
    world->find("Label")->getComponent<Text>()->text = "12";
    draw();
    EXPECT_EQ(renderer_->stats().interfaceUploads, 1);
    world->find("Panel")->getComponent<Image>()->color = {1, 0, 0, 1};
    draw();
    EXPECT_EQ(renderer_->stats().interfaceUploads, 1);
    EXPECT_EQ(at(kW / 2, kH / 2).r, 255);
    EXPECT_EQ(at(kW / 2, kH / 2).g, 0);
}

// A negative size must not reach the picture: the log names the object, and the sky shows where
// the red box would have been.
TEST_F(RenderTest, BadShapeSizeIsLoggedAndNotDrawn) {
    build(camera() + R"(, {"name": "Broken", "position": [0, 0, 5],
        "components": [{"type": "ShapeRenderer", "size": [-1, 2, 2], "color": [1, 0, 0, 1]}]})");
    draw();
    EXPECT_TRUE(logContainsSince(mark, "RENDER: ShapeRenderer on 'Broken'"));
    Px c = at(kW / 2, kH / 2);
    EXPECT_GT(c.b, c.r);
}

TEST_F(RenderTest, CanvasPanelsHaveRoundCornersAndTextShows) {
    // A 1280 x 720 canvas on a 320 x 180 screen: a quarter scale.
    build(camera(R"(, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1])") + R"(,
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Panel", "components": [{"type": "UiRect", "sizeDelta": [800, 400, 0]},
            {"type": "RoundRectGraphic", "radius": 80, "hasTop": true, "color": [0, 0, 1, 1]}]},
          {"name": "Label", "components": [{"type": "UiRect", "anchoredPosition": [0, 260, 0], "sizeDelta": [800, 120, 0]},
            {"type": "Text", "text": "WILDSCOPE", "fontSize": 80, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]})");
    draw();
    // Panel: 200 x 100 pixels centred, corners of radius 20 pixels.
    const int left = kW / 2 - 100, bottom = kH / 2 - 50;
    Px centre = at(kW / 2, kH / 2);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    // The corner's arc is centred 20 pixels in from both edges. One pixel in, the distance to that
    // centre is 19 * 1.41 = 27, beyond the radius of 20 and so empty; eight pixels in it is 12 *
    // 1.41 = 17, which lies inside.
    Px corner = at(left + 1, bottom + 1), inArc = at(left + 8, bottom + 8), edge = at(left + 1, kH / 2);
    EXPECT_LT(corner.b, 30) << "the rounded corner leaves its square empty";
    EXPECT_GT(inArc.b, 200) << "inside the arc the panel is filled";
    EXPECT_GT(edge.b, 200) << "the straight edge reaches the rectangle";
    // Text: white pixels inside its rectangle (above the panel), none beside it.
    int white = 0;
    // The label is centred 65 pixels above the middle and is 30 tall, so its rows run from about
    // 140 to 170. The scan starts at 140, where the panel ends. The check for red and green
    // together tells white glyphs from the blue panel.
    for (int y = kH / 2 + 50; y < kH; ++y)
        for (int x = kW / 2 - 100; x < kW / 2 + 100; ++x)
            if (at(x, y).r > 200 && at(x, y).g > 200) ++white;
    EXPECT_GT(white, 100) << "the label's glyphs are drawn";
    // The label starts at x = 60, so the first 30 columns keep a clear distance from its edge.
    for (int y = kH / 2 + 50; y < kH; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_LT(at(x, y).r, 30) << "no text outside the label at " << x << ", " << y;
}

TEST_F(RenderTest, PngOfTheFrameIsWritten) {
    build(camera());
    draw();
    auto file = std::filesystem::temp_directory_path() / "ws_render_test.png";
    std::string why;
    // An assertion instead of an expectation, because file_size below throws when the file does
    // not exist.
    ASSERT_TRUE(writePng(file, kW, kH, pixels, why)) << why;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    // A directory that does not exist makes the write fail. The function must then return false
    // and name the path in `why`, so that the message is of use to whoever reads it.
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", kW, kH, pixels, why));
    EXPECT_NE(why.find("/nonexistent-dir/x.png"), std::string::npos);
}

} // namespace

namespace {

/// Turns its object by the look axes, as the hunter's look controller does.
class LookProbe : public Behaviour {
public:
    void update() override {
        Input& in = Engine::current()->module<Input>();
        // Mouse Y is negated because a negative pitch looks up, while dragging up gives a positive
        // axis.
        gameObject()->rotate({-in.getAxis("Mouse Y"), in.getAxis("Mouse X"), 0}, false);
    }
};

TEST_F(RenderTest, MouseDragThroughTheWindowTurnsTheView) {
    // The scene names this type as text, so it has to be registered before build loads the scene.
    Registry::get().type<LookProbe>("LookProbe");
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "LookProbe"}]})");
    GameObject* cam = world->find("Cam");
    // Queues the events, has the window hand them to the world and then runs the frame that uses
    // them. An empty list gives a frame without input. A failed assertion leaves the lambda, not
    // the test.
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    // A move without a held button only places the pointer (y up from the bottom).
    step({{K::PointerMove, 100, 50}, {K::PointerMove, 160, 50}});
    EXPECT_NEAR(cam->eulerAngles().y, 0, 1e-3) << "no drag, no turn";
    EXPECT_NEAR(world->module<Input>().mousePosition().x, 160, 0.5f);
    EXPECT_NEAR(world->module<Input>().mousePosition().y, 50, 0.5f);
    // Dragging right turns the view right, dragging up raises it; each frame's axes carry only that frame's drag.
    step({{K::PointerDown, 160, 50}, {K::PointerMove, 220, 50}});
    // The drag is 60 pixels. At 0.1 axis units per pixel, as the drag test further down measures,
    // that is a turn of about 6 degrees.
    float yaw = cam->eulerAngles().y;
    EXPECT_GT(yaw, 1) << "dragging right turns right";
    // Euler angles are read back as 0 to 360, so a turn to the left would show as a value above
    // 180.
    EXPECT_LT(yaw, 180);
    step({});
    EXPECT_NEAR(cam->eulerAngles().y, yaw, 1e-3) << "a still pointer keeps the view";
    // Move and release arrive in one pump: what was dragged before the release still has to count
    // in that frame.
    step({{K::PointerMove, 220, 90}, {K::PointerUp, 220, 90}});
    Vec3 raised = cam->eulerAngles();
    // The 40 pixels upwards give a pitch of about -4 degrees, which reads as 356.
    EXPECT_GT(raised.x, 180) << "dragging up raises the view (a negative pitch)";
    step({{K::PointerMove, 300, 90}});
    EXPECT_NEAR(cam->eulerAngles().y, raised.y, 1e-3) << "after the release moves do not turn";
    // Focus goes to the device service; a close request ends the loop.
    window_->simulate({K::FocusLost});
    ASSERT_TRUE(window_->pumpEvents(*world));
    EXPECT_FALSE(world->module<Device>().focused());
    window_->simulate({K::FocusGained});
    window_->simulate({K::Close});
    // A close request makes pumpEvents return false, but the events queued with it are still
    // handed on, as the regained focus below shows.
    EXPECT_FALSE(window_->pumpEvents(*world));
    EXPECT_TRUE(world->module<Device>().focused());
}

} // namespace

namespace {

// A drag belongs to whatever lies under its starting point. On screen the pad covers x 10 to 110,
// the button x 130 to 190 and y 60 to 120, and the slider x 240 to 280 with y 10 to 170, so each
// start in the table falls on one control or on open ground.
TEST_F(RenderTest, ADragTurnsTheViewOnlyWhenItStartsBesideTheControlsOrOnALookPad) {
    // A look pad on the left, a button in the middle, a vertical zoom slider on the right;
    // open ground above the button (sizes at the 1280 x 720 reference: a quarter on screen).
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pad", "components": [{"type": "UiRect", "anchoredPosition": [-400, 0, 0], "sizeDelta": [400, 640, 0]},
          {"type": "Image"}, {"type": "TouchPad"}]},
        {"name": "Fire", "components": [{"type": "UiRect", "anchoredPosition": [0, 0, 0], "sizeDelta": [240, 240, 0]},
          {"type": "Image"}, {"type": "Button"}]},
        {"name": "Zoom", "components": [{"type": "UiRect", "anchoredPosition": [400, 0, 0], "sizeDelta": [160, 640, 0]},
          {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 3.9, "direction": "BottomToTop"}]}]})");
    Input& in = world->module<Input>();
    Slider* zoom = world->find("Canvas/Zoom")->getComponent<Slider>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    struct Case {
        const char* what;
        float x, y;
        bool turns;
    } cases[] = {
        {"open ground", 160, 150, true},
        {"the look pad", 60, 90, true},
        {"the button", 160, 90, false},
        {"the zoom slider", 260, 40, false},
    };
    for (const Case& c : cases) {
        // The mouse: press, drag 25 px right and 30 px up, release.
        step({{K::PointerDown, c.x, c.y}});
        step({{K::PointerMove, c.x + 25, c.y + 30}});
        // Read before the release is sent, because the axes hold the movement of a single frame.
        float mx = in.getAxis("Mouse X"), my = in.getAxis("Mouse Y");
        step({{K::PointerUp, c.x + 25, c.y + 30}});
        if (c.turns) {
            // 25 pixels right and 30 up give 2.5 and 3.0, or 0.1 per pixel.
            EXPECT_NEAR(mx, 2.5f, 0.01f) << "a mouse drag from " << c.what;
            EXPECT_NEAR(my, 3.0f, 0.01f) << "a mouse drag from " << c.what;
        } else {
            EXPECT_EQ(mx, 0) << "a mouse drag from " << c.what;
            EXPECT_EQ(my, 0) << "a mouse drag from " << c.what;
        }
        // A finger, the same way.
        step({{K::FingerDown, c.x, c.y, 0, 0, 0, "", 0}});
        step({{K::FingerMove, c.x + 25, c.y + 30, 0, 0, 0, "", 0}});
        mx = in.getAxis("Mouse X");
        step({{K::FingerUp, c.x + 25, c.y + 30, 0, 0, 0, "", 0}});
        if (c.turns)
            EXPECT_NEAR(mx, 2.5f, 0.05f) << "a finger drag from " << c.what;
        else
            EXPECT_EQ(mx, 0) << "a finger drag from " << c.what;
    }
    // The slider's track is 160 pixels tall from y = 10. The press at y = 40 gives 30 / 160 * 3.9
    // = 0.73, and the drag to y = 70 gives 60 / 160 * 3.9 = 1.46, so a value above 1 proves the
    // drag and not merely the press.
    EXPECT_GT(zoom->value(), 1) << "the drags on the slider moved it";
}

// Down and up reach the input between two frames. If the release simply cleared the press, a game
// that looks once per frame would miss the tap.
TEST_F(RenderTest, ATapWhoseReleaseComesInTheSameFrameStillCountsForOneFrame) {
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    Input& in = world->module<Input>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    struct Case {
        const char* what;
        // The events are filled by position: the fourth value is the mouse button and the sixth
        // the key.
        WindowEvent down, up;
        // A plain function pointer is enough, since the lambdas below capture nothing and take the
        // input as an argument.
        bool (*pressed)(const Input&);
    } cases[] = {
        {"Escape", {K::KeyDown, 0, 0, 0, 0, Key::Escape}, {K::KeyUp, 0, 0, 0, 0, Key::Escape},
         [](const Input& i) { return i.getKeyDown(Key::Escape); }},
        {"the right button (Fire2)", {K::PointerDown, 20, 20, 1}, {K::PointerUp, 20, 20, 1},
         [](const Input& i) { return i.getButtonDown("Fire2") && i.getMouseButtonDown(1); }},
        {"the left button (Fire1)", {K::PointerDown, 20, 20, 0}, {K::PointerUp, 20, 20, 0},
         [](const Input& i) { return i.getButtonDown("Fire1") && i.getMouseButtonDown(0); }},
    };
    for (const Case& c : cases) {
        step({c.down, c.up});
        EXPECT_TRUE(c.pressed(in)) << c.what << ": down for the frame after the tap";
        step({});
        EXPECT_FALSE(c.pressed(in)) << c.what << ": and up at the next";
        // One more quiet frame, so the next case does not begin on the frame in which the last
        // press ended.
        step({});
    }
}

TEST_F(RenderTest, TheBackKeyAnswersADialogFirstAndOtherwiseReachesTheGameAsEscape) {
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    Input& in = world->module<Input>();
    Device& device = world->module<Device>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    // Both key codes must give the same Escape press, so the game handles one key on every
    // platform.
    for (int key : {int(Key::Escape), WindowEvent::kBackKey}) {
        step({{K::KeyDown, 0, 0, 0, 0, key}});
        EXPECT_TRUE(in.getKeyDown(Key::Escape)) << "key " << key;
        step({{K::KeyUp, 0, 0, 0, 0, key}});
        EXPECT_FALSE(in.getKey(Key::Escape));
    }
    int yes = 0, no = 0;
    // The two counters show which answer was given and how often. They are captured by reference,
    // so they have to outlive the dialog's use of them.
    device.showYesNo("Quit?", "Leave the hunt?", [&] { ++yes; }, [&] { ++no; });
    // The dialog is looked up after a frame has passed.
    world->runFrame();
    ASSERT_NE(device.dialog(), nullptr);
    step({{K::KeyDown, 0, 0, 0, 0, WindowEvent::kBackKey}});
    EXPECT_EQ(no, 1) << "the back key answers the dialog with its cancel answer";
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(in.getKey(Key::Escape)) << "the game does not see a press the dialog took";
    step({{K::KeyUp, 0, 0, 0, 0, WindowEvent::kBackKey}});
    // If the release got through, the game would see a key go up that it never saw go down.
    EXPECT_FALSE(in.getKeyUp(Key::Escape)) << "nor its release";
}

// The button covers 50 x 50 pixels around the centre, so (20, 20) is open ground and (160, 90) is
// on the button. Space is tied to no position and fires regardless.
TEST_F(RenderTest, ClickFiresAwayFromControlsAndTapsTheControlUnderIt) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [{"type": "UiRect", "anchoredPosition": [0, 0, 0], "sizeDelta": [200, 200, 0]},
          {"type": "Image"}, {"type": "Button"}]}]})");
    Input& in = world->module<Input>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. Written in braces inside this array, the
        // events live as long as `cases`; a list assigned later from a temporary would be left
        // dangling.
        std::initializer_list<WindowEvent> press;
        bool fires;
    } cases[] = {
        {"left click on open ground", {{K::PointerDown, 20, 20}}, true},
        {"left click on the button (the screen centre)", {{K::PointerDown, kW / 2.0f, kH / 2.0f}}, false},
        {"Space", {{K::KeyDown, 0, 0, 0, 0, Key::Space}}, true},
    };
    for (const Case& c : cases) {
        step(c.press);
        EXPECT_EQ(in.getButton("Fire1"), c.fires) << c.what;
        // Releases the pointer and Space whichever of them was pressed, so one step ends each
        // case.
        step({{K::PointerUp, 20, 20}, {K::KeyUp, 0, 0, 0, 0, Key::Space}});
        EXPECT_FALSE(in.getButton("Fire1")) << "released after " << c.what;
    }
    step({{K::PointerDown, 20, 20, 1}});
    EXPECT_TRUE(in.getButton("Fire2")) << "right click raises the scope";
    step({{K::PointerUp, 20, 20, 1}, {K::KeyDown, 0, 0, 0, 0, Key::LeftShift}});
    EXPECT_FALSE(in.getButton("Fire2"));
    EXPECT_TRUE(in.getKey(Key::LeftShift)) << "left Shift reaches the game as its key";
    step({{K::KeyUp, 0, 0, 0, 0, Key::LeftShift}});
}

} // namespace

namespace {

// Headless: what the game hands the renderer, no GL needed.
class RenderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        world = std::make_unique<Engine>(EngineConfig{});
        mark = logNextSeq();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

// Parameters are found by name. Setting one again replaces its entry, a name that was never set
// returns the caller's default, and a value that is not finite is refused with a log line while
// the old one stays.
TEST_F(RenderDataTest, ShapeMaterialParametersFromTheSceneAndFromCode) {
    LoadedFile f = loadSceneText(R"({"objects": [{"name": "Blast", "components": [{"type": "ShapeRenderer",
        "shape": "Sphere", "material": "Explosion", "floats": [{"name": "_Radius", "value": 2}],
        "textures": [{"name": "_RampTex", "texture": "ramp"}]}]}]})",
                                 "blast.json", world->templates());
    ASSERT_EQ(f.problems, 0);
    world->instantiateAll(f.roots);
    auto* s = world->find("Blast")->getComponent<ShapeRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->material, "Explosion");
    EXPECT_FLOAT_EQ(s->getFloat("_Radius"), 2);
    EXPECT_EQ(s->getTexture("_RampTex"), "ramp");
    s->setFloat("_Radius", 5);
    s->setVector("_SpherePos", 1, 2, 3, 0);
    EXPECT_FLOAT_EQ(s->getFloat("_Radius"), 5);
    EXPECT_EQ(s->floats.size(), 1u) << "setting a parameter again replaces it";
    // Vectors and colours share storage: x, y, z and w read back as r, g, b and a, so the third
    // component, 3, appears as b.
    EXPECT_FLOAT_EQ(s->getColor("_SpherePos").b, 3);
    EXPECT_FLOAT_EQ(s->getFloat("_Missing", 7), 7);
    s->setFloat("_Radius", std::nanf(""));
    EXPECT_FLOAT_EQ(s->getFloat("_Radius"), 5);
    EXPECT_TRUE(logContainsSince(mark, "RENDER: ShapeRenderer on 'Blast': _Radius given a value that is not finite"));
}

// A texture keeps one record per name. A good definition rewrites that record and raises its
// version; a refused one leaves pixels and version alone. The version lets a reader tell that its
// copy is out of date.
TEST_F(RenderDataTest, DefinedTexturesKeepTheirPixelsAndRefuseBadOnes) {
    Gui& gui = world->module<Gui>();
    EXPECT_EQ(gui.textureData("dot"), nullptr);
    ASSERT_TRUE(gui.defineTexture("dot", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, false));
    const TextureData* d = gui.textureData("dot");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 2);
    EXPECT_FALSE(d->smooth);
    // Copied out as a value, because `d` points at the live record and its version changes with
    // the next good definition.
    uint32_t v = d->version;
    int w = 0, h = 0;
    ASSERT_TRUE(gui.textureSize("dot", w, h));
    // Checks both numbers at once: 2 * 10 + 1 = 21, and swapped sizes would give 12.
    EXPECT_EQ(w * 10 + h, 21);

    struct Bad {
        const char* what;
        int w, h;
        // Two rows isolate the size check: 0 x 1 needs 0 bytes and 9000 x 1 needs 36000, which is
        // just what they pass. In the middle row the size is fine and the 15 bytes fall one short
        // of 2 * 2 * 4 = 16.
        size_t bytes;
        const char* logged;
    } bad[] = {
        {"a zero width", 0, 1, 0, "size of 0 x 1"},
        {"too few bytes", 2, 2, 15, "15 bytes of pixels where 2 x 2 RGBA needs 16"},
        {"too large", 9000, 1, 36000, "size of 9000 x 1"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(gui.defineTexture("dot", b.w, b.h, std::vector<uint8_t>(b.bytes))) << b.what;
        EXPECT_TRUE(logContainsSince(mark, b.logged)) << b.what;
    }
    EXPECT_EQ(gui.textureData("dot")->version, v) << "refused definitions keep the old pixels";
    EXPECT_EQ(gui.textureData("dot")->rgba[0], 255);

    ASSERT_TRUE(gui.defineTexture("dot", 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(d, gui.textureData("dot")) << "the same record, so a held pointer sees the new pixels";
    EXPECT_GT(d->version, v) << "a new definition tells the renderer to upload again";
    EXPECT_TRUE(d->smooth);
}

} // namespace

namespace {

// A complete object without a trailing comma, so callers add the comma themselves. Over black,
// colour in the picture comes from the shapes or the interface.
const char* kBlackCamera = R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
    "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]})";

/// A thin square facing the camera at `z` metres, in `rgba`.
std::string pane(const char* name, float z, const char* rgba, const char* shape = "Box") {
    // `rgba` is pasted in as a JSON array, brackets included, and `shape` must be a name the
    // loader knows.
    return std::string(R"({"name": ")") + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "ShapeRenderer", "shape": ")" + shape + R"(", "size": [3, 3, 0.1], "color": )" +
           rgba + "}]}";
}

TEST_F(RenderTest, AShapeWithAlphaBelowOneShowsWhatIsBehindItAndAnAlphaOfNothingIsNotDrawn) {
    // A blue pane before a red one, over black. Lit face-on the red one alone reads about 185.
    struct Case {
        const char* what;
        const char* front;
        // Allowed ranges for the centre pixel. At alpha 0.3 the blue pane adds about 185 * 0.3 =
        // 55 and leaves 185 * 0.7 = 130 of the red behind it, so the limits are 40 to 75 for blue
        // and 110 to 150 for red.
        int redAtLeast, redAtMost, blueAtLeast, blueAtMost;
    } cases[] = {
        {"opaque front hides the back", "[0, 0, 1, 1]", 0, 10, 150, 255},
        {"a faint front shows the back through a blue tint", "[0, 0, 1, 0.3]", 110, 150, 40, 75},
        {"a front of alpha 0 is not drawn", "[0, 0, 1, 0]", 170, 200, 0, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        build(std::string(kBlackCamera) + "," + pane("Front", 5, c.front) + "," + pane("Back", 8, "[1, 0, 0, 1]"));
        draw();
        Px p = at(kW / 2, kH / 2);
        EXPECT_GE(p.r, c.redAtLeast) << c.what;
        EXPECT_LE(p.r, c.redAtMost) << c.what;
        EXPECT_GE(p.b, c.blueAtLeast) << c.what;
        EXPECT_LE(p.b, c.blueAtMost) << c.what;
        TearDown();
    }
    // Ends the test with a world in place and the log quiet again, so gtest's own TearDown follows
    // a SetUp.
    SetUp();
}

// Blending depends on the drawing order, so the renderer has to sort see-through shapes by
// distance. Making the panes in both orders shows that the order in the scene does not matter.
TEST_F(RenderTest, SeeThroughShapesBlendFarToNearWhateverTheirOrderAndStayBehindSolidOnes) {
    // Two half-clear panes, green near and red far: drawn far first the near green is on top
    // (green about 92, red 46); near first, without depth writes the far red would cover it.
    for (bool nearFirst : {true, false}) {
        SetUp();
        const std::string nearPane = pane("Near", 5, "[0, 1, 0, 0.5]"), farPane = pane("Far", 8, "[1, 0, 0, 0.5]");
        build(std::string(kBlackCamera) + "," + (nearFirst ? nearPane + "," + farPane : farPane + "," + nearPane));
        draw();
        Px p = at(kW / 2, kH / 2);
        // Drawn correctly, green 92 clearly exceeds red 46 plus 25. In the wrong order the two
        // values trade places and the check fails.
        EXPECT_GT(p.g, p.r + 25) << (nearFirst ? "near made first" : "far made first");
        EXPECT_GT(p.r, 25) << "the far pane still shows through the near one";
        TearDown();
    }
    // Behind a solid wall a see-through shape is hidden: the depth test stays on.
    SetUp();
    build(std::string(kBlackCamera) + "," + pane("Wall", 5, "[0, 0, 1, 1]") + "," + pane("Ghost", 8, "[1, 0, 0, 0.5]"));
    draw();
    Px p = at(kW / 2, kH / 2);
    EXPECT_LT(p.r, 10) << "nothing of the see-through pane behind the wall";
    EXPECT_GT(p.b, 150);
}

TEST_F(RenderTest, DefinedSpritesDrawTheirPixelsHardOrSmooth) {
    struct Case {
        bool smooth;
        bool hardEdge;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        // The texture belongs to the world's Gui module, so it has to be defined again after each
        // SetUp.
        SetUp();
        // Two texels, red then blue, stretched over 200 x 100 pixels at the screen's centre.
        world->module<Gui>().defineTexture("halves", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, c.smooth);
        build(std::string(kBlackCamera) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Pic", "components": [{"type": "UiRect", "sizeDelta": [800, 400, 0]},
              {"type": "Image", "sprite": "halves"}]}]})");
        draw();
        // The seam between the two texels falls on x = 160, and these samples lie 3 pixels to
        // either side. Blended smoothly between texel centres at 110 and 210, both come out near
        // an even mix of red and blue.
        Px leftOfMiddle = at(kW / 2 - 3, kH / 2), rightOfMiddle = at(kW / 2 + 3, kH / 2);
        // At x = 65 this lies left of the first texel's centre. It must be pure red in the smooth
        // case too, so the sampling must not wrap round to the blue texel at the other end.
        Px farLeft = at(kW / 2 - 95, kH / 2);
        EXPECT_GT(farLeft.r, 240) << "the left texel is red";
        EXPECT_LT(farLeft.b, 15);
        if (c.hardEdge) {
            EXPECT_GT(leftOfMiddle.r, 240) << "nearest sampling: no blend next to the seam";
            EXPECT_GT(rightOfMiddle.b, 240);
            EXPECT_LT(rightOfMiddle.r, 15);
        } else {
            EXPECT_GT(leftOfMiddle.b, 20) << "smooth sampling blends towards the other texel";
            EXPECT_GT(rightOfMiddle.r, 20);
        }
        TearDown();
    }
    SetUp();
}

// An image whose picture cannot be found still shows, as a rectangle in its own colour. The log
// gives both the texture's name and the object that wanted it.
TEST_F(RenderTest, MissingSpriteIsLoggedOnceAndDrawnAsItsColour) {
    build(std::string(kBlackCamera) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "components": [{"type": "UiRect", "sizeDelta": [400, 400, 0]},
          {"type": "Image", "sprite": "no_such_picture", "color": [0, 1, 0, 1]}]}]})");
    draw();
    draw();
    EXPECT_EQ(at(kW / 2, kH / 2).g, 255) << "the tinted rectangle stands in";
    EXPECT_TRUE(logContainsSince(mark, "RENDER: texture 'no_such_picture'"));
    EXPECT_TRUE(logContainsSince(mark, "'Badge' draws its tinted rectangle"));
}

TEST_F(RenderTest, ScreenEffectChangesThePictureOnlyWhileEnabled) {
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
        "backgroundColor": [0.1, 0.1, 0.1, 1]}, {"type": "ScreenEffect", "material": "ThermalBlur", "passes": [0, 1],
        "floats": [{"name": "_HotLight", "value": 0.3}, {"name": "_BlurAmount", "value": 0.5}],
        "colors": [{"name": "_Dimensions", "value": [0.5, 0.5, 0, 0]}]}]},
        {"name": "Crate", "position": [0, 0, 5], "components": [{"type": "ShapeRenderer", "size": [2, 2, 2],
          "color": [0.2, 0.9, 0.2, 1]}]})");
    auto* fx = world->find("Cam")->getComponent<ScreenEffect>();
    fx->setEnabled(false);
    draw();
    // The pictures are copied, and no frame runs between the three draws, so nothing else can
    // change. That allows the comparison of whole buffers byte for byte further down.
    std::vector<uint8_t> plain = pixels;
    fx->setEnabled(true);
    draw();
    std::vector<uint8_t> thermal = pixels;
    fx->setEnabled(false);
    draw();
    EXPECT_EQ(pixels, plain) << "a disabled effect leaves the picture as it was";
    // Reads the saved copies directly, since at() sees the latest draw alone. Row 90 is counted
    // from the top here. Blue is not needed and is filled with 0.
    Px plainBox{plain[(size_t(kH / 2) * kW + kW / 2) * 4], plain[(size_t(kH / 2) * kW + kW / 2) * 4 + 1], 0};
    Px hotBox{thermal[(size_t(kH / 2) * kW + kW / 2) * 4], thermal[(size_t(kH / 2) * kW + kW / 2) * 4 + 1], 0};
    EXPECT_GT(plainBox.g, plainBox.r + 60) << "the box is green";
    EXPECT_GT(hotBox.r, hotBox.g) << "through the thermal pass the bright box shows hot (red to yellow)";
}

TEST_F(RenderTest, OutlineRingsTheOutlinedShapeInItsColour) {
    build(std::string(kBlackCamera) + R"(, {"name": "Crate", "position": [0, 0, 10],
        "components": [{"type": "ShapeRenderer", "size": [2, 2, 2], "color": [0.2, 0.2, 0.9, 1]},
                       {"type": "Outline", "color": [1, 0, 0, 1], "width": 6}]})");
    draw();
    // The box's front face spans about 1.73 / 10.0 of the half height: find its right edge.
    int edge = kW / 2;
    while (edge < kW - 1 && at(edge + 1, kH / 2).b > 80) ++edge;
    // The loop walked right from the centre until the blue faded, so `edge` is the box's last
    // column. Three pixels on lies within the outline's width of 6, and twenty lies well past it.
    Px ring = at(edge + 3, kH / 2);
    EXPECT_GT(ring.r, 150) << "just outside the box the outline shows";
    EXPECT_LT(ring.b, 60);
    EXPECT_LT(at(edge + 20, kH / 2).r, 20) << "and no further than its width";
    // The box does not move, so the edge found before can be used again for the second picture.
    world->find("Crate")->getComponent<Outline>()->setEnabled(false);
    draw();
    EXPECT_LT(at(edge + 3, kH / 2).r, 20) << "a disabled outline is gone";
}

TEST_F(RenderTest, HoveredAndPressedButtonsTakeTheirStateTints) {
    build(std::string(kBlackCamera) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [400, 400, 0]},
          {"type": "Image", "color": [1, 1, 1, 1]},
          {"type": "Button", "colors": {"highlightedColor": [1, 1, 0.5, 1], "pressedColor": [0.5, 0.5, 0.5, 1]}}]}]})");
    Input& in = world->module<Input>();
    // Sets the pointer and button directly in the input module, without window events. The frame
    // then lets the control pick its state before the draw shows it. The pixel is returned by
    // value, so later draws do not alter it.
    auto colourAfter = [&](Vec3 pointer, bool held) {
        in.setMousePosition(pointer);
        in.setKey(Key::Mouse0, held);
        world->runFrame();
        draw();
        return at(kW / 2, kH / 2);
    };
    Px rest = colourAfter({5, 5, 0}, false);
    Px hover = colourAfter({kW / 2.0f, kH / 2.0f, 0}, false);
    Px pressed = colourAfter({kW / 2.0f, kH / 2.0f, 0}, true);
    Px away = colourAfter({5, 5, 0}, false);
    EXPECT_EQ(rest.b, 255);
    // The tint multiplies the white image: 0.5 * 255 is about 128. The highlighted tint lowers
    // blue alone and the pressed one all three channels, so the two states cannot be confused.
    EXPECT_NEAR(hover.b, 128, 2) << "under the pointer: the highlighted tint";
    EXPECT_EQ(hover.r, 255);
    EXPECT_NEAR(pressed.r, 128, 2) << "held down: the pressed tint";
    // The press has selected the button, so away from the pointer it does not go back to its first
    // white of 255 but takes the selected tint.
    EXPECT_EQ(away.r, 245) << "let go and left, it shows as the selected control";
    EXPECT_EQ(away.b, 245);
}


TEST_F(RenderTest, TypingReachesTheFocusedFieldNotTheGame) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Name", "components": [{"type": "UiRect", "sizeDelta": [400, 80, 0]}, {"type": "Image"},
          {"type": "InputField"}]}]})");
    auto* field = world->find("Name")->getComponent<InputField>();
    Input& in = world->module<Input>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    field->activate();
    step({});
    ASSERT_TRUE(field->isFocused());
    // Characters arrive as text events, apart from the key events around them. The field takes its
    // content from the text, and the key R has to be held back from the game separately.
    WindowEvent typed{K::Text};
    typed.text = "Rex";
    step({{K::KeyDown, 0, 0, 0, 0, Key::R}, typed, {K::KeyUp, 0, 0, 0, 0, Key::R}});
    EXPECT_EQ(field->text(), "Rex");
    EXPECT_FALSE(in.getKey(Key::R)) << "a letter typed into a field never reaches the game (no reload)";
    step({{K::KeyDown, 0, 0, 0, 0, Key::Backspace}, {K::KeyUp, 0, 0, 0, 0, Key::Backspace}});
    EXPECT_EQ(field->text(), "Re");
    // Return has two effects in one step: it ends the edit, and it still reaches the game as a
    // key.
    step({{K::KeyDown, 0, 0, 0, 0, Key::Return}});
    EXPECT_FALSE(field->isFocused()) << "Return ends the edit of a single-line field";
    EXPECT_TRUE(in.getKey(Key::Return)) << "the screen still sees Return (it submits)";
    step({{K::KeyUp, 0, 0, 0, 0, Key::Return}, typed});
    EXPECT_EQ(field->text(), "Re") << "text typed with nothing focused goes nowhere";
}

TEST_F(RenderTest, ConsoleOverlayRunsTypedLinesAndKeepsKeysFromTheGame) {
    build(camera());
    std::vector<std::string> ran;
    // The callback gets the entered line, and its answer is split at the newline into two console
    // lines.
    window_->setConsole([&](const std::string& line) {
        ran.push_back(line);
        return std::string("ok\nsecond line");
    });
    Input& in = world->module<Input>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    WindowEvent grave{K::Text}, line{K::Text};
    grave.text = "`";
    line.text = "get Time.timeScale";
    // One press yields both a key event, which opens the console, and a text event with the same
    // character, which has to be dropped.
    step({{K::KeyDown, 0, 0, 0, 0, '`'}, grave, {K::KeyUp, 0, 0, 0, 0, '`'}});
    ASSERT_TRUE(window_->console().open) << "the key under Escape opens it";
    EXPECT_EQ(window_->console().input, "") << "the key's own character is not typed";
    step({{K::KeyDown, 0, 0, 0, 0, Key::Q}, line});
    EXPECT_FALSE(in.getKey(Key::Q)) << "keys typed into the console stay out of the game";
    step({{K::KeyUp, 0, 0, 0, 0, Key::Q}, {K::KeyDown, 0, 0, 0, 0, Key::Return}});
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], "get Time.timeScale");
    const auto& lines = window_->console().lines;
    // Must hold before the next line: with fewer than three entries, size() - 3 would wrap round
    // to a huge unsigned index.
    ASSERT_GE(lines.size(), 3u);
    // The command is echoed behind "> " first, followed by the two lines of the answer, which
    // makes it third from the end.
    EXPECT_EQ(lines[lines.size() - 3], "> get Time.timeScale");
    EXPECT_EQ(lines.back(), "second line");
    // Does not use the draw() helper, since that reads the pixels before the console is laid over
    // the world. The overlay has to follow the world's drawing, and the reading comes last.
    renderer_->draw(*world, kW, kH);
    renderer_->drawConsole(window_->console(), kW, kH);
    ASSERT_TRUE(renderer_->readPixels(kW, kH, pixels));
    Px top = at(kW - 4, kH - 4);
    EXPECT_LT(top.b, 60) << "the overlay darkens the top of the screen";
    step({{K::KeyUp, 0, 0, 0, 0, Key::Return}, {K::KeyDown, 0, 0, 0, 0, Key::Escape}});
    EXPECT_FALSE(window_->console().open);
    EXPECT_FALSE(in.getKey(Key::Escape)) << "the Escape that closes the console does not pause the game";
    step({{K::KeyUp, 0, 0, 0, 0, Key::Escape}});
    // The window outlives this test, while the callback refers to the local `ran`. Left in place,
    // it would point at a vector that no longer exists.
    window_->setConsole(nullptr);
}

// The fire button hangs from the lower right corner: 100 units in and up make 25 pixels, so its
// centre is (295, 25) and it is 40 pixels wide.
TEST_F(RenderTest, FingersDragTheViewAndHoldTheFireButton) {
    Registry::get().type<LookProbe>("LookProbe");
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "LookProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Fire", "components": [{"type": "UiRect", "anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0],
            "anchoredPosition": [-100, 100, 0], "sizeDelta": [160, 160, 0]}, {"type": "Image"},
            {"type": "TouchButton", "buttonName": "Fire1"}]}]})");
    GameObject* cam = world->find("Cam");
    Input& in = world->module<Input>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    WindowEvent look{K::FingerDown, 60, 90}, fire{K::FingerDown, kW - 25.0f, 25};
    // Fingers are told apart by this number. The later drag and lift of the look finger do not set
    // it and rely on the default being the finger used here.
    look.finger = 0;
    fire.finger = 1;
    step({look});
    EXPECT_FALSE(in.getButton("Fire1")) << "a touch on open ground looks, it does not fire";
    WindowEvent drag{K::FingerMove, 120, 90};
    // The second finger lands before the first one moves, in the same pump. The new touch must not
    // take over the drag that is already turning the view.
    step({fire, drag});
    EXPECT_TRUE(in.getButton("Fire1")) << "a second finger holds the on-screen fire button";
    EXPECT_GT(cam->eulerAngles().y, 1) << "while the first finger's drag turns the view";
    WindowEvent liftFire{K::FingerUp, kW - 25.0f, 25}, liftLook{K::FingerUp, 120, 90};
    liftFire.finger = 1;
    step({liftFire});
    EXPECT_FALSE(in.getButton("Fire1"));
    step({liftLook});
    // After both fingers are gone, no mouse button may be left held on their behalf.
    EXPECT_FALSE(in.getKey(Key::Mouse0));
}

} // namespace

namespace {

TEST_F(RenderTest, CrosshairAndScopeOverlayAreDrawnTexturesNotRectangles) {
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
        "backgroundColor": [0.2, 0.6, 0.2, 1]}]})");
    struct Case {
        const char* texture;
        // 51 and 153 are the background's 0.2 and 0.6 times 255, so they mean that the scene shows
        // through. Only red and green are compared.
        Px centre, corner; // expected, within a tolerance of 40
    } cases[] = {
        // The crosshair's centre dot is white; its square's corner lets the scene through.
        {"crosshair", {255, 255, 255}, {51, 153, 51}},
        // The scope's lens is clear in the middle off the reticle; outside the ring it is black.
        {"scope_overlay", {51, 153, 51}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        world->runFrame(); // a new frame empties the last one's draws
        const float side = 160;
        Rect r{kW * 0.5f - side * 0.5f, kH * 0.5f - side * 0.5f, side, side};
        world->module<Gui>().drawTexture(r, c.texture);
        draw();
        bool lens = std::string(c.texture) == "scope_overlay";
        // The lens is sampled 20 pixels off the middle, because the reticle crosses the exact
        // centre.
        Px centre = lens ? at(kW / 2 + 20, kH / 2 + 20) : at(kW / 2, kH / 2);
        // The square is 160 pixels wide, so this point lies about 77 * 1.41 = 109 pixels from its
        // centre, outside a ring that fits the half width of 80.
        Px corner = at(int(r.x) + 3, int(r.y) + 3);
        EXPECT_NEAR(centre.r, c.centre.r, 40) << c.texture;
        EXPECT_NEAR(centre.g, c.centre.g, 40) << c.texture;
        EXPECT_NEAR(corner.r, c.corner.r, 40) << c.texture;
        EXPECT_NEAR(corner.g, c.corner.g, 40) << c.texture;
        int w = 0, h = 0;
        EXPECT_TRUE(world->module<Gui>().textureSize(c.texture, w, h)) << "its size is known once drawn";
    }
}

} // namespace

namespace {

TEST_F(RenderTest, ZoomSliderDragsWithTheMouseAndWithAFinger) {
    // 400 units wide at a quarter scale: 100 pixels from x = 110 to 210.
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Zoom", "components": [{"type": "UiRect", "sizeDelta": [400, 80, 0]}, {"type": "Image"},
          {"type": "Slider"}]}]})");
    auto* slider = world->find("Zoom")->getComponent<Slider>();
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    struct Case {
        const char* what;
        K down, move, up;
    } cases[] = {{"mouse", K::PointerDown, K::PointerMove, K::PointerUp},
                 {"finger", K::FingerDown, K::FingerMove, K::FingerUp}};
    const float y = kH / 2.0f;
    for (const Case& c : cases) {
        slider->setValue(0);
        // 135 lies 25 pixels into the 100 pixel track, hence 0.25, and 185 gives 0.75. The
        // tolerance of 0.03 allows for 3 pixels.
        step({{K::PointerMove, 135, y}, {c.down, 135, y}});
        EXPECT_NEAR(slider->value(), 0.25f, 0.03f) << c.what << ": a press sets the value where it lands";
        step({{c.move, 185, y}});
        EXPECT_NEAR(slider->value(), 0.75f, 0.03f) << c.what << ": dragging carries it along";
        // The pointer moves on to 120 after the release. A drag that had not ended would pull the
        // value down to 0.1.
        step({{c.up, 185, y}, {K::PointerMove, 120, y}});
        EXPECT_NEAR(slider->value(), 0.75f, 0.03f) << c.what << ": after the release it stays";
    }
}

} // namespace

namespace {

// Back faces are culled for the closed primitives: every triangle of every one of them must
// wind the same way seen from outside (its cross product pointing out), or faces go missing.
TEST(RenderMeshes, ClosedPrimitivesWindEveryTriangleOutward) {
    // Both versions of each primitive are checked, the full and the coarse one, since each has its
    // own triangles.
    for (bool coarse : {false, true})
    for (ShapeKind k : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Cylinder, ShapeKind::Cone}) {
        std::vector<render::MeshVertex> v;
        render::buildPrimitive(k, v, coarse);
        ASSERT_EQ(v.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            // The order of the corners decides the sign of this normal. The shapes are convex and
            // centred on the origin, so the direction from the origin to the triangle's centre
            // points outwards and can be compared with it.
            Vec3 n = cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            Vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) * (1.0f / 3);
            // Zero counts as a failure as well, which also catches triangles without any area.
            if (dot(n, centroid) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << enumNames(k)[int(k)] << (coarse ? " (coarse)" : "") << ": triangles wound inward of "
                             << v.size() / 3;
    }
}

} // namespace

namespace {

// A square facing the camera, seen from either side, in one colour.
std::string squareMesh(const char* rgb) {
    std::string colors;
    // `rgb` is three numbers without brackets, repeated for the four corners. For "1, 0, 0" the
    // list becomes twelve numbers with a comma between each group.
    for (int i = 0; i < 4; ++i) colors += std::string(i ? ", " : "") + rgb;
    // The indices name the square's two triangles twice, the second time with two corners swapped:
    // 0 1 2 and 0 2 3, then 0 2 1 and 0 3 2. One of the two windings faces the camera from either
    // side.
    return R"({"positions": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0],
      "normals": [0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1], "colors": [)" + colors +
           R"(], "indices": [0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2]})";
}

TEST_F(RenderTest, AMeshTakesItsFarLevelOfDetailOnlyWhenAFewPixelsAcross) {
    // "sq" is red with a blue far mesh; "lone" has none; "cracked" has a far file that does
    // not parse. A metre-wide square 3 m away is some 50 pixels across, 30 m away about 5.
    TempDir assets("ws-far-mesh");
    std::filesystem::create_directories(assets.path() / "meshes");
    auto write = [&](const char* name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before an engine reads it.
        std::ofstream(assets.path() / "meshes" / name) << text;
    };
    write("sq.json", squareMesh("1, 0, 0"));
    write("sq_far.json", squareMesh("0, 0, 1"));
    write("lone.json", squareMesh("1, 0, 0"));
    write("cracked.json", squareMesh("1, 0, 0"));
    write("cracked_far.json", "{\"positions\": [");
    struct Case {
        const char* mesh;
        // In metres. With the square one metre wide, this alone decides whether the far mesh may
        // be chosen.
        int distance;
        bool blue;
        const char* warning; // logged, or null for none
    } cases[] = {
        {"sq", 3, false, nullptr},
        {"sq", 30, true, nullptr},
        {"lone", 30, false, nullptr},
        {"cracked", 30, false, "RENDER: far mesh of 'cracked'"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        EngineConfig cfg;
        cfg.screenWidth = kW;
        cfg.screenHeight = kH;
        cfg.assetDir = assets.path();
        // Replaces the world from SetUp with one that reads its meshes from the temporary
        // directory. `mark` was taken before this, so lines from the new engine's construction
        // count as well.
        world = std::make_unique<Engine>(cfg);
        build(std::string(kBlackCamera) + R"(, {"name": "Square", "position": [0, 0, )" +
              std::to_string(c.distance) + R"(], "components": [{"type": "ShapeRenderer", "shape": "Mesh",
              "mesh": ")" + c.mesh + R"(", "size": [1, 1, 1], "color": [1, 1, 1, 1]}]})");
        draw();
        const std::string what = std::string(c.mesh) + " at " + std::to_string(c.distance) + " m";
        Px p = at(kW / 2, kH / 2);
        if (c.blue)
            EXPECT_GT(p.b, p.r + 40) << what << ": the far mesh";
        else
            EXPECT_GT(p.r, p.b + 40) << what << ": the full mesh";
        // Without an expected warning no RENDER line at all may appear. So a mesh that has no far
        // file, like "lone", must fall back to its full mesh silently, while a far file that does
        // not parse is reported.
        if (c.warning)
            EXPECT_TRUE(logContainsSince(mark, c.warning)) << what;
        else
            EXPECT_FALSE(logContainsSince(mark, "RENDER: ")) << what;
    }
}

TEST_F(RenderTest, ShapesShowTheirOutsideFacesEvenWhenMirrored) {
    // A red shape inside a blue one: only the outside of the blue one may show. With the
    // wrong faces culled its near side would vanish and the red core show through.
    struct Case {
        const char* what;
        const char* shell;
        const char* core;
        // A scale of -1 on one axis reverses the winding of the triangles on screen, so the
        // renderer has to cull the other side for that object.
        const char* scale;
    } cases[] = {{"box", "Box", "Sphere", "[1, 1, 1]"},
                 {"box mirrored in x", "Box", "Sphere", "[-1, 1, 1]"},
                 {"sphere", "Sphere", "Box", "[1, 1, 1]"},
                 {"cylinder", "Cylinder", "Box", "[1, 1, 1]"}};
    for (const Case& c : cases) {
        SetUp();
        build(std::string(kBlackCamera) + R"(, {"name": "Shell", "position": [0, 0, 6], "rotation": [20, 30, 0],
            "scale": )" + c.scale + R"(, "components": [{"type": "ShapeRenderer", "shape": ")" + c.shell +
              R"(", "size": [3, 3, 3], "color": [0, 0, 1, 1]}]}, {"name": "Core", "position": [0, 0, 6],
            "components": [{"type": "ShapeRenderer", "shape": ")" + c.core +
              R"(", "size": [1, 1, 1], "color": [1, 0, 0, 1]}]})");
        draw();
        // The core sits at the shell's own position and is a third of its size, so the line
        // through the centre meets the shell first and the core behind it.
        Px p = at(kW / 2, kH / 2);
        EXPECT_GT(p.b, 40) << c.what << ": the blue shell's near side";
        EXPECT_LT(p.r, 20) << c.what << ": the red core must stay hidden";
        TearDown();
    }
    SetUp();
}

} // namespace
