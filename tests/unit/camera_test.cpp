// Cameras: screen-space conversions, the main camera, depth order, checked designer values,
// aiming, and full-screen passes from scene files.
#include <gtest/gtest.h>

#include "app/console.h"
#include "app/game.h"
#include "platform/camera.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

// Compares each axis on its own with one tolerance; the text tells which case of a table failed.
void expectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Fixture with a new engine on the ui test data. The pixel numbers in these tests rely on its 1280
// x 720 screen.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/ui";
        world = std::make_unique<Engine>(c);
        // Taken once the engine is built, so logged() does not match messages from its
        // construction.
        mark = logNextSeq();
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    // Without a tag the camera is not a candidate for the main camera, which several tests depend
    // on.
    Camera* camera(const std::string& name, Vec3 pos = {}, Vec3 euler = {}, const char* tag = nullptr) {
        GameObject* o = world->createObject(name);
        o->setPosition(pos);
        o->setEulerAngles(euler);
        if (tag) o->setTag(tag);
        return o->addComponent<Camera>();
    }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

TEST_F(CameraTest, ProjectsAsALeftHandedYUpView) {
    // At the origin looking along +z with a 90 degree view: the frustum edge at depth d is d
    // units up (and d * aspect across).
    Camera* cam = camera("cam");
    cam->setFieldOfView(90);
    // 16:9, about 1.778. At 90 degrees the half height equals the depth, because tan 45 is 1.
    const float aspect = 1280.0f / 720.0f;
    expectNear(cam->worldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f, "centre");
    expectNear(cam->worldToScreenPoint({0, 10, 10}), {640, 720, 10}, 1e-2f, "top edge, y up");
    expectNear(cam->worldToScreenPoint({10 * aspect, 0, 10}), {1280, 360, 10}, 1e-2f, "right edge is +x");
    // A point behind on the view axis still lands on the centre pixel; the sign of the depth is
    // all that tells it from one in front.
    expectNear(cam->worldToScreenPoint({0, 0, -5}), {640, 360, -5}, 1e-3f, "behind: negative depth");

    Ray centre = cam->screenPointToRay({640, 360, 0});
    expectNear(centre.direction, {0, 0, 1}, 1e-6f, "centre ray is the view axis");
    expectNear(centre.origin, {0, 0, 0.3f}, 1e-6f, "it starts on the near plane");
    // Pixel 0, 0 is the bottom left, because screen y grows upwards here as it does in the world.
    Ray corner = cam->screenPointToRay({0, 0, 0});
    expectNear(corner.direction, Vec3{-aspect, -1, 1}.normalized(), 1e-5f, "bottom-left corner");

    expectNear(cam->screenToWorldPoint({640, 360, 0}), {0, 0, 0}, 1e-6f, "depth 0 is the camera itself");
    // At depth 4 the top right corner is 4 up and 4 * 1.778 = 7.11 across. The depth is measured
    // along the axis, not along the slanted ray.
    expectNear(cam->screenToWorldPoint({1280, 720, 4}), {4 * aspect, 4, 4}, 1e-4f, "depth along the view axis");
}

TEST_F(CameraTest, ScreenAndWorldConvertBackAndForth) {
    struct Case {
        const char* what;
        Vec3 pos, euler;
        float fov;
        bool ortho;
        Rect viewport;
    };
    const Case cases[] = {
        {"level", {0, 1.6f, 0}, {0, 0, 0}, 60, false, {0, 0, 1, 1}},
        {"turned and tilted", {5, 2, -3}, {15, 120, 0}, 35, false, {0, 0, 1, 1}},
        {"rolled, scoped", {-2, 0, 9}, {-30, 275, 40}, 5, false, {0, 0, 1, 1}},
        {"half the screen", {1, 1, 1}, {10, 45, 0}, 70, false, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"orthographic", {0, 10, 0}, {90, 0, 0}, 60, true, {0, 0, 1, 1}},
    };
    // Depths from 0.5 to 150. Some pixels, such as 10, 700, lie outside the half-screen viewport;
    // the two conversions must stay inverse there too.
    const Vec3 screens[] = {{640, 360, 25}, {10, 700, 3}, {1279, 1, 150}, {900, 200, 0.5f}};
    for (const Case& c : cases) {
        Camera* cam = camera(c.what, c.pos, c.euler);
        cam->setFieldOfView(c.fov);
        cam->orthographic = c.ortho;
        cam->setRect(c.viewport);
        for (Vec3 s : screens) {
            Vec3 w = cam->screenToWorldPoint(s);
            expectNear(cam->worldToScreenPoint(w), s, 2e-2f, std::string(c.what) + ": world and back");
            // The world point lies on the ray through that pixel.
            Ray r = cam->screenPointToRay(s);
            Vec3 along = w - r.origin;
            // Skipped when the point nearly coincides with the ray's start, where normalizing
            // gives no useful direction, and for the orthographic case.
            if (along.length() > 1e-3f && !c.ortho)
                expectNear(along.normalized(), r.direction, 1e-3f, std::string(c.what) + ": on the ray");
            Vec3 v = cam->worldToViewportPoint(w);
            expectNear(cam->viewportToWorldPoint(v), w, 1e-2f, std::string(c.what) + ": viewport round trip");
        }
    }
}

