// Bullet time and the cameras around it: the director's time-scale table and endings, the
// hand-over to the death camera, the test switch, the follow cameras' targets and step, the
// action camera's real-time actions, camera takeover and presets, and the effect parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/damage_manager.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "weapon/action_camera.h"
#include "weapon/bullet.h"
#include "weapon/camera_effect.h"
#include "weapon/follow_cameras.h"
#include "weapon/slow_motion.h"

using namespace ws;

namespace {

// Fixture that builds a fresh engine on the bullettime test data for each test. Mode, bullet and
// the slow-motion flag are globals that outlive the engine, so SetUp sets them to known values and
// TearDown puts mode and bullet back. Table tests call TearDown and SetUp themselves for each
// case; the pairs balance, because the framework's own last TearDown closes the world that the
// final case opened.
class BulletTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        // The two globals are read before they are zeroed; in the other order TearDown would
        // restore zeros and the caller's values would be lost.
        mode_ = carry::currentMode;
        bullet_ = carry::currentbullet;
        carry::currentMode = 0;
        carry::currentbullet = 0;
        slowMotionBulletImpact::isSloMotionStart = false;
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/bullettime";
        world = std::make_unique<Engine>(c);
    }
    void TearDown() override {
        // The world goes first, so objects being destroyed still see the mode and bullet the test
        // ran with.
        world.reset();
        carry::currentMode = mode_;
        carry::currentbullet = bullet_;
        slowMotionBulletImpact::isSloMotionStart = false;
        setLogQuiet(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame();
    }
    // Counts 60 frames to a real second whatever the time scale is, so 0.45 s is 27 frames.
    // Rounding keeps a product that lands just under a whole number from losing a frame.
    void realSeconds(double s) { frames(int(std::lround(s * 60))); }
    // Panels start hidden unless asked otherwise, so a test can tell that the code under test
    // switched one on.
    GameObject* panel(const char* name, bool on = false) {
        GameObject* p = world->createObject(name);
        p->setActive(on);
        return p;
    }

    /// A hunting controller that never runs its own frame, with the panels the director uses.
    gameManager* manager() {
        auto* gm = world->createObject("GameManager")->addComponent<gameManager>();
        // With the component disabled, a panel or time scale that changes during a test was not
        // changed by the manager's own update.
        gm->setEnabled(false);
        gm->totalTarget = 1;
        gm->isslowmotionfalse = panel("isslowmotionfalse");
        gm->isdeathcam = panel("isdeathcam");
        gm->LevelCompletePanel = panel("LevelCompletePanel");
        gm->leveldeatheffect = panel("leveldeatheffect");
        gm->ispannelendless = panel("ispannelendless");
        gm->ispannelendless2cgf = panel("ispannelendless2cgf");
        return gm;
    }

    /// The last target: tagged "Enemy", with a damage keeper and a rigid body.
    GameObject* animal(const char* name, Vec3 at) {
        GameObject* a = world->createObject(name);
        a->setTag("Enemy");
        a->setPosition(at);
        // Starts above zero so that the hand-over test can see the health drop to 0.
        a->addComponent<DamageManager>()->hp = 100;
        a->addComponent<RigidBody>();
        return a;
    }

    /// A bullet-time rig: bullet / rig / boom / camera with the director, and the two props.
    struct Rig {
        GameObject* bullet;
        GameObject* rig;
        stopCam* director;
        GameObject* explosionA;
        GameObject* explosionB;
    };
    // Builds Bullet > CameraRig > Boom > BulletCam with the director on the innermost object, plus
    // the two props. Call it after manager(), and after CurrentEnemy is set when the test needs a
    // Target, because the director's first frame runs in here.
    Rig rig() {
        Rig r{};
        r.bullet = world->createObject("Bullet");
        r.rig = world->createObject("CameraRig", r.bullet);
        // The depth matters: the director takes the object two levels above itself as the rig to
        // detach, and reports a problem if there is none.
        GameObject* cam = world->createObject("BulletCam", world->createObject("Boom", r.rig));
        r.director = cam->addComponent<stopCam>();
        auto* a = world->createObject("Breaks")->addComponent<Breaks>();
        a->isexplosio = r.explosionA = world->createObject("ExplosionA", a->gameObject());
        auto* b = world->createObject("breakone")->addComponent<breakone>();
        b->isexplosio = r.explosionB = world->createObject("ExplosionB", b->gameObject());
        frames(1); // the director's first frame
        return r;
    }

    std::unique_ptr<Engine> world;
    int mode_ = 0, bullet_ = 0;
};

// ---- the director -----------------------------------------------------------------------

