#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "weapon/aim_scripts.h"
#include "widgets/pixel_rotation.h"

using namespace ws;
using namespace PixelArtRotation;

namespace {

// Pixel (x, y) of a fixture carries its own coordinates, so every result pixel says where it
// came from: red = x + 1, green = y + 1 (0 is left for transparent).
Color32 tagged(int x, int y) { return Color32{uint8_t(x + 1), uint8_t(y + 1), 7, 255}; }
constexpr Color32 kClear{0, 0, 0, 0};

Texture2D fixture(int w, int h, const char* name = "fix") {
    Texture2D t;
    t.name = name;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.pixels.push_back(tagged(x, y));
    return t;
}

// A result written as source coordinates: {x, y} for a copied pixel, {-1, -1} for transparent.
// Rows are listed bottom row first, as the pixel arrays run.
using Where = std::pair<int, int>;
constexpr Where T{-1, -1};

void expectPixels(const std::vector<Color32>& got, int w, int h, const std::vector<Where>& want, const std::string& what) {
    ASSERT_EQ(got.size(), size_t(w * h)) << what;
    ASSERT_EQ(want.size(), size_t(w * h)) << what;
    for (int i = 0; i < w * h; ++i) {
        Color32 expect = want[size_t(i)] == T ? kClear : tagged(want[size_t(i)].first, want[size_t(i)].second);
        EXPECT_EQ(got[size_t(i)], expect) << what << ": result pixel (" << i % w << ", " << i / w << ")";
    }
}

struct RotationCase {
    const char* what;
    int w, h;
    Point2 pivot;
    int angle;
    bool resize;
    int outW, outH;
    std::vector<Where> pixels;
};

TEST(PixelRotationMath, TableOfAnglesAndSizes) {
    // 3 x 2 about (1.5, 1): the pivot is truncated to pixel (1, 1), which lands on the
    // result's centre (1, 1).
    const std::vector<RotationCase> cases = {
        {"3x2 at 0 is the source", 3, 2, {1.5f, 1}, 0, false, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {"3x2 at 360 is the source", 3, 2, {1.5f, 1}, 360, false, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        // Counter-clockwise: the bottom-left pixel ends bottom right.
        {"3x2 at 90", 3, 2, {1.5f, 1}, 90, false, 3, 2, {T, {0, 1}, {0, 0}, T, {1, 1}, {1, 0}}},
        {"3x2 at 180", 3, 2, {1.5f, 1}, 180, false, 3, 2, {T, T, T, {2, 1}, {1, 1}, {0, 1}}},
        {"3x2 at 270", 3, 2, {1.5f, 1}, 270, false, 3, 2, {{2, 0}, {2, 1}, T, {1, 0}, {1, 1}, T}},
        {"3x2 at -90 is 270", 3, 2, {1.5f, 1}, -90, false, 3, 2, {{2, 0}, {2, 1}, T, {1, 0}, {1, 1}, T}},
        {"3x2 at 45", 3, 2, {1.5f, 1}, 45, false, 3, 2, {T, {0, 1}, {1, 0}, T, {1, 1}, {1, 1}}},
        // A pivot at the corner shifts the picture so that the corner sits at the centre.
        {"3x2 at 0 about its corner", 3, 2, {0, 0}, 0, false, 3, 2, {T, T, T, T, {0, 0}, {1, 0}}},
        {"1x1 at 0", 1, 1, {0.5f, 0.5f}, 0, false, 1, 1, {{0, 0}}},
        {"1x1 at 45", 1, 1, {0.5f, 0.5f}, 45, false, 1, 1, {{0, 0}}},
        {"1x1 at 90", 1, 1, {0.5f, 0.5f}, 90, false, 1, 1, {{0, 0}}},
        {"1x1 at 270", 1, 1, {0.5f, 0.5f}, 270, false, 1, 1, {{0, 0}}},
        {"1x1 at 90 enlarged", 1, 1, {0.5f, 0.5f}, 90, true, 2, 2, {T, T, T, {0, 0}}},
        // Odd square about its centre: a quarter turn is an exact permutation.
        {"3x3 at 90", 3, 3, {1.5f, 1.5f}, 90, false, 3, 3,
         {{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}, {2, 2}, {2, 1}, {2, 0}}},
        {"3x3 at 180", 3, 3, {1.5f, 1.5f}, 180, false, 3, 3,
         {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {"3x3 at 45", 3, 3, {1.5f, 1.5f}, 45, false, 3, 3,
         {T, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {1, 1}, T, {1, 2}, {2, 1}}},
        // Even square: the centre pivot (2, 2) sits between pixels, so a quarter turn leaves
        // the left column empty and drops the source's bottom row.
        {"4x4 at 90", 4, 4, {2, 2}, 90, false, 4, 4,
         {T, {0, 3}, {0, 2}, {0, 1}, T, {1, 3}, {1, 2}, {1, 1}, T, {2, 3}, {2, 2}, {2, 1}, T, {3, 3}, {3, 2}, {3, 1}}},
    };
    for (const auto& c : cases) {
        Internal::Rotation rot;
        Texture2D src = fixture(c.w, c.h);
        auto s = rot.RotateTexture(src, c.pivot, FilterMode::Point, 16, c.angle, c.resize);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(rot.width(), c.outW) << c.what;
        EXPECT_EQ(rot.height(), c.outH) << c.what;
        ASSERT_TRUE(s->texture) << c.what;
        EXPECT_EQ(s->texture->width, c.outW) << c.what;
        expectPixels(s->texture->pixels, c.outW, c.outH, c.pixels, c.what);
    }
}

TEST(PixelRotationMath, EnlargedResultKeepsPivotFractionsOfTheSource) {
    Internal::Rotation rot;
    Texture2D src = fixture(16, 8);
    auto s = rot.RotateTexture(src, {4, 2}, FilterMode::Bilinear, 32, 30, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect, (Rect{0, 0, 32, 32}));
    EXPECT_EQ(s->pivotFraction(), (Point2{0.25f, 0.25f}));
    EXPECT_EQ(s->pivot, (Point2{8, 8}));
    EXPECT_EQ(s->pixelsPerUnit, 32);
    EXPECT_EQ(s->texture->filterMode, FilterMode::Bilinear);
    EXPECT_EQ(s->name, "fix");
    // The source pivot lands on the centre of the result.
    EXPECT_EQ(s->texture->at(16, 16), tagged(4, 2));
}

TEST(PixelRotationMath, QuarterTurnsOfALargeSpriteLoseNoPixel) {
    // Floating point would shift whole rows of a quarter turn by one pixel; four of them must
    // bring back the very picture.
    Internal::Rotation rot;
    Texture2D t = fixture(101, 101);
    Texture2D cur = t;
    for (int i = 0; i < 4; ++i) {
        auto s = rot.RotateTexture(cur, {50.5f, 50.5f}, FilterMode::Point, 16, 90, false);
        ASSERT_TRUE(s);
        cur = *s->texture;
    }
    EXPECT_EQ(cur.pixels, t.pixels);
}

TEST(PixelRotationMath, UnreadableSourcesAreRefused) {
    setLogQuiet(true);
    Texture2D empty;
    empty.name = "empty";
    Texture2D shortOfPixels = fixture(4, 4, "short");
    shortOfPixels.pixels.resize(5);
    Texture2D huge;
    huge.name = "huge";
    huge.width = 5000;
    huge.height = 1;
    huge.pixels.resize(5000);
    struct Case {
        const Texture2D* t;
        bool resize;
        const char* log;
    } cases[] = {{&empty, false, "cannot rotate 'empty'"},
                 {&shortOfPixels, false, "cannot rotate 'short': it has no readable pixels"},
                 {&huge, true, "cannot rotate 'huge': a 10000 x 10000 result is too large"}};
    for (const auto& c : cases) {
        Internal::Rotation rot;
        uint64_t mark = logNextSeq();
        EXPECT_EQ(rot.RotateTexture(*c.t, {0, 0}, FilterMode::Point, 16, 90, c.resize), nullptr) << c.log;
        EXPECT_TRUE(logContainsSince(mark, c.log)) << c.log;
    }
    setLogQuiet(false);
}

TEST(PixelRotationMath, PixelArtFilesReadTopRowFirst) {
    std::string why;
    auto s = PixelSprites::parse("arrow", R"({"rows": ["k..", "kkR"], "palette": {"k": [1, 2, 3], "R": [200, 0, 0, 128]},
                                              "pivot": [0, 1], "pixelsPerUnit": 8})",
                                 why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->texture->width, 3);
    EXPECT_EQ(s->texture->height, 2);
    EXPECT_EQ(s->texture->at(0, 1), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(s->texture->at(1, 1), kClear);
    EXPECT_EQ(s->texture->at(2, 0), (Color32{200, 0, 0, 128}));
    EXPECT_EQ(s->pivot, (Point2{0, 1}));
    EXPECT_EQ(s->pixelsPerUnit, 8);
    EXPECT_EQ(s->texture->filterMode, FilterMode::Point);

    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {{"{", "malformed"},
               {R"({"rows": []})", "\"rows\""},
               {R"({"rows": ["ab", "a"], "palette": {"a": [0,0,0], "b": [1,1,1]}})", "row 2 has 1 pixels"},
               {R"({"rows": ["aZ"], "palette": {"a": [0,0,0]}})", "character 'Z'"},
               {R"({"rows": ["a"], "palette": {"a": [0,0,300]}})", "outside 0..255"},
               {R"({"rows": ["a"], "palette": {"a": [0,0,0]}, "pixelsPerUnit": 0})", "pixelsPerUnit"},
               {R"({"rows": ["a"], "palette": {"a": [0,0,0]}, "filter": "Blurry"})", "filter"}};
    for (const auto& b : bad) {
        why.clear();
        EXPECT_EQ(PixelSprites::parse("bad", b.text, why), nullptr) << b.text;
        EXPECT_NE(why.find(b.why), std::string::npos) << b.text << " gave: " << why;
    }
}

// ---- in a world ---------------------------------------------------------------------------------

class SpriteWorld : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        world = std::make_unique<Engine>(c);
        GameObject* camObj = world->createObject("Camera");
        camObj->setTag("MainCamera");
        camObj->setPosition({0, 0, -10});
        auto* cam = camObj->addComponent<Camera>();
        cam->orthographic = true;
        cam->setOrthographicSize(5); // 72 pixels per unit on a 720-pixel screen
        mark = logNextSeq();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    PixelSprites& sprites() { return world->module<PixelSprites>(); }
    std::shared_ptr<Sprite> addSprite(const char* name, int w, int h) {
        auto s = PixelSprites::fromTexture(std::make_shared<Texture2D>(fixture(w, h, name)), 16);
        EXPECT_TRUE(sprites().add(s));
        return s;
    }
    /// An object with a renderer of `sprite` and a rotation on it; with `animated`, an
    /// animator too, so the renderer's sprite of each frame is the source.
    PixelRotation* rotated(const char* sprite, const char* name = "Gun", bool animated = false) {
        GameObject* o = world->createObject(name);
        o->addComponent<SpriteRenderer>()->sprite = sprite;
        if (animated) o->addComponent<Animator>();
        return o->addComponent<PixelRotation>();
    }
    static SpriteRenderer* rendererOf(PixelRotation* p) { return p->gameObject()->getComponent<SpriteRenderer>(); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

TEST_F(SpriteWorld, AngleIsNormalisedAndStoredBack) {
    addSprite("gun", 3, 2);
    PixelRotation* p = rotated("gun");
    const std::pair<int, int> cases[] = {{-90, 270}, {720, 0}, {360, 0}, {-360, 0}, {45, 45}, {-721, 359}, {1000, 280}};
    for (auto [given, used] : cases) {
        p->Angle = given;
        p->Rotate();
        EXPECT_EQ(p->Angle, used) << given;
        EXPECT_EQ(p->currentKey(), std::to_string(used) + "_gun") << given;
    }
}

TEST_F(SpriteWorld, CacheGivesTheSameSpriteForTheSamePairAndANewOneForANewPair) {
    addSprite("gun", 3, 2);
    addSprite("knife", 1, 1);
    PixelRotation* p = rotated("gun", "Gun", true);
    SpriteRenderer* r = rendererOf(p);
    p->Angle = 90;
    p->Rotate();
    auto first = r->shown();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textureName, "90_gun");
    p->Angle = -270; // the same pair once normalised
    p->Rotate();
    EXPECT_EQ(r->shown(), first);
    EXPECT_EQ(p->cacheSize(), 1u);
    p->Angle = 91;
    p->Rotate();
    EXPECT_NE(r->shown(), first);
    EXPECT_EQ(p->cacheSize(), 2u);
    // Another source at an angle seen before is another pair too.
    r->sprite = "knife";
    p->Angle = 90;
    p->Rotate();
    EXPECT_EQ(p->currentKey(), "90_knife");
    EXPECT_EQ(p->cacheSize(), 3u);
    EXPECT_EQ(p->cached("90_gun"), first);
}

TEST_F(SpriteWorld, AStreamOfAnglesNeverGrowsTheCachePast360PerSprite) {
    addSprite("gun", 2, 2);
    PixelRotation* p = rotated("gun");
    for (int a = -2000; a <= 2000; a += 7) {
        p->Angle = a;
        p->Rotate();
    }
    for (int a = -400; a <= 400; ++a) {
        p->Angle = a;
        p->Rotate();
    }
    EXPECT_EQ(p->cacheSize(), 360u);
}

TEST_F(SpriteWorld, FilterOrScaleChangesDropTheCacheAngleChangesDoNot) {
    addSprite("gun", 3, 2);
    PixelRotation* p = rotated("gun");
    for (int a : {0, 10, 20}) {
        p->Angle = a;
        world->runFrame();
    }
    EXPECT_EQ(p->cacheSize(), 3u);
    p->Filter = FilterMode::Bilinear;
    world->runFrame();
    EXPECT_EQ(p->cacheSize(), 1u); // dropped at the frame tick, the late tick made the current one
    EXPECT_EQ(rendererOf(p)->shown()->texture->filterMode, FilterMode::Bilinear);
    p->PixelsPerUnit = 32;
    world->runFrame();
    EXPECT_EQ(p->cacheSize(), 1u);
    EXPECT_EQ(rendererOf(p)->shown()->pixelsPerUnit, 32);
}

TEST_F(SpriteWorld, RotatedSpritesAreNearestPixelTexturesOfTheGui) {
    addSprite("gun", 3, 2);
    PixelRotation* p = rotated("gun");
    p->Angle = 90;
    world->runFrame();
    const TextureData* d = world->module<Gui>().textureData("90_gun");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->smooth);
    ASSERT_EQ(d->width, 3);
    ASSERT_EQ(d->height, 2);
    // Gui rows run from the top: its first pixel is the result's top-left, (0, 1), transparent;
    // its last is the result's bottom-right, source (0, 0).
    EXPECT_EQ(d->rgba[3], 0);
    const uint8_t* last = &d->rgba[d->rgba.size() - 4];
    EXPECT_EQ((Color32{last[0], last[1], last[2], last[3]}), tagged(0, 0));
    // And the renderer draws that texture, around the object's screen position.
    bool drawn = false;
    for (const GuiDraw& g : world->module<Gui>().draws()) {
        if (world->module<Gui>().textureName(g.texture) != "90_gun") continue;
        drawn = true;
        EXPECT_NEAR(g.rect.width, 3 * 72.0f / 16, 1e-3);
        EXPECT_NEAR(g.rect.center().x, 640, 1e-3);
        EXPECT_NEAR(g.rect.center().y, 360, 1e-3);
    }
    EXPECT_TRUE(drawn);
}

TEST_F(SpriteWorld, BadSpritesLeaveTheRendererAsItWas) {
    // A sprite whose rectangle lies outside its texture, and a name with no sprite at all.
    auto whole = addSprite("ok", 2, 2);
    auto broken = std::make_shared<Sprite>(*whole);
    broken->name = "broken";
    broken->rect = {1, 1, 4, 4};
    EXPECT_FALSE(sprites().add(broken));
    EXPECT_TRUE(logContainsSince(mark, "SPRITE: sprite 'broken' is refused: its rectangle lies outside"));

    PixelRotation* p = rotated("ok", "Gun", true);
    SpriteRenderer* r = rendererOf(p);
    p->Angle = 30;
    p->Rotate();
    auto good = r->shown();
    ASSERT_TRUE(good);

    r->sprite = "nothing-here";
    mark = logNextSeq();
    world->runFrame();
    world->runFrame();
    EXPECT_TRUE(logContainsSince(mark, "SPRITE: sprite 'nothing-here' cannot be loaded"));
    EXPECT_TRUE(logContainsSince(mark, "has no sprite to rotate; the renderer is left as it was"));
    EXPECT_EQ(r->shown(), good);

    // A sprite whose texture lost its pixels after it was added.
    auto hollow = std::make_shared<Sprite>(*whole);
    hollow->name = "hollow";
    auto tex = std::make_shared<Texture2D>(*whole->texture);
    hollow->texture = tex;
    ASSERT_TRUE(sprites().add(hollow));
    tex->pixels.clear();
    r->sprite = "hollow";
    mark = logNextSeq();
    p->Rotate();
    EXPECT_TRUE(logContainsSince(mark, "cannot rotate 'hollow': its texture 'ok' has no readable pixels"));
    EXPECT_EQ(r->shown(), good);
}

TEST_F(SpriteWorld, WithoutAnAnimatorTheOriginalSpriteIsRotated) {
    addSprite("gun", 3, 2);
    addSprite("knife", 1, 1);
    PixelRotation* p = rotated("gun");
    rendererOf(p)->sprite = "knife"; // no animator drives it: ignored
    p->Angle = 90;
    p->Rotate();
    EXPECT_EQ(p->currentKey(), "90_gun");
    // Nor is the shown (rotated) sprite ever taken as a new source.
    world->runFrame();
    EXPECT_EQ(p->currentKey(), "90_gun");
    EXPECT_EQ(p->cacheSize(), 1u);
}

// ---- aiming scripts -------------------------------------------------------------------------------

TEST_F(SpriteWorld, AimFollowsThePointerWithinItsLimits) {
    addSprite("gun", 3, 2);
    PixelRotation* rot = rotated("gun", "Weapon");
    GameObject* figure = world->createObject("Figure");
    figure->setActive(false); // fields first, as a scene file gives them, then creation
    auto* aim = figure->addComponent<AimAndShoot>();
    aim->Weapon = rot->gameObject();
    aim->MaxAngle = 60;
    aim->MinAngle = -45;
    figure->setActive(true);
    Input& in = world->module<Input>();
    struct Case {
        Vec3 pointer;
        int angle;
    } cases[] = {
        {{740, 360, 0}, 0},    // right of the weapon (the screen centre)
        {{640, 500, 0}, 60},   // straight above: 90, cut to MaxAngle
        {{740, 460, 0}, 45},   // up and right
        {{640, 200, 0}, -45},  // straight below: -90, cut to MinAngle
        {{740, 330, 0}, -17},  // atan2(-30, 100) = -16.7 degrees, to the nearest whole
        {{540, 361, 0}, 60},   // left: 179 is above MaxAngle
    };
    for (const auto& c : cases) {
        in.setMousePosition(c.pointer);
        world->runFrame();
        EXPECT_EQ(aim->Angle(), c.angle) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(rot->Angle, (c.angle + 360) % 360); // the rotation keeps it in 0..359
    }
}

TEST_F(SpriteWorld, DraggedModelSpinsAndEasesBackToRest) {
    GameObject* model = world->createObject("Rifle");
    model->setLocalEulerAngles({10, 20, 30});
    auto* d = model->addComponent<MouseDragRotate>();
    d->rotationSpeed = 5;
    d->ReverseSpeed = 6;
    d->x = 10;
    d->y = 20;
    Input& in = world->module<Input>();
    in.setAxis("Mouse X", 2);
    world->runFrame(); // first frame: rest z from the model; the axis reads 2 from now on
    EXPECT_NEAR(d->z, 30, 1e-3);
    const Quat rest = Quat::euler(d->x, d->y, d->z);
    d->OnMouseDrag(); // 10 degrees about the world's down axis
    EXPECT_NEAR(angleBetween(model->rotation(), rest), 10, 1e-2);
    d->OnMouseUp();
    in.setAxis("Mouse X", 0);
    float before = angleBetween(model->localRotation(), rest);
    for (int i = 0; i < 5; ++i) {
        world->runFrame();
        float now = angleBetween(model->localRotation(), rest);
        EXPECT_LT(now, before); // a steady ease, not a jump
        EXPECT_GT(now, 0);
        before = now;
    }
    for (int i = 0; i < 120; ++i) world->runFrame();
    EXPECT_EQ(model->localRotation(), rest);
    EXPECT_TRUE(d->returning());
    // A new drag stops the return.
    d->OnMouseDrag();
    EXPECT_FALSE(d->returning());
}

TEST_F(SpriteWorld, UiViewerTakesDragsInsideItsRectangleAndABareOneSaysWhyNot) {
    GameObject* canvas = world->createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* viewer = world->createObject("Viewer", canvas);
    viewer->addComponent<UiRect>()->sizeDelta = {200, 100, 0}; // 540..740 x 310..410 on screen
    auto* ui = viewer->addComponent<MouseDragRotate>();
    auto* bare = world->createObject("Bare")->addComponent<MouseDragRotate>();
    Input& in = world->module<Input>();
    struct Case {
        Vec3 pointer;
        bool dragging;
    } cases[] = {{{640, 360, 0}, true}, {{745, 360, 0}, false}, {{560, 320, 0}, true}};
    for (const auto& c : cases) {
        in.setMousePosition(c.pointer);
        in.setKey(Key::Mouse0, true);
        world->runFrame();
        EXPECT_EQ(ui->dragging(), c.dragging) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_FALSE(bare->dragging());
        in.setKey(Key::Mouse0, false);
        world->runFrame();
        EXPECT_FALSE(ui->dragging());
    }
    EXPECT_TRUE(logContainsSince(mark, "AIM: MouseDragRotate on 'Bare' has no collider or UI rectangle"));
}

TEST_F(SpriteWorld, RotateObjectTakesExactlyOneAxisLetter) {
    struct Case {
        const char* axis;
        Vec3 euler;
    } cases[] = {{"x", {15, 0, 0}}, {"Y", {0, 15, 0}}, {"z", {0, 0, 15}}, {"xy", {0, 0, 0}}, {"", {0, 0, 0}}};
    for (const auto& c : cases) {
        GameObject* o = world->createObject(c.axis);
        auto* r = o->addComponent<RotateObject>();
        r->Speed = 5;
        r->AxisToBeRotate = c.axis;
        for (int i = 0; i < 3; ++i) r->update();
        EXPECT_LT(angleBetween(o->localRotation(), Quat::euler(c.euler)), 1e-2) << c.axis;
    }
}

TEST_F(SpriteWorld, SpinnerHitsRemoveItOrMarkTheHitZone) {
    GameObject* gmObj = world->createObject("GameManager");
    gmObj->setActive(false); // its own level setup stays out of this
    auto* gm = gmObj->addComponent<gameManager>();
    GameObject* head = world->createObject("HeadMark");
    head->setActive(false);
    GameObject* lungs = world->createObject("LungsMark");
    lungs->setActive(false);
    gm->ishead = head;
    gm->islungs = lungs;
    gameManager::instance = gm;
    struct Case {
        const char* tag;
        bool removed;
        const char* mark;
    } cases[] = {{"Enemy", true, nullptr},     {"Wall", true, nullptr},     {"hit_head", false, "HeadMark"},
                 {"hit_body", false, "LungsMark"}, {"hit_arm", false, nullptr}, {"Untagged", false, nullptr}};
    for (const auto& c : cases) {
        Ref<GameObject> spinner = world->createObject("Spinner");
        auto* s = spinner->addComponent<AS_rotation>();
        GameObject* other = world->createObject("Other");
        other->setTag(c.tag);
        Collision hit;
        hit.gameObject = other;
        hit.contactCount = 1;
        hit.contacts[0].point = {1, 2, 3};
        size_t before = world->roots().size();
        s->onCollisionEnter(hit);
        world->runFrame();
        EXPECT_EQ(!spinner, c.removed) << c.tag;
        if (c.mark) {
            ASSERT_EQ(world->roots().size(), before + 1) << c.tag;
            GameObject* copy = world->roots().back().get();
            EXPECT_EQ(copy->name.rfind(c.mark, 0), 0u) << c.tag;
            EXPECT_EQ(copy->position(), (Vec3{1, 2, 3})) << c.tag;
            world->destroy(copy);
        } else if (!c.removed) {
            EXPECT_EQ(world->roots().size(), before) << c.tag;
        }
        world->destroy(other);
        if (spinner) world->destroy(spinner.get());
        world->runFrame();
    }
}

} // namespace