TEST_F(CameraTest, FitAspectKeepsTheHorizontalViewOnNarrowerScreens) {
    // A 60 degree camera that keeps a 16:9 screen's width: on 16:9 and wider it is as set; on
    // 4:3 the vertical view widens to 2 atan(tan 30 * (16/9) / (4/3)) = 75.16 degrees, so a
    // point on a 16:9 screen's right edge is on the 4:3 screen's right edge.
    struct Case {
        const char* what;
        float fitAspect;
        Rect viewport; // on the 1280 x 720 screen
        bool ortho;
        float drawn;
    };
    // The strip is 320 x 720, an aspect of 0.444: tan 30 * 1.7778 / 0.4444 = 2.31, and twice its
    // arctangent is about 133.2 degrees. Orthographic cameras and a fit aspect that is not a
    // number draw with the angle as set.
    const Case cases[] = {
        {"16:9, off", 0, {0, 0, 1, 1}, false, 60},
        {"16:9, fitting", 1.7778f, {0, 0, 1, 1}, false, 60},
        {"4:3, off", 0, {0, 0, 0.75f, 1}, false, 60},
        {"4:3, fitting", 1.7778f, {0, 0, 0.75f, 1}, false, 75.18f},
        {"a tall strip", 1.7778f, {0, 0, 0.25f, 1}, false, 133.18f},
        {"orthographic", 1.7778f, {0, 0, 0.75f, 1}, true, 60},
        {"not a number", std::nanf(""), {0, 0, 0.75f, 1}, false, 60},
    };
    for (const Case& c : cases) {
        Camera* cam = camera(c.what);
        cam->setFieldOfView(60);
        cam->fitAspect = c.fitAspect;
        cam->setRect(c.viewport);
        cam->orthographic = c.ortho;
        EXPECT_NEAR(cam->drawnFieldOfView(), c.drawn, 0.05f) << c.what;
        // Fitting changes only the angle used for drawing. Were the set value overwritten,
        // repeated fitting would widen the view again and again.
        EXPECT_FLOAT_EQ(cam->fieldOfView(), 60) << c.what << ": the set value stays";
    }
    Camera* narrow = camera("narrow");
    narrow->setFieldOfView(60);
    narrow->fitAspect = 1.7778f;
    narrow->setRect({0, 0, 0.75f, 1}); // 960 x 720
    // tan 30 * 16/9 * 10 = 10.264: the right edge of a 16:9 view at depth 10.
    expectNear(narrow->worldToScreenPoint({10.264f, 0, 10}), {960, 360, 10}, 0.5f, "the 16:9 edge is the edge");
    Ray edge = narrow->screenPointToRay({960, 360, 0});
    expectNear(edge.direction, Vec3{10.264f, 0, 10}.normalized(), 1e-3f, "rays use the drawn view");
}

TEST_F(CameraTest, MainCameraIsAnEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(*world), nullptr);
    Camera* untagged = camera("untagged");
    Camera* off = camera("off", {}, {}, "MainCamera");
    off->setEnabled(false);
    // The component itself is enabled; it is the inactive object that rules it out.
    Camera* hidden = camera("hidden", {}, {}, "MainCamera");
    hidden->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(*world), nullptr) << "disabled, inactive and untagged cameras do not count";
    Camera* real = camera("real", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(*world), real);
    // No frame is run between these changes and the next lookup, so the answer must follow the
    // present state of the cameras.
    real->setEnabled(false);
    off->setEnabled(true);
    EXPECT_EQ(Camera::main(*world), off);
    (void)untagged;
}