TEST_F(BulletTimeTest, EveryTimeScaleChangeSetsItsPhysicsStep) {
    // Operations are called by name. Each case names the mode it runs in and the time scale and
    // physics step it must leave behind.
    struct Case {
        const char* op;
        int mode;
        double scale, step;
    };
    // Slowstartbullet multiplies the step it finds by its new scale: 0.008 * 0.0075 = 0.00006. The
    // endings set a fixed step instead: for SSSS it is 0.045 in modes 0, 3, 5 and 6, but 0.02 in
    // modes 4 and 7.
    const Case cases[] = {
        {"Slowstartbullet", 0, 0.008, 0.008 * 0.0075}, {"SlowEndbullet", 0, 1, 0.045}, {"SSSS", 0, 1, 0.045},
        {"SSSS", 3, 1, 0.045},  {"SSSS", 5, 1, 0.045},   {"SSSS", 6, 1, 0.045},       {"SSSS", 4, 1, 0.02},
        {"SSSS", 7, 1, 0.02},   {"SSSStest", 0, 1, 0.045}, {"CameraObjOff", 0, 1, 0.045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " in mode " + std::to_string(c.mode));
        // A new world per case, so that no schedule, detached rig or time scale carries over from
        // the case before.
        TearDown();
        SetUp();
        // Set after SetUp, which zeroes the mode, and before the rig is built, whose first frame
        // may already depend on it.
        carry::currentMode = c.mode;
        manager();
        Rig r = rig();
        // Neither starting value equals a result in the table, so an operation that leaves the
        // scale or the step alone fails its case.
        world->time().timeScale = 0.1;
        world->time().fixedDeltaTime = 0.0075;
        ASSERT_TRUE(r.director->call(c.op, Value()));
        EXPECT_DOUBLE_EQ(world->time().timeScale, c.scale);
        EXPECT_NEAR(world->time().fixedDeltaTime, c.step, 1e-12);
    }
}

// Unlike the endings in the table above, this one returns the scale to 1 and leaves the tiny step
// of deep slow motion in place.
TEST_F(BulletTimeTest, AfterBulletHitRemovesTheBulletAndKeepsThePhysicsStep) {
    manager();
    Rig r = rig();
    // The object is found by its tag, not its name: it is called "Shot", while the rig's own
    // "Bullet" carries no tag.
    GameObject* tagged = world->createObject("Shot");
    tagged->setTag("Bullet");
    world->time().timeScale = 0.008;
    world->time().fixedDeltaTime = 0.00006;
    r.director->AfterBulletHit();
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_DOUBLE_EQ(world->time().fixedDeltaTime, 0.00006);
    // A Ref becomes empty when its object is destroyed, which the raw pointer could not show. One
    // frame is run before looking, to let the removal take place.
    Ref<GameObject> gone = tagged;
    frames(1);
    EXPECT_FALSE(gone);
}

TEST_F(BulletTimeTest, DeepSlowMotionShowsTheOverlayOnlyUpToModeFive) {
    // Modes 5 and 6 sit on either side of the limit, and 0 stands at the low end.
    for (int mode : {0, 5, 6}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        carry::currentMode = mode;
        gameManager* gm = manager();
        Rig r = rig();
        r.director->Slowstartbullet();
        EXPECT_EQ(gm->isslowmotionfalse->activeSelf(), mode <= 5);
    }
}

// Follows the ordinary ending from start to finish: SSSS detaches the rig where it stands, hides
// the overlay and schedules CameraObjOff, which then shows the death camera.
TEST_F(BulletTimeTest, SsssLeavesTheRigBehindAndHandsOverHalfASecondLater) {
    gameManager* gm = manager();
    gm->isslowmotionfalse->setActive(true);
    GameObject* target = animal("Deer", {0, 0, 50});
    // Must come before rig(), whose frame is where the director picks up its Target.
    gm->CurrentEnemy = target;
    Rig r = rig();
    EXPECT_EQ(r.director->Target.get(), target);
    // Moves the rig, a child of the bullet, away from the origin. If detaching kept the local
    // position instead of the world one, the rig would jump back and the comparison below would
    // fail.
    r.bullet->setPosition({0, 0, 20});
    Vec3 before = r.rig->position();
    r.director->SSSS();
    EXPECT_EQ(r.rig->parent(), nullptr);
    EXPECT_EQ(r.rig->position(), before);
    EXPECT_FALSE(gm->isslowmotionfalse->activeSelf());
    EXPECT_TRUE(world->isScheduled(r.director, "CameraObjOff"));
    // 27 frames fall short of the 30 in half a second, and the 6 more below go past it. SSSS has
    // already set the time scale to 1, so game and real seconds agree here.
    realSeconds(0.45);
    EXPECT_FALSE(gm->isdeathcam->activeSelf());
    realSeconds(0.1);
    EXPECT_TRUE(gm->isdeathcam->activeSelf());
}

// In mode 4 SSSS leaves the rig attached and schedules nothing.
TEST_F(BulletTimeTest, ModeFourEndsTheFlightWithoutAHandOver) {
    carry::currentMode = 4;
    gameManager* gm = manager();
    Rig r = rig();
    r.director->SSSS();
    EXPECT_EQ(r.rig->parent(), r.bullet);
    EXPECT_FALSE(world->isScheduled(r.director, "CameraObjOff"));
    // Called directly as well, because the mode is checked in the hand-over too: even then neither
    // the death camera nor a completion follows.
    r.director->CameraObjOff();
    EXPECT_FALSE(gm->isdeathcam->activeSelf());
    EXPECT_FALSE(world->isScheduled(r.director, "LevelComplete"));
}

