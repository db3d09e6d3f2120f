#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/window.h"

using namespace ws;

namespace {

constexpr int kW = 320, kH = 180;

struct Px {
    int r, g, b;
};

/// Renders small worlds offscreen and reads their pixels. Skips when this machine cannot
/// make a GL context (no Mesa, no offscreen driver).
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerAllTypes();
        WindowConfig wc;
        wc.width = kW;
        wc.height = kH;
        wc.offscreen = true;
        window_ = Window::open(wc, why_).release();
        if (window_) {
            renderer_ = Renderer::create(why_).release();
            if (!renderer_) {
                delete window_;
                window_ = nullptr;
            }
        }
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL context offscreen here: " << why_;
        setLogQuiet(true);
        EngineConfig c;
        c.screenWidth = kW;
        c.screenHeight = kH;
        world = std::make_unique<Engine>(c);
        mark = logNextSeq();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    void build(const std::string& objects) {
        LoadedFile f = loadSceneText("{\"objects\": [" + objects + "]}", "render.json", world->templates());
        ASSERT_EQ(f.problems, 0) << "the fixture itself must load cleanly";
        world->instantiateAll(f.roots);
        world->runFrame();
    }
    void draw() {
        renderer_->draw(*world, kW, kH);
        ASSERT_TRUE(renderer_->readPixels(kW, kH, pixels));
    }
    /// The pixel at (x, y) from the bottom-left, as the game counts screen pixels.
    Px at(int x, int y) const {
        size_t i = (size_t(kH - 1 - y) * kW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static std::string camera(const std::string& extra = "", const std::string& placement = "") {
        return R"({"name": "Cam", "tag": "MainCamera", )" + placement + R"( "components": [{"type": "Camera")" + extra +
               "}]}";
    }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string why_;
    std::unique_ptr<Engine> world;
    std::vector<uint8_t> pixels;
    uint64_t mark = 0;
};

TEST_F(RenderTest, SkyRunsFromPaleHorizonToDeeperBlueOverhead) {
    build(camera("", R"("rotation": [-32, 0, 0],)")); // the lowest row just above the horizon
    draw();
    Px top = at(kW / 2, kH - 2), low = at(kW / 2, 2);
    EXPECT_GT(top.b, top.r + 60) << "the zenith is blue";
    EXPECT_GT(low.r + low.g, top.r + top.g + 40) << "towards the horizon the sky pales";
    EXPECT_GE(renderer_->stats().cameras, 1);
}

TEST_F(RenderTest, ShapesAreDrawnLitInTheirColourWhereTheCameraLooks) {
    build(camera() + R"(, {"name": "Crate", "position": [0, 0, 5], "rotation": [30, 40, 0],
        "components": [{"type": "ShapeRenderer", "shape": "Box", "size": [2, 2, 2], "color": [0.9, 0.1, 0.1, 1]}]},
        {"name": "Hidden", "position": [0, 0, -5],
        "components": [{"type": "ShapeRenderer", "shape": "Sphere", "color": [0, 1, 0, 1]}]})");
    draw();
    Px c = at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 80) << "the red box is in the middle";
    EXPECT_LT(c.g, c.r / 2);
    EXPECT_LT(c.b, c.r / 2);
    Px side = at(4, kH / 2);
    EXPECT_GT(side.b, side.r) << "beside the box the sky shows";
    // Behind the camera nothing green may show anywhere.
    for (int y = 0; y < kH; y += 9)
        for (int x = 0; x < kW; x += 9) {
            Px p = at(x, y);
            ASSERT_FALSE(p.g > 200 && p.r < 60 && p.b < 60) << "a shape behind the camera shows at " << x << ", " << y;
        }
}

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
    draw();
    EXPECT_TRUE(logContainsSince(mark, "RENDER: terrain on 'Ground' has 3 heights for 9 samples"));
    Px after = at(kW / 2, kH / 2);
    EXPECT_LT(after.g, 10) << "a terrain that cannot be drawn leaves the background";
}