TEST_F(CameraTest, AllCamerasInDepthOrder) {
    Camera* a = camera("a");
    Camera* b = camera("b");
    Camera* c = camera("c");
    Camera* d = camera("d");
    a->setDepth(2);
    b->setDepth(-1);
    // Shares depth 0 with d but is disabled below, so it must be missing from the list while d
    // stays between -1 and 2.
    c->setDepth(0);
    d->setDepth(0);
    c->setEnabled(false);
    std::vector<Camera*> all;
    Camera::allCameras(*world, all);
    EXPECT_EQ(all, (std::vector<Camera*>{b, d, a}));
}

TEST_F(CameraTest, BadDesignerValuesAreRefusedAndNamed) {
    // One good value, the far plane of 500, among several bad ones. A refused value must leave the
    // default in place without spoiling the others.
    LoadedFile f = loadSceneText(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera",
        "fieldOfView": 0, "nearClipPlane": -1, "farClipPlane": 500, "orthographicSize": 0,
        "rect": {"x": 0, "y": 0, "width": 0, "height": 1}, "clearFlags": "Fog"}]}]})",
                                 "cams.json", world->templates());
    auto* cam = f.roots[0]->getComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 500) << "the good value next to bad ones is kept";
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
    EXPECT_EQ(cam->rect(), (Rect{0, 0, 1, 1}));
    // The message names the object, the field, the refused value and the value kept, so a designer
    // can find the mistake in the scene.
    EXPECT_TRUE(logged("CAMERA: Camera on 'Cam': fieldOfView must be above 0 and below 180 degrees, got 0; kept 60"));
    EXPECT_TRUE(logged("nearClipPlane must be a distance above 0, got -1"));
    EXPECT_TRUE(logged("rect needs finite numbers and a width and height above 0"));
    // An unknown enum name is reported by the loader, with the file and object, and not by the
    // camera.
    EXPECT_TRUE(logged("cams.json: Cam: Camera.clearFlags: has no member 'Fog'"));
    // The same limits hold for values set from code. 180 is outside the range because the tangent
    // of its half angle has no finite value.
    for (float bad : {std::nanf(""), 180.0f, -5.0f, INFINITY}) {
        cam->setFieldOfView(bad);
        EXPECT_FLOAT_EQ(cam->fieldOfView(), 60) << bad;
    }
    cam->setFieldOfView(7.5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 7.5f);
    // A screen of zero width is refused and the old size kept; the aspect ratio is built from
    // these numbers.
    EXPECT_FALSE(world->module<Cameras>().setScreenSize(0, 720));
    EXPECT_EQ(world->module<Cameras>().screenWidth(), 1280);
}

TEST_F(CameraTest, AimTurnsTheMainCameraUnlessAHandlerTakesOver) {
    Camera* cam = camera("view", {0, 1.6f, 0}, {}, "MainCamera");
    std::string why;
    Cameras& cams = world->module<Cameras>();
    // The targets lie ahead, above and behind, so the turn has to work in yaw and pitch together.
    for (Vec3 target : {Vec3{30, 1.6f, 40}, Vec3{-5, 12, 3}, Vec3{0, -4, -20}}) {
        ASSERT_TRUE(cams.aim(target, why)) << why;
        Vec3 s = cam->worldToScreenPoint(target);
        EXPECT_NEAR(s.x, 640, 0.05f);
        EXPECT_NEAR(s.y, 360, 0.05f);
        // Needed because a point directly behind the camera also projects to the centre; the two
        // checks above would pass while facing away.
        EXPECT_GT(s.z, 0) << "in front, not behind";
    }
    // From the camera to its own position there is no direction to turn to, so aim refuses and
    // explains why.
    EXPECT_FALSE(cams.aim(cam->gameObject()->position(), why));
    EXPECT_NE(why.find("where the main camera is"), std::string::npos);

    // The look controller installs its own; it goes away with its owner.
    GameObject* player = world->createObject("Player");
    Camera* ownerComp = player->addComponent<Camera>();
    Vec3 seen;
    // The handler writes to a local of this test, so that local has to outlive it. It reports
    // success without turning anything.
    cams.setAimHandler(ownerComp, [&](Vec3 p, std::string&) {
        seen = p;
        return true;
    });
    Quat before = cam->gameObject()->rotation();
    ASSERT_TRUE(cams.aim({1, 2, 3}, why));
    EXPECT_EQ(seen, (Vec3{1, 2, 3}));
    EXPECT_EQ(cam->gameObject()->rotation(), before) << "the handler, not the default, turned the view";
    // Destroying the owner has to drop the handler with it; otherwise aim would go on calling code
    // whose owner is gone.
    world->destroyImmediate(player);
    ASSERT_TRUE(cams.aim({1, 2, 30}, why));
    EXPECT_NE(cam->gameObject()->rotation(), before) << "owner gone: the default again";

    cam->setEnabled(false);
    EXPECT_FALSE(cams.aim({1, 2, 30}, why));
    EXPECT_NE(why.find("no main camera"), std::string::npos);
}