// CameraObjOff shows the death camera in all these cases, but schedules LevelComplete only when no
// result panel is up.
TEST_F(BulletTimeTest, HandOverSchedulesOneCompletionUnlessAResultIsShowing) {
    struct Case {
        int mode;
        bool panelUp;
        bool completes;
    };
    // Mode 6 included: a versus match ends on its long last shot.
    const Case cases[] = {{0, false, true}, {3, false, true}, {5, false, true},
                          {6, false, true},  {0, true, false}, {6, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.panelUp ? ", panel up" : ""));
        TearDown();
        SetUp();
        carry::currentMode = c.mode;
        gameManager* gm = manager();
        // Which panel counts as a result depends on the mode: in mode 6 it is
        // ismultiplayercomplete, so this one stays down and cannot be what stops the completion.
        gm->LevelCompletePanel->setActive(c.panelUp && c.mode != 6);
        if (c.mode == 6) {
            gm->ismultiplayercomplete = world->createObject("ismultiplayercomplete");
            gm->ismultiplayercomplete->setActive(c.panelUp);
        }
        GameObject* target = animal("Deer", {0, 0, 50});
        gm->CurrentEnemy = target;
        // Sits under the hidden death camera panel, so it first becomes active when the hand-over
        // shows that panel.
        GameObject* dc = world->createObject("DeathCamera", gm->isdeathcam.get());
        dc->addComponent<Deathcamstart>();
        Rig r = rig();
        // Both are set to in-flight values so that the hand-over has a flag to clear.
        slowMotionBulletImpact::isSloMotionStart = true;
        world->time().timeScale = 0.1;
        r.director->CameraObjOff();
        EXPECT_TRUE(gm->isdeathcam->activeSelf());
        // No frame has run since CameraObjOff, so the death camera must already be awake and
        // holding its target when that call returns.
        ASSERT_TRUE(Deathcamstart::ins);
        EXPECT_EQ(Deathcamstart::ins->target.get(), target);
        // The hand-over takes the target's health from 100 to 0.
        EXPECT_EQ(target->getComponent<DamageManager>()->hp, 0);
        EXPECT_FALSE(slowMotionBulletImpact::isSloMotionStart);
        EXPECT_TRUE(world->isScheduled(r.director, "LevelComplete") == c.completes);
    }
}

// With no CurrentEnemy and no Deathcamstart under the panel, the hand-over has nothing to aim and
// nobody to kill; it must still show the panel and schedule the completion, or the level would not
// end.
TEST_F(BulletTimeTest, HandOverWithoutATargetOrDeathCameraStillCompletes) {
    gameManager* gm = manager();
    Rig r = rig();
    // Guards the premise: with a Target present the rest of the test would prove nothing.
    ASSERT_FALSE(r.director->Target);
    r.director->CameraObjOff();
    EXPECT_TRUE(gm->isdeathcam->activeSelf());
    EXPECT_TRUE(world->isScheduled(r.director, "LevelComplete"));
}

// SSSStest ends the flight as SSSS does, detaching the rig and scheduling the hand-over, and also
// decides whether the props' explosions stay visible.
TEST_F(BulletTimeTest, SssstestKeepsOrHidesTheExplosionsByBulletAndLevel) {
    struct Case {
        int level, bullet;
        bool kept;
    };
    // Bullets 0 to 3 keep the explosions on levels 0 and 1 and lose them from level 2 on; bullets
    // 4 and 5 still keep them on level 9. So level 1 with bullet 2 keeps them, while level 2 with
    // bullet 0 does not.
    const Case cases[] = {{0, 0, true},  {1, 2, true},  {2, 0, false}, {2, 3, false},
                          {9, 4, true},  {9, 5, true},  {40, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", bullet " + std::to_string(c.bullet));
        TearDown();
        SetUp();
        carry::currentbullet = c.bullet;
        // The level is read from the store and the bullet from the carry-over globals, so both are
        // set before the rig exists.
        world->store().setInt("SelectedLevel", c.level);
        manager();
        Rig r = rig();
        slowMotionBulletImpact::isSloMotionStart = true;
        r.director->SSSStest();
        EXPECT_EQ(r.explosionA->activeSelf(), c.kept);
        EXPECT_EQ(r.explosionB->activeSelf(), c.kept);
        EXPECT_EQ(r.rig->parent(), nullptr);
        EXPECT_FALSE(slowMotionBulletImpact::isSloMotionStart);
        EXPECT_TRUE(world->isScheduled(r.director, "CameraObjOff"));
    }
}

// The rig coming loose is the sign that the delayed ending has run: still attached after 57
// frames, detached after 63, with the delay of 60 in between.
TEST_F(BulletTimeTest, SssstestinbokeWaitsOneSecond) {
    manager();
    Rig r = rig();
    r.director->SSSStestinboke();
    realSeconds(0.95);
    EXPECT_EQ(r.rig->parent(), r.bullet);
    realSeconds(0.1);
    EXPECT_EQ(r.rig->parent(), nullptr);
}

// Covers the director's calls into the two props, first with both present and then with both
// destroyed.
TEST_F(BulletTimeTest, PropOperationsReachThePropsAndMissingOnesAreReported) {
    manager();
    Rig r = rig();
    // Hidden by hand, so that finding them active below shows that prefbone and preftwo switched
    // them on.
    r.explosionA->setActive(false);
    r.explosionB->setActive(false);
    r.director->prefbone();
    r.director->preftwo();
    EXPECT_TRUE(r.explosionA->activeSelf());
    EXPECT_TRUE(r.explosionB->activeSelf());
    // runho ends the flight through the director.
    breakone::innss->runho();
    EXPECT_EQ(r.rig->parent(), nullptr);

    // Destroyed at once, so the director's next calls find no prop. They must log the missing prop
    // and return instead of using a dead object.
    world->destroyImmediate(Breaks::ins->gameObject());
    world->destroyImmediate(breakone::innss->gameObject());
    // Taken after the props are gone, so the checks below cannot match a message logged earlier in
    // the test.
    uint64_t seq = logNextSeq();
    r.director->ANimA();
    r.director->ANimB();
    r.director->prefbone();
    EXPECT_TRUE(logContainsSince(seq, "BULLETTIME: ANimA: no Breaks prop"));
    EXPECT_TRUE(logContainsSince(seq, "BULLETTIME: prefbone: no Breaks prop"));
}

