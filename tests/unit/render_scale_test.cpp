// The 3D scale: the stored choice and its fallback, what Auto picks for a renderer, and that a
// scaled frame keeps the interface pixel for pixel while the world is drawn coarser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_scale.h"
#include "platform/store.h"
#include "platform/window.h"

using namespace ws;

namespace {

TEST(RenderScaleSetting, StoredValuesReadAsTheirChoiceAndAnythingElseAsAuto) {
    setLogQuiet(true);
    struct Case {
        const char* what;
        // Picks which of number and text is stored; the other field is not used by that case.
        bool isText;
        int32_t number;
        const char* text;
        int32_t reads;
        const char* logged; // nullptr: no line
    } cases[] = {
        {"100 %", false, 100, "", 100, nullptr},
        {"75 %", false, 75, "", 75, nullptr},
        {"50 %", false, 50, "", 50, nullptr},
        {"Auto", false, 0, "", kRenderScaleAuto, nullptr},
        {"a percentage not offered", false, 60, "", kRenderScaleAuto, "stored 'RenderScale' is 60"},
        {"a negative number", false, -50, "", kRenderScaleAuto, "stored 'RenderScale' is -50"},
        {"a text", true, 0, "half", kRenderScaleAuto, "stored 'RenderScale' is the text \"half\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = SettingsStore::openInMemory();
        if (c.isText)
            store->setString(kRenderScaleKey, c.text);
        else
            store->setInt(kRenderScaleKey, c.number);
        // Taken after the value is stored and before it is read, so the checks below see only what
        // storedRenderScale logs. They also rely on quiet logging still recording its lines.
        const uint64_t mark = logNextSeq();
        EXPECT_EQ(storedRenderScale(*store), c.reads);
        if (c.logged)
            EXPECT_TRUE(logContainsSince(mark, c.logged));
        else
            EXPECT_FALSE(logContainsSince(mark, "RenderScale"));
        // Read, not repaired: the value stays until the player picks again.
        if (c.isText)
            EXPECT_EQ(store->getString(kRenderScaleKey), c.text);
        else
            EXPECT_EQ(store->getInt(kRenderScaleKey), c.number);
    }
    auto empty = SettingsStore::openInMemory();
    EXPECT_EQ(storedRenderScale(*empty), kRenderScaleAuto) << "no key is Auto";
    EXPECT_EQ(storeRenderScale(*empty, 75), 75);
    EXPECT_EQ(empty->getInt(kRenderScaleKey), 75);
    // The key held 75 until here, so the 0 read back shows that a refused choice overwrites the
    // old one instead of leaving it.
    EXPECT_EQ(storeRenderScale(*empty, 33), kRenderScaleAuto) << "a choice not offered stores Auto";
    EXPECT_EQ(empty->getInt(kRenderScaleKey), 0);
    setLogQuiet(false);
}

TEST(RenderScaleSetting, TheButtonStepsAutoThenFullThreeQuartersHalfAndRoundAgain) {
    // The last row starts from 33, which is not on the ring: such a value steps to Auto, and the
    // next press goes on from there.
    struct Step {
        int32_t from, to;
        const char* label; // of `to`
    } steps[] = {{0, 100, "100 %"}, {100, 75, "75 %"}, {75, 50, "50 %"}, {50, 0, "AUTO"}, {33, 0, "AUTO"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_EQ(nextRenderScale(s.from), s.to);
        EXPECT_EQ(renderScaleLabel(s.to), s.label);
    }
}

TEST(RenderScaleSetting, AutoDrawsLowerOnSoftwareRenderersOnly) {
    struct Case {
        const char* glRenderer;
        // Compared exactly: 0.5, 0.75 and 1 have no rounding error as floats. The ANGLE row has
        // its SwiftShader name in the middle of the string, so a match on the start alone would
        // miss it.
        float autoScale;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0.5f},
        {"softpipe", 0.5f},
        {"Google SwiftShader", 0.5f},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 0.5f},
        // A graphics card whose driver is built on LLVM is still a graphics card.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", 1.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1.0f},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 1.0f},
        {"unknown", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glRenderer);
        EXPECT_EQ(autoRenderScale(c.glRenderer), c.autoScale);
        EXPECT_EQ(renderScaleFor(kRenderScaleAuto, c.glRenderer), c.autoScale);
        EXPECT_EQ(renderScaleFor(60, c.glRenderer), c.autoScale) << "a bad choice is Auto";
        EXPECT_EQ(renderScaleFor(75, c.glRenderer), 0.75f) << "a choice is the player's on any renderer";
    }
}

// ---- frames ---------------------------------------------------------------------------------

constexpr int kW = 320, kH = 180;

// One window and one renderer serve the whole suite, while each test gets a fresh Engine and with
// it a fresh store.
class ScaledFrameTest : public ::testing::Test {
protected:
    // The order matters: the renderer needs the window's context to be current. When the renderer
    // cannot be made the window goes too, so SetUp need only look at renderer_.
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
        // The renderer goes first, while the context its GL objects live in still exists.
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
        // The renderer is shared, so a scale fixed by an earlier test would otherwise still
        // override this test's store.
        renderer_->followStoredRenderScale();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    // Steps the world once, and frame() never steps it, so two frames of one scene differ only by
    // what the test changed between them. A failed ASSERT here returns from build, not from the
    // test.
    void build(const std::string& objects) {
        LoadedFile f = loadSceneText("{\"objects\": [" + objects + "]}", "scale.json", world->templates());
        ASSERT_EQ(f.problems, 0) << "the fixture itself must load cleanly";
        world->instantiateAll(f.roots);
        world->runFrame();
    }
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> px;
        renderer_->draw(*world, kW, kH);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(renderer_->readPixels(kW, kH, px));
        return px;
    }
    /// RGBA of the pixel at (x, y), rows from the top.
    static uint32_t at(const std::vector<uint8_t>& px, int x, int y) {
        // memcpy reads the four bytes without alignment or aliasing trouble. On a little-endian
        // machine the lowest byte is red, which the tests pick out with & 0xff.
        uint32_t v;
        std::memcpy(&v, &px[(size_t(y) * kW + x) * 4], 4);
        return v;
    }
    static bool software() { return isSoftwareRenderer(renderer_->glRenderer()); }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string why_;
    std::unique_ptr<Engine> world;
};