TEST_F(CameraTest, AimCommandFromTheConsole) {
    Console console(*world);
    std::string msg;
    world->createObject("Stag")->setPosition({20, 0, 20});
    // The command returns 2 when it fails and 0 when it succeeds, with the reason in msg.
    EXPECT_EQ(console.run("aim @Stag", msg), 2);
    EXPECT_NE(msg.find("aim: no main camera"), std::string::npos) << msg;
    Camera* cam = camera("view", {0, 2, 0}, {}, "MainCamera");
    ASSERT_EQ(console.run("aim @Stag", msg), 0) << msg;
    // From a camera 2 up at the origin to the stag at 20, 0, 20 the direction is 20, -2, 20.
    expectNear(cam->gameObject()->forward(), Vec3{20, -2, 20}.normalized(), 1e-5f, "faces the stag");
    // A quoted name without @ is refused, although an object of that name exists.
    EXPECT_EQ(console.run("aim \"Stag\"", msg), 2);
    EXPECT_EQ(console.run("aim @Nobody", msg), 2);
}

TEST_F(CameraTest, ScreenEffectParametersFromTheSceneAndFromCode) {
    LoadedFile f = loadSceneText(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"},
        {"type": "ScreenEffect", "material": "ThermalBlur", "passes": [0, 1],
         "floats": [{"name": "_BlurAmount", "value": 0.5}],
         "colors": [{"name": "_Dimensions", "value": [0.5, 0.5, 0, 0]}],
         "textures": [{"name": "_RampTex", "texture": "ramp"}]}]}]})",
                                 "fx.json", world->templates());
    // Stops here if the loader complained, since later mismatches would only repeat the cause.
    ASSERT_EQ(f.problems, 0);
    world->instantiateAll(f.roots);
    auto* fx = world->find("Cam")->getComponent<ScreenEffect>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->material, "ThermalBlur");
    EXPECT_EQ(fx->passes, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(fx->getFloat("_BlurAmount"), 0.5f);
    EXPECT_EQ(fx->getColor("_Dimensions"), (Color{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(fx->getTexture("_RampTex"), "ramp");
    fx->setFloat("_BlurAmount", 0.75f);
    // A new name adds an entry while the call above overwrites the one from the scene, which is
    // why two floats are expected below.
    fx->setFloat("_HotLight", 0.3f);
    fx->setVector("_Rnd", 0.1f, 0.9f, 0, 0);
    fx->setFloat("_HotLight", std::nanf(""));
    EXPECT_FLOAT_EQ(fx->getFloat("_BlurAmount"), 0.75f);
    EXPECT_FLOAT_EQ(fx->getFloat("_HotLight"), 0.3f) << "NaN refused";
    EXPECT_EQ(fx->floats.size(), 2u) << "setting a parameter again does not add one";
    // A parameter that was never set returns the caller's fallback.
    EXPECT_FLOAT_EQ(fx->getFloat("_Missing", -1), -1);
    EXPECT_TRUE(logged("CAMERA: ScreenEffect on 'Cam': _HotLight given a value that is not finite"));
}

TEST_F(CameraTest, TheFixtureSceneBuildsItsCameraAndListener) {
    world->scenes().load("Controls");
    // One frame is run after the load request before the scene's objects are looked up.
    world->runFrame();
    Camera* cam = Camera::main(*world);
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->gameObject()->name, "Main Camera");
    EXPECT_FLOAT_EQ(cam->depth(), -1);
    AudioListener* ear = AudioListener::active(*world);
    ASSERT_TRUE(ear);
    EXPECT_EQ(ear->gameObject(), cam->gameObject());
    // A disabled listener does not count as the active one, and the scene has no other to take its
    // place.
    ear->setEnabled(false);
    EXPECT_EQ(AudioListener::active(*world), nullptr);
}

} // namespace