// A camera with no parents has no rig to detach. The director logs that, but its schedule must not
// depend on the rig, or the level would hang.
TEST_F(BulletTimeTest, ADirectorNotTwoLevelsDeepSaysSoAndStillHandsOver) {
    gameManager* gm = manager();
    auto* d = world->createObject("LooseCam")->addComponent<stopCam>();
    frames(1);
    uint64_t seq = logNextSeq();
    d->SSSS();
    EXPECT_TRUE(logContainsSince(seq, "is not two levels below"));
    // 36 frames, just past the half-second delay that SSSS sets.
    realSeconds(0.6);
    EXPECT_TRUE(gm->isdeathcam->activeSelf());
}

// Runs the real templates 0 to 5 from the test data, each until its own animation events bring the
// hand-over, and checks that nothing on the way was reported as broken.
TEST_F(BulletTimeTest, EveryBulletTimeTemplatePlaysThroughToTheHandOver) {
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE("bullettime_" + std::to_string(n));
        TearDown();
        SetUp();
        carry::currentbullet = n;
        // Level 3 lies beyond levels 0 and 1, where SSSStest keeps the explosions of bullets 0 to
        // 3. That is why templates 1 and 3 are expected to end with theirs hidden.
        world->store().setInt("SelectedLevel", 3);
        gameManager* gm = manager();
        gm->CurrentEnemy = animal("Deer", {0, 0, 60});
        gm->isdeathcam->setActive(false);
        const GameObject* t = world->templates().get("weapon/bullettime_" + std::to_string(n));
        ASSERT_TRUE(t);
        uint64_t seq = logNextSeq();
        GameObject* copy = world->instantiate(*t, Vec3{0, 1, 0}, Quat{});
        // Starts the flight slowed, so the scale of 1 expected at the end must come from the
        // template's ending.
        world->time().timeScale = 0.1;
        bool deepened = false, exploded = false;
        // Gives up after 600 frames, ten real seconds, so a template that never reaches its
        // hand-over fails the checks below instead of looping for ever.
        for (int i = 0; i < 60 * 10 && !gm->isdeathcam->activeSelf(); ++i) {
            world->runFrame();
            // Both are noted frame by frame because the end state hides them: the scale is back at
            // 1 by then, and templates 1 and 3 have hidden their explosions again.
            deepened = deepened || std::abs(world->time().timeScale - 0.008) < 1e-9;
            exploded = exploded || (Breaks::ins && Breaks::ins->isexplosio && Breaks::ins->isexplosio->activeSelf());
        }
        EXPECT_TRUE(gm->isdeathcam->activeSelf());
        EXPECT_TRUE(deepened);
        EXPECT_TRUE(exploded);
        EXPECT_EQ(world->time().timeScale, 1);
        EXPECT_TRUE(world->isScheduled(stopCam::instance.get(), "LevelComplete"));
        // No warnings from the animation, the director or the sound: a clip, prop or sound the
        // template names but cannot reach would show up here.
        EXPECT_FALSE(logContainsSince(seq, "ANIM:"));
        EXPECT_FALSE(logContainsSince(seq, "BULLETTIME:"));
        EXPECT_FALSE(logContainsSince(seq, "AUDIO:"));
        // The rig left the bullet and stayed in the world.
        ASSERT_TRUE(stopCam::instance);
        // Camera, then boom, then rig. The detached rig is a root object now, so it has no parent
        // of its own.
        GameObject* rig = stopCam::instance->gameObject()->parent()->parent();
        EXPECT_EQ(rig->parent(), nullptr);
        // Bullets 1 and 3 end with SSSStest, which hides the explosions of bullets 0-3.
        EXPECT_EQ(Breaks::ins->isexplosio->activeSelf(), n != 1 && n != 3);
        // The bullet stays behind in the copy when the rig leaves it.
        EXPECT_TRUE(copy->findChild("Bullet") != nullptr);
    }
}

// ---- the slow-motion controller ---------------------------------------------------------

TEST_F(BulletTimeTest, LastTargetShotSwitchesTheListedCamerasOffAndFreezesTheTarget) {
    GameObject* player = world->createObject("Player");
    auto* sm = player->addComponent<slowMotionBulletImpact>();
    sm->slowMotionTestOn = false;
    auto* view = world->createObject("Camera", player)->addComponent<Camera>();
    auto* rifle = world->createObject("RifleCamera", player)->addComponent<Camera>();
    // Starts disabled, so the later check can tell switching all listed cameras on from restoring
    // their earlier states.
    rifle->setEnabled(false);
    // The empty entry checks that both loops over the list skip a slot with no object in it.
    sm->CameraToDisable = {view->gameObject(), rifle->gameObject(), nullptr};
    GameObject* target = animal("Deer", {0, 0, 40});
    auto* body = target->getComponent<RigidBody>();
    ASSERT_EQ(slowMotionBulletImpact::ins.get(), sm);
    sm->InstantiateCamera();
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(rifle->enabled());
    // Kinematic and without gravity, the target is no longer moved by physics while the shot is
    // shown.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    // Switches on every listed camera, including the rifle camera that was off before the shot.
    sm->EnableAllCameras();
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(rifle->enabled());
}