TEST_F(RenderTest, HigherDepthCameraDrawsOverInItsViewport) {
    build(camera() + R"(, {"name": "Rifle", "components": [{"type": "Camera", "depth": 1, "clearFlags": "SolidColor",
        "backgroundColor": [1, 0, 0, 1], "rect": {"x": 0, "y": 0, "width": 0.5, "height": 0.5}}]})");
    draw();
    Px inside = at(kW / 4, kH / 4), outside = at(kW * 3 / 4, kH * 3 / 4);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.b, 0);
    EXPECT_GT(outside.b, outside.r) << "the view camera's sky outside the rifle camera's rectangle";
}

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
    Px corner = at(left + 1, bottom + 1), inArc = at(left + 8, bottom + 8), edge = at(left + 1, kH / 2);
    EXPECT_LT(corner.b, 30) << "the rounded corner leaves its square empty";
    EXPECT_GT(inArc.b, 200) << "inside the arc the panel is filled";
    EXPECT_GT(edge.b, 200) << "the straight edge reaches the rectangle";
    // Text: white pixels inside its rectangle (above the panel), none beside it.
    int white = 0;
    for (int y = kH / 2 + 50; y < kH; ++y)
        for (int x = kW / 2 - 100; x < kW / 2 + 100; ++x)
            if (at(x, y).r > 200 && at(x, y).g > 200) ++white;
    EXPECT_GT(white, 100) << "the label's glyphs are drawn";
    for (int y = kH / 2 + 50; y < kH; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_LT(at(x, y).r, 30) << "no text outside the label at " << x << ", " << y;
}

TEST_F(RenderTest, PngOfTheFrameIsWritten) {
    build(camera());
    draw();
    auto file = std::filesystem::temp_directory_path() / "ws_render_test.png";
    std::string why;
    ASSERT_TRUE(writePng(file, kW, kH, pixels, why)) << why;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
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
        gameObject()->rotate({-in.getAxis("Mouse Y"), in.getAxis("Mouse X"), 0}, false);
    }
};

TEST_F(RenderTest, MouseDragThroughTheWindowTurnsTheView) {
    Registry::get().type<LookProbe>("LookProbe");
    build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "LookProbe"}]})");
    GameObject* cam = world->find("Cam");
    using K = WindowEvent::Kind;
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
    float yaw = cam->eulerAngles().y;
    EXPECT_GT(yaw, 1) << "dragging right turns right";
    EXPECT_LT(yaw, 180);
    step({});
    EXPECT_NEAR(cam->eulerAngles().y, yaw, 1e-3) << "a still pointer keeps the view";
    step({{K::PointerMove, 220, 90}, {K::PointerUp, 220, 90}});
    Vec3 raised = cam->eulerAngles();
    EXPECT_GT(raised.x, 180) << "dragging up raises the view (a negative pitch)";
    step({{K::PointerMove, 300, 90}});
    EXPECT_NEAR(cam->eulerAngles().y, raised.y, 1e-3) << "after the release moves do not turn";
    // Focus goes to the device service; a close request ends the loop.
    window_->simulate({K::FocusLost});
    ASSERT_TRUE(window_->pumpEvents(*world));
    EXPECT_FALSE(world->module<Device>().focused());
    window_->simulate({K::FocusGained});
    window_->simulate({K::Close});
    EXPECT_FALSE(window_->pumpEvents(*world));
    EXPECT_TRUE(world->module<Device>().focused());
}

} // namespace

namespace {

TEST_F(RenderTest, ClickFiresAwayFromControlsAndTapsTheControlUnderIt) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [{"type": "UiRect", "anchoredPosition": [0, 0, 0], "sizeDelta": [200, 200, 0]},
          {"type": "Image"}, {"type": "Button"}]}]})");
    Input& in = world->module<Input>();
    using K = WindowEvent::Kind;
    auto step = [&](std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) window_->simulate(e);
        ASSERT_TRUE(window_->pumpEvents(*world));
        world->runFrame();
    };
    struct Case {
        const char* what;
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