// A lit sphere (round edges, shading across it) under a blue panel with white text in the
// top-left corner: a 1280 x 720 canvas on the 320 x 180 screen, a quarter scale, so the panel
// covers x 10..109, y 15..64 from the top.
const char* kSphereAndPanel = R"(
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -6],
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Ball", "components": [{"type": "ShapeRenderer", "shape": "Sphere", "size": [4, 4, 4],
      "color": [0.9, 0.5, 0.2, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "UiRect", "anchoredPosition": [-400, 200, 0], "sizeDelta": [400, 200, 0]},
        {"type": "Image", "color": [0, 0, 1, 1]}], "children": [
        {"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0]},
          {"type": "Text", "text": "AMMO 5", "fontSize": 80, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})";

TEST_F(ScaledFrameTest, HalfScaleKeepsTheInterfacePixelForPixelAndDrawsTheWorldInDoubledPixels) {
    build(kSphereAndPanel);
    // Fixing the scale keeps this test independent of what Auto would pick on the machine it runs
    // on.
    renderer_->setRenderScale(1);
    const std::vector<uint8_t> full = frame();
    EXPECT_EQ(renderer_->renderScale(), 1.0f);
    renderer_->setRenderScale(0.5f);
    const std::vector<uint8_t> half = frame();
    EXPECT_EQ(renderer_->renderScale(), 0.5f);

    int white = 0;
    // One pixel inside the panel's edges on every side, so its border with the world, which does
    // change with the scale, stays out of the comparison.
    for (int y = 16; y < 64; ++y)
        for (int x = 11; x < 109; ++x) {
            ASSERT_EQ(at(half, x, y), at(full, x, y)) << "the panel differs at " << x << ", " << y;
            // The panel is pure blue and the text white, so a high red byte marks a glyph pixel.
            white += (at(full, x, y) & 0xff) > 200;
        }
    EXPECT_GT(white, 40) << "the label's glyphs are there to compare";

    // The world, away from the panel: at half scale every aligned 2 x 2 block is one texel of
    // the smaller picture; at full scale the sphere's rim and shading break many blocks.
    int brokenFull = 0, brokenHalf = 0, lit = 0;
    // Starts below the panel and on an even row, so the blocks line up with the smaller picture:
    // 320 x 180 halves to 160 x 90, and the block at (0, 70) is its texel (0, 35). From an odd row
    // each block would straddle two texels.
    for (int y = 70; y + 1 < kH; y += 2)
        for (int x = 0; x + 1 < kW; x += 2) {
            auto broken = [&](const std::vector<uint8_t>& px) {
                const uint32_t c = at(px, x, y);
                return at(px, x + 1, y) != c || at(px, x, y + 1) != c || at(px, x + 1, y + 1) != c;
            };
            brokenFull += broken(full);
            brokenHalf += broken(half);
            // The background is black and the ball mostly red, so this counts blocks that show the
            // ball. Without it an empty half-scale picture would pass with no broken blocks.
            lit += (at(half, x, y) & 0xff) > 100;
        }
    EXPECT_GT(lit, 100) << "the sphere is drawn at half scale too";
    // Exactly none: an upscale that blended neighbouring texels would give different colours
    // inside a block at the rim.
    EXPECT_EQ(brokenHalf, 0);
    // Shows that the scene has detail finer than a block, so the zero above is not owed to a flat
    // picture.
    EXPECT_GT(brokenFull, 20);
}

TEST_F(ScaledFrameTest, TheFrameFollowsTheStoredChoiceUnlessAScaleIsFixed) {
    build(kSphereAndPanel);
    // What Auto gives depends on the renderer in use, so the expected value is worked out here and
    // the test holds on both kinds.
    const float autoScale = software() ? 0.5f : 1.0f;
    frame();
    EXPECT_EQ(renderer_->renderScale(), autoScale) << "a fresh store is Auto";
    // Only the store is told; the renderer picks the change up when it draws.
    world->store().setInt(kRenderScaleKey, 75);
    frame();
    EXPECT_EQ(renderer_->renderScale(), 0.75f) << "a change is seen at the next frame";
    world->store().setString(kRenderScaleKey, "huge");
    frame();
    // The frame before was at 0.75, so this also shows that a bad value does not keep the last
    // good scale.
    EXPECT_EQ(renderer_->renderScale(), autoScale) << "a bad value draws as Auto";
    world->store().setInt(kRenderScaleKey, 100);
    frame();
    EXPECT_EQ(renderer_->renderScale(), 1.0f);

    // Shots and benchmarks fix the scale over the store's; an unusable one is full size.
    world->store().setInt(kRenderScaleKey, 50);
    // Differs from the 50 in the store, so the result tells which of the two was used.
    renderer_->setRenderScale(0.75f);
    frame();
    EXPECT_EQ(renderer_->renderScale(), 0.75f);
    // Zero, negative, above full size, and NaN, which fails every ordered comparison and so needs
    // a range check that rejects it. The result is 1 and not the store's 0.5: a bad fixed scale is
    // still a fixed one.
    for (float bad : {0.0f, -1.0f, 2.0f, std::nanf("")}) {
        renderer_->setRenderScale(bad);
        frame();
        EXPECT_EQ(renderer_->renderScale(), 1.0f) << bad;
    }
    // The store has held 50 all along, so following it again gives 0.5 without a new write.
    renderer_->followStoredRenderScale();
    frame();
    EXPECT_EQ(renderer_->renderScale(), 0.5f);
}

} // namespace