TEST_F(BulletTimeTest, HealthBarLosesOnePointWhileNotBelowZero) {
    auto* sm = world->createObject("Player")->addComponent<slowMotionBulletImpact>();
    sm->slowMotionTestOn = false;
    auto* bar = world->createObject("Health")->addComponent<Slider>();
    // A range that reaches below zero keeps the slider's own clamping out of the result. With a
    // minimum of 0 the bar would stop there whatever healthdamage did.
    bar->setMinValue(-5);
    bar->setMaxValue(10);
    bar->setValue(1);
    sm->healthslider = bar;
    // The value is tested before the point is taken: 1 becomes 0, 0 still passes and becomes -1,
    // and -1 is left alone.
    sm->healthdamage();
    EXPECT_FLOAT_EQ(bar->value(), 0);
    sm->healthdamage();
    EXPECT_FLOAT_EQ(bar->value(), -1);
    sm->healthdamage();
    EXPECT_FLOAT_EQ(bar->value(), -1);
}

// ---- follow cameras ---------------------------------------------------------------------

TEST_F(BulletTimeTest, IntroCameraPicksItsTargetByTag) {
    struct Case {
        std::vector<const char*> tags;
        const char* want;
        float distance, height;
    };
    // Rino is preferred to Ele, Ele to bear and Enemy, and bear to Enemy. In each case the wanted
    // object is created last, so taking the first one found would fail the cases with several
    // tags. Distance and height depend on the tag chosen.
    const std::vector<Case> cases = {
        {{"Enemy", "bear", "Ele"}, "Ele", 18, 11}, {{"Ele", "Rino"}, "Rino", 10, 5},
        {{"Enemy", "bear"}, "bear", 22, 18},      {{"Enemy"}, "Enemy", 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        TearDown();
        SetUp();
        manager(); // has a complete panel: the chosen target stays
        for (const char* t : c.tags) world->createObject(t)->setTag(t);
        auto* cam = world->createObject("IntroCamera")->addComponent<STartCAmeraANIMATion>();
        // The camera makes its choice during its first frame.
        frames(1);
        ASSERT_TRUE(cam->target);
        EXPECT_EQ(cam->target->tag(), c.want);
        EXPECT_EQ(cam->distance, c.distance);
        EXPECT_EQ(cam->height, c.height);
    }
}

TEST_F(BulletTimeTest, DeathCameraPicksItsTargetByTag) {
    struct Case {
        std::vector<const char*> tags;
        const char* want;
        float distance, height;
    };
    // The order differs from the intro camera's: Ele comes before TT, TT before Enemy, and a bear
    // does not displace an Enemy.
    const std::vector<Case> cases = {
        {{"TT", "Ele", "Enemy"}, "Ele", 10, 5}, {{"Enemy", "TT"}, "TT", 5, 4}, {{"Enemy", "bear"}, "Enemy", 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        TearDown();
        SetUp();
        for (const char* t : c.tags) world->createObject(t)->setTag(t);
        auto* cam = world->createObject("DeathCamera")->addComponent<Deathcamstart>();
        EXPECT_EQ(Deathcamstart::ins.get(), cam);
        // Called directly, with no frame before the checks. There is no complete panel here, so a
        // frame could move the target to the "Enemy" object, as a later test shows.
        cam->AnimalSHOW();
        ASSERT_TRUE(cam->target);
        EXPECT_EQ(cam->target->tag(), c.want);
        EXPECT_EQ(cam->distance, c.distance);
        EXPECT_EQ(cam->height, c.height);
    }
}

TEST_F(BulletTimeTest, FollowStepStaysBehindAlongItsHeadingAndLooksAtTheTarget) {
    manager(); // has a complete panel: the chosen target stays
    GameObject* ele = world->createObject("Ele");
    ele->setTag("Ele");
    // Turned to yaw 90 so that the target's heading differs from the camera's, which makes it
    // visible whose yaw the step uses.
    ele->setEulerAngles({0, 90, 0});
    // A live "Enemy" is present as a rival; the assertion below shows that the camera stays with
    // the Ele.
    world->createObject("Other")->setTag("Enemy");
    GameObject* o = world->createObject("DeathCamera");
    o->setPosition({0, 3, -40});
    auto* cam = o->addComponent<Deathcamstart>();
    frames(2);
    ASSERT_EQ(cam->target.get(), ele);
    // Dampings 0: own yaw (0) and own height (3) kept, 10 behind along +z.
    EXPECT_NEAR(o->position().x, 0, 1e-4);
    EXPECT_NEAR(o->position().y, 3, 1e-4);
    EXPECT_NEAR(o->position().z, -10, 1e-4);
    // A dot product near 1 means that the view direction and the direction to the target coincide.
    EXPECT_GT(dot(o->forward(), (ele->position() - o->position()).normalized()), 0.999f);

    // Full damping: the target's yaw (90) and height + 5 at once.
    cam->rotationDamping = cam->heightDamping = 1000;
    frames(1);
    // Yaw 90 faces +x, so 10 behind a target at the origin is x = -10 and z = 0, and the height is
    // the target's 0 plus 5.
    EXPECT_NEAR(o->position().x, -10, 1e-3);
    EXPECT_NEAR(o->position().y, 5, 1e-3);
    EXPECT_NEAR(o->position().z, 0, 1e-3);
}

// No manager is created, so there is no complete panel. The per-frame step then replaces the Ele,
// which AnimalSHOW would prefer, with the object tagged "Enemy".
TEST_F(BulletTimeTest, WithoutACompletePanelTheFollowCamerasKeepToALiveTarget) {
    GameObject* ele = world->createObject("Ele");
    ele->setTag("Ele");
    GameObject* enemy = world->createObject("Deer");
    enemy->setTag("Enemy");
    auto* cam = world->createObject("DeathCamera")->addComponent<Deathcamstart>();
    frames(2);
    EXPECT_EQ(cam->target.get(), enemy);
    // Once that object is gone the target is empty, although the Ele still exists: there is no
    // falling back to it.
    world->destroyImmediate(enemy);
    frames(1);
    EXPECT_FALSE(cam->target);
}

TEST_F(BulletTimeTest, StartssDeepensTheDirectorsSlowMotion) {
    manager();
    // The returned handles are not needed, since the world owns the rig. The bridge is given no
    // reference to the director and has to find it by itself.
    rig();
    auto* bridge = world->createObject("Bridge")->addComponent<Startanimcameratest>();
    bridge->startss();
    EXPECT_DOUBLE_EQ(world->time().timeScale, 0.008);
}

// ---- effects ----------------------------------------------------------------------------

TEST_F(BulletTimeTest, ExplosionRadiusComesFromTheSmallestWorldScale) {
    struct Case {
        Vec3 parentScale, scale;
        float radius;
    };
    // The results fit half the smallest world scale less 2: 8 / 2 - 2 = 2 and 4 / 2 - 2 = 0. The
    // second case reaches 8 as 2 * 4, so using the local scale alone would give 0.
    const Case cases[] = {{{1, 1, 1}, {10, 8, 12}, 2}, {{2, 2, 2}, {5, 4, 6}, 2}, {{1, 1, 1}, {4, 4, 4}, 0}};
    for (const Case& c : cases) {
        GameObject* parent = world->createObject("Prop");
        parent->setLocalScale(c.parentScale);
        GameObject* o = world->createObject("Explosion", parent);
        o->setPosition({3, 4, 5});
        o->setLocalScale(c.scale);
        auto* sr = o->addComponent<ShapeRenderer>();
        auto* ex = o->addComponent<ExplosionMat>();
        ex->ramp = "explosion_ramp";
        frames(2);
        EXPECT_TRUE(ex->updating());
        EXPECT_EQ(sr->material, "Explosion");
        EXPECT_EQ(sr->getTexture("_RampTex"), "explosion_ramp");
        // The fallback of -99 keeps a parameter that was never set from passing for a radius of 0.
        EXPECT_NEAR(sr->getFloat("_Radius", -99), c.radius, 1e-5);
        // The shader vector travels as a colour, with the world position in r, g and b and 0 in a.
        Color p = sr->getColor("_SpherePos");
        EXPECT_NEAR(p.r, 3, 1e-5);
        EXPECT_NEAR(p.g, 4, 1e-5);
        EXPECT_NEAR(p.b, 5, 1e-5);
        EXPECT_EQ(p.a, 0);
    }
}

// Without a renderer there is nothing to feed, so the component logs it once it runs and stops
// updating.
TEST_F(BulletTimeTest, ExplosionWithoutARendererIsReportedAndIdle) {
    auto* ex = world->createObject("Explosion")->addComponent<ExplosionMat>();
    uint64_t seq = logNextSeq();
    frames(2);
    EXPECT_FALSE(ex->updating());
    EXPECT_TRUE(logContainsSince(seq, "CAMERA: ExplosionMat on 'Explosion': no ShapeRenderer"));
}

TEST_F(BulletTimeTest, CameraEffectFeedsItsTwoPassesEveryFrame) {
    GameObject* o = world->createObject("Camera");
    o->addComponent<Camera>();
    auto* fx = o->addComponent<CameraEffect>();
    // Set by the test, so finding 0.7 in the effect's parameters shows that the field was copied
    // across.
    fx->m_ThermalHigh = 0.7f;
    frames(2);
    // The test added a Camera and a CameraEffect and nothing else, so the ScreenEffect must have
    // been made by the effect itself.
    auto* se = o->getComponent<ScreenEffect>();
    ASSERT_TRUE(se);
    EXPECT_EQ(se->material, "ThermalBlur");
    EXPECT_EQ(se->passes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(se->enabled());
    EXPECT_FLOAT_EQ(se->getFloat("_HotLight"), 0.7f);
    EXPECT_FLOAT_EQ(se->getFloat("_BlurAmount"), 0.5f);
    Color d = se->getColor("_Dimensions");
    EXPECT_FLOAT_EQ(d.r, 0.5f);
    EXPECT_FLOAT_EQ(d.g, 0.5f);
    Color r1 = se->getColor("_Rnd");
    EXPECT_TRUE(r1.r >= 0 && r1.r <= 1 && r1.g >= 0 && r1.g <= 1);
    EXPECT_EQ(r1.b, 0);
    EXPECT_EQ(r1.a, 0);
    frames(1);
    Color r2 = se->getColor("_Rnd");
    // The random pair must change from frame to frame; one differing component is enough.
    EXPECT_FALSE(r1.r == r2.r && r1.g == r2.g);
    EXPECT_EQ(fx->renderTarget().width, 1280);
    EXPECT_EQ(fx->renderTarget().height, 720);
    EXPECT_EQ(fx->renderTarget().depth, 0);
    // The switch is read during the frame, so the full-screen pass goes off one frame later.
    fx->m_Enable = false;
    frames(1);
    EXPECT_FALSE(se->enabled());
}

// ---- the action camera ------------------------------------------------------------------

class ActionCameraTest : public BulletTimeTest {
protected:
    /// An action camera with one preset of type P on a child, and one scene camera.
    template <class P>
    P* setup(bool anotherTime = false) {
        GameObject* o = world->createObject("ActionCamera");
        own = o->addComponent<Camera>();
        // The action camera's own view starts off, so a test can see an action take over the
        // screen.
        own->setEnabled(false);
        cam = o->addComponent<AS_ActionCamera>();
        cam->HaveAnotherTimeSytem = anotherTime;
        P* p = world->createObject("Preset", o)->addComponent<P>();
        cam->ActionPresets = {p};
        GameObject* v = world->createObject("View");
        v->setTag("MainCamera");
        view = v->addComponent<Camera>();
        listener = v->addComponent<AudioListener>();
        // Lets the action camera and its preset start before the test calls into them.
        frames(1);
        return p;
    }
    // The preset that the link currently offers to bullets, or null while the action camera sits
    // out.
    BulletPresetHooks* linked() { return world->module<ActionCameraLink>().GetPresets(); }
    AS_ActionCamera* cam = nullptr;
    Camera* own = nullptr;
    Camera* view = nullptr;
    AudioListener* listener = nullptr;
};

// The action and the slow motion have separate lengths, 2 and 3 seconds, and both must be counted
// in real time.
TEST_F(ActionCameraTest, ActionsAndSlowMotionLastRealSecondsAtTimeScaleOneHundredth) {
    setup<AP_FastHit>();
    cam->ActionBullet(2);
    cam->SlowmotionNow(0.01f, 3);
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(own->enabled());
    realSeconds(1.9);
    EXPECT_TRUE(cam->InAction);
    EXPECT_NEAR(world->time().timeScale, 0.01, 1e-6);
    // 114 frames at a hundredth of normal speed add very little game time. Timers on the game
    // clock would need minutes to run out.
    EXPECT_LT(world->time().gameTime, 0.5);
    realSeconds(0.2);
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(listener->enabled());
    EXPECT_FALSE(own->enabled());
    // 2.95 s in total, still inside the 3 seconds of slow motion although the action has ended;
    // the next 0.1 s goes past them.
    realSeconds(0.85);
    EXPECT_TRUE(cam->timeSetByASK);
    realSeconds(0.1);
    EXPECT_FALSE(cam->timeSetByASK);
    // Then back to normal speed, halving what is left every frame.
    double before = 1 - world->time().timeScale;
    frames(1);
    EXPECT_NEAR(1 - world->time().timeScale, before * 0.5, 1e-6);
    // Forty halvings leave less than a millionth of a millionth of the gap.
    frames(40);
    EXPECT_NEAR(world->time().timeScale, 1, 1e-6);
    EXPECT_NEAR(world->time().fixedDeltaTime, 0.02, 1e-6); // the platform's own step again
}

TEST_F(ActionCameraTest, CamerasChangedDuringAnActionDoNotLeaveTheScreenDark) {
    setup<AP_FastHit>();
    auto* second = world->createObject("Second")->addComponent<Camera>();
    // Switches off the cameras that are enabled now and records them, to be given back when the
    // action ends.
    cam->ActionBullet(1);
    EXPECT_FALSE(second->enabled());
    // A camera made during the action (a death camera) changes the count...
    auto* late = world->createObject("Late")->addComponent<Camera>();
    // A recorded camera that no longer exists must be skipped when the cameras are given back.
    world->destroyImmediate(second->gameObject());
    realSeconds(1.1);
    // ...the recorded ones that still exist come back; the new one keeps its own state.
    EXPECT_FALSE(cam->cameraTemp);
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(late->enabled());
}

TEST_F(ActionCameraTest, AnotherTimeSystemOwnsTheScaleUnlessTheCameraAsked) {
    setup<AP_FastHit>(true);
    // With another time system declared, the camera leaves this scale untouched until
    // SlowmotionNow is called.
    world->time().timeScale = 0.3;
    frames(10);
    EXPECT_DOUBLE_EQ(world->time().timeScale, 0.3);
    cam->SlowmotionNow(0.2f, 1);
    frames(10);
    EXPECT_NEAR(world->time().timeScale, 0.2, 1e-6);
    // Together with the 10 frames above this makes 70, past the one second that was asked for.
    realSeconds(1.0);
    // The camera lets go at normal speed, and leaves the scale alone afterwards.
    EXPECT_FALSE(cam->timeSetByASK);
    EXPECT_DOUBLE_EQ(world->time().timeScale, 1);
    // A stopped clock set from outside must stay stopped; easing towards 1 here would undo a
    // pause.
    world->time().timeScale = 0;
    frames(5);
    EXPECT_DOUBLE_EQ(world->time().timeScale, 0);
}

TEST_F(ActionCameraTest, WithoutAnotherTimeSystemTheCameraEasesTimeBackToOne) {
    setup<AP_FastHit>(false);
    world->time().timeScale = 0.2;
    frames(1);
    // Half of the missing 0.8 is made up in one frame: 0.2 + 0.4 = 0.6.
    EXPECT_NEAR(world->time().timeScale, 0.6, 1e-6);
}

TEST_F(ActionCameraTest, BulletFollowFailsAHitThatTheLaunchDidNotSee) {
    auto* p = setup<AP_BulletFollowPreset>();
    gameManager* gm = manager();
    GameObject* bullet = world->createObject("Bullet");
    // The receiver sits on a child of the animal, as a body part, so the test can tell the part
    // from the animal it belongs to.
    GameObject* part = world->createObject("Body", animal("Deer", {0, 0, 30}));
    auto* receiver = part->addComponent<AS_BulletHiter>();
    frames(1);
    p->Shoot(bullet);
    // No FirstDetected came between Shoot and this hit, so the preset shows the level's failure
    // effect, yet still slows time and looks at the hit point.
    p->TargetHited(bullet, receiver, {0, 0, 30});
    EXPECT_TRUE(gm->leveldeatheffect->activeSelf());
    EXPECT_TRUE(cam->HitTarget);
    EXPECT_NEAR(world->time().timeScale, 0.1, 1e-6);
    EXPECT_EQ(cam->lookAtPosition, Vec3(0, 0, 30));

    // Hidden again by hand, so that the same panel can show that the second shot does not fail.
    gm->leveldeatheffect->setActive(false);
    p->Shoot(bullet);
    p->FirstDetected(bullet, receiver, {0, 0, 30});
    EXPECT_TRUE(p->detected);
    EXPECT_TRUE(cam->InAction);
    // The camera looks at the animal, not at the part that was hit.
    EXPECT_EQ(cam->ObjectLookAtRoot.get(), part->parent());
    p->TargetHited(bullet, receiver, {0, 0, 30});
    EXPECT_FALSE(gm->leveldeatheffect->activeSelf());
}

TEST_F(ActionCameraTest, SpentBulletWithoutAHitGivesTheViewAndTimeBack) {
    auto* p = setup<AP_HitSlowPreset>();
    GameObject* bullet = world->createObject("Bullet");
    auto* receiver = world->createObject("Body")->addComponent<AS_BulletHiter>();
    p->Shoot(bullet);
    // Detection alone already takes over the view, slows time to 0.02 and narrows the field of
    // view, before there is a hit.
    p->TargetDetected(bullet, receiver, {0, 0, 20});
    EXPECT_TRUE(cam->InAction);
    EXPECT_NEAR(world->time().timeScale, 0.02, 1e-6);
    EXPECT_EQ(cam->FOVTarget, 35);
    // The bullet is gone without TargetHited, so this call has to end what the detection began, or
    // the view would stay taken and time slow.
    p->OnBulletDestroy();
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(view->enabled());
    EXPECT_EQ(cam->timeScaleTarget, 1);
    // Still set on purpose: the camera keeps hold of the time scale until it has brought it back
    // to normal.
    EXPECT_TRUE(cam->timeSetByASK);
}

TEST_F(ActionCameraTest, PresetChoiceFollowsTheIndexAndEachBulletGetsItsOwnDraw) {
    setup<AP_FastHit>();
    auto* second = world->createObject("Preset2", cam->gameObject())->addComponent<AP_Slowmotion>();
    cam->ActionPresets.push_back(second);
    cam->RandomIndex = false;
    cam->PresetIndex = 1;
    EXPECT_EQ(cam->GetPresets(), second);
    cam->PresetIndex = 7; // out of range: a random one
    EXPECT_NE(cam->GetPresets(), nullptr);
    cam->PresetIndex = 1;
    // Puts the current choice into the link at once, without waiting for a frame.
    cam->refreshLink();
    EXPECT_EQ(linked(), static_cast<BulletPresetHooks*>(second));
    // An empty list gives null, even though the index is still 1.
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

TEST_F(ActionCameraTest, TheBulletTimeShotIsSatOut) {
    auto* p = setup<AP_HitSlowPreset>();
    GameObject* bullet = world->createObject("Bullet");
    auto* receiver = world->createObject("Body")->addComponent<AS_BulletHiter>();
    p->Shoot(bullet);
    p->TargetDetected(bullet, receiver, {0, 0, 20});
    ASSERT_TRUE(cam->InAction);
    // Shows that the link held a preset beforehand, so the null found later is the result of the
    // shot.
    ASSERT_NE(linked(), nullptr);

    auto* sm = world->createObject("Player")->addComponent<slowMotionBulletImpact>();
    sm->slowMotionTestOn = false;
    // The same camera that the running action has recorded. Were the action to end after this list
    // is switched off, giving its cameras back would turn the view on again.
    sm->CameraToDisable = {view->gameObject()};
    sm->InstantiateCamera();
    // The action ended and gave its cameras back before the listed ones went off.
    EXPECT_FALSE(cam->InAction);
    EXPECT_FALSE(cam->timeSetByASK);
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(own->enabled());
    // Null until the next frame, so a bullet that asks at this moment gets no preset; the frame
    // below fills the link again.
    EXPECT_EQ(linked(), nullptr);
    frames(1);
    EXPECT_NE(linked(), nullptr);
}

} // namespace
