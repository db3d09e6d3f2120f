// The weapon: the rifle's cycle, reload, zoom and shot; the look controller; the controls'
// last-target test and outlines; the bullet's sweep, ordering, cone and scoring.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/damage_manager.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "weapon/bullet.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input.h"
#include "weapon/gun.h"

using namespace ws;

namespace {

// Fixture shared by the tests below. The game keeps much of its state in statics outside the
// engine, so a new world alone does not isolate a test; SetUp and TearDown have to reset those
// statics around it. The helpers build only the pieces a test needs, and the objects they return
// belong to the current world.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        // The carried mode and gun are saved before they are zeroed, so TearDown can hand back
        // whatever values were in place before the test.
        mode_ = carry::currentMode;
        gun_ = carry::currentGun;
        carry::currentMode = 0;
        carry::currentGun = 0;
        // Baseline for the ammunition checks: one accepted shot leaves 9, a second leaves 8.
        gameManager::ammo = 10;
        Gun::isReloading = Gun::isZooming = false;
        FPSInputController::isLast = false;
        AS_Bullet::isheadshot = false;
        Animal_Controller::isAlert = Attack_AI::isAlert = false;
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/weapon";
        // Built last, so that nothing in the new world can see static values left by an earlier
        // test.
        world = std::make_unique<Engine>(c);
    }
    // The world goes first, while the statics still hold the test's values; only then are they put
    // back. The templates in protos_ are left alone, so they outlive the world that copied them.
    void TearDown() override {
        world.reset();
        carry::currentMode = mode_;
        carry::currentGun = gun_;
        FPSInputController::isLast = false;
        Animal_Controller::isAlert = Attack_AI::isAlert = false;
        setLogQuiet(false);
    }
    // Gives each row of a table-driven test a clean start. Every pointer into the old world,
    // including a Rig, a Gun or a gameManager, dangles afterwards, and the mode is back at 0, so a
    // row must set its mode and rebuild its objects after this call.
    void fresh() {
        TearDown();
        SetUp();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame();
    }
    // Converts to frames at 60 per second, so 0.75 becomes 45. Rounding rather than truncating
    // keeps a product that falls just under a whole number from losing a frame.
    void seconds(double s) { frames(int(std::lround(s * 60))); }

    /// A hunting controller that never runs its own frame (each test sets the targets).
    gameManager* manager(int targets) {
        GameObject* o = world->createObject("GameManager");
        auto* gm = o->addComponent<gameManager>();
        // Disabled so that values a test sets by hand, such as timeLeft or totalTarget, are not
        // changed by the controller's own update.
        gm->setEnabled(false);
        gm->totalTarget = targets;
        // Each panel starts inactive, so finding one active later proves that the code under test
        // opened it.
        for (auto* r : {&gm->leveldeatheffect, &gm->ispannelendless, &gm->ispannelendless2cgf, &gm->scorebonouspannel,
                        &gm->istexxt}) {
            GameObject* panel = world->createObject("Panel");
            panel->setActive(false);
            *r = panel;
        }
        for (auto* t :
             {&gm->pointsonhit, &gm->ACUU, &gm->isheadtexta, &gm->islungstext, &gm->isbodytext, &gm->indicatortext})
            *t = world->createObject("Text")->addComponent<Text>();
        return gm;
    }

    /// A rifle under `parent` with the bolt-action clips (none when `clips` is false).
    Gun* rifle(GameObject* parent, bool semi = false, bool clips = true) {
        // The object's name becomes part of its path: a bolt-action rifle under the player is
        // 'Player/Bolt', which the log test expects word for word.
        GameObject* o = world->createObject(semi ? "Semi" : "Bolt", parent);
        GameObject* model = world->createObject("Model", world->createObject("Grip", o));
        world->createObject("Bolt", model);
        world->createObject("Magazine", model);
        if (clips) {
            auto* cp = o->addComponent<ClipPlayer>();
            std::string k = semi ? "weapon/semi_" : "weapon/bolt_";
            cp->clips = {k + "idle", k + "shoot", k + "bolt", k + "reload"};
            cp->clip = k + "idle";
        }
        o->addComponent<AudioSource>()->playOnAwake = false;
        auto* g = o->addComponent<Gun>();
        std::string k = semi ? "weapon/semi_" : "weapon/bolt_";
        // The pose names are filled in even when no ClipPlayer was added, so the clipless rifle
        // still names clips that it has no means to play.
        g->IdlePose = k + "idle";
        g->ShootPose = k + "shoot";
        g->BoltPose = k + "bolt";
        g->ReloadPose = k + "reload";
        g->SemiAuto = semi;
        // Fields of view from weakest to strongest zoom. The slider test relies on the third entry
        // being 10.
        g->ZoomFOVLists = {40, 20, 10, 5};
        return g;
    }

    // Plain pointers into the world for convenience; nothing here owns the objects, and fresh()
    // invalidates them all.
    struct Rig {
        GameObject* player;
        Camera* camera;
        FPSController* look;
        GunHanddle* holder;
        FPSInputController* controls;
    };
    // The camera is a child of the player with no offset, so the view starts at the player's
    // position and turns with it. The same camera goes to both the gun holder and the controls,
    // because each keeps its own reference.
    Rig rig(Vec3 at = {}) {
        GameObject* p = world->createObject("Player");
        p->setTag("Player");
        p->setPosition(at);
        GameObject* cam = world->createObject("Camera", p);
        cam->setTag("MainCamera");
        auto* camera = cam->addComponent<Camera>();
        auto* look = p->addComponent<FPSController>();
        auto* holder = p->addComponent<GunHanddle>();
        holder->FPScamera = camera;
        auto* controls = p->addComponent<FPSInputController>();
        controls->mainCamera = camera;
        return {p, camera, look, holder, controls};
    }

    /// A prototype object (a template) the world can copy.
    GameObject* prototype(const std::string& name) {
        // The template is made outside the world and owned by protos_, so it is never run as part
        // of the scene and its pointer stays valid for the whole test, even across fresh().
        protos_.push_back(std::make_unique<GameObject>(name));
        return protos_.back().get();
    }

    /// An animal root tagged "Enemy" with a DamageManager and one body part per entry.
    GameObject* animal(const std::string& name, Vec3 at, std::vector<std::pair<std::string, Vec3>> parts,
                       const std::string& rootTag = "Enemy") {
        // The DamageManager sits on the root while colliders and Hit_Body sit on the children, so
        // a hit on a part has to find its way up to the root before health changes. Part positions
        // are local: a part at z 2 on an animal at z 10 stands at z 12.
        GameObject* a = world->createObject(name);
        a->setTag(rootTag);
        a->setPosition(at);
        a->addComponent<DamageManager>();
        for (auto& [tag, local] : parts) {
            GameObject* part = world->createObject(tag, a);
            part->setTag(tag);
            part->setLocalPosition(local);
            // Thin along z, the usual line of fire, so parts placed two units apart are clearly
            // separate in depth.
            part->addComponent<BoxCollider>()->setSize({1, 1, 0.2f});
            auto* h = part->addComponent<Hit_Body>();
            h->ParticleHit = prototype("Blood");
        }
        return a;
    }

    /// A bullet flying along +z from `at`, like the rifle's template.
    AS_Bullet* bullet(Vec3 at, Vec3 dir = {0, 0, 1}) {
        GameObject* b = world->createObject("Bullet");
        b->setPosition(at);
        b->setRotation(Quat::lookRotation(dir));
        auto* rb = b->addComponent<RigidBody>();
        // Without gravity the path stays straight, and targets can be placed exactly on the line
        // of fire.
        rb->setUseGravity(false);
        return b->addComponent<AS_Bullet>();
    }

    std::unique_ptr<Engine> world;
    // Owns the templates handed out by prototype(); emptied only when the fixture itself is
    // destroyed.
    std::vector<std::unique_ptr<GameObject>> protos_;
    int mode_ = 0, gun_ = 0;
};

// Turns elapsed time into a fraction of a clip's length, the unit in which the ejection and
// chambering points are checked.
float normalizedAfter(double seconds, double length) { return float(seconds / length); }

// ---- the rifle ------------------------------------------------------------------------------

TEST_F(WeaponTest, BoltCycleEjectsAtBoltTimeAndChambersAtNinetyPercent) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    g->Shell = prototype("Case");
    g->ShellSpawn = world->createObject("Ejector", g->gameObject());
    g->Bullets = prototype("Round");
    frames(2);
    ASSERT_EQ(r.holder->CurrentGun.get(), g);
    int clip = g->Clip;
    g->Shoot();
    EXPECT_EQ(g->gunState(), GunState::Cooldown);
    EXPECT_EQ(g->AmmoIn, 0);
    EXPECT_EQ(gameManager::ammo, 9);
    // Cooldown: 0.8 s before the bolt is worked.
    seconds(0.75);
    EXPECT_EQ(g->gunState(), GunState::Cooldown) << world->time().gameTime;
    // Brings the total to 51 frames, or 0.85 s, just past the 0.8 s cooldown.
    seconds(0.1);
    ASSERT_EQ(g->gunState(), GunState::Bolt);
    // The cartridge leaves the magazine as the bolt starts to move, although the chamber stays
    // empty until the end of the stroke.
    EXPECT_EQ(g->Clip, clip - 1);
    const double bolt = 1.2; // bolt_bolt.json
    double t = 0;
    // The two-second cap makes a bolt that never ejects fail the next check instead of hanging the
    // test.
    while (!g->boltout() && t < 2) {
        frames(1);
        t += 1.0 / 60;
    }
    // 0.35 of 1.2 s is 0.42 s, about 25 frames. The tolerance of 0.03 is 0.036 s, a little over
    // two frames, which absorbs the frames between entering the bolt state and starting the count.
    EXPECT_NEAR(normalizedAfter(t, bolt), 0.35, 0.03);
    EXPECT_EQ(g->AmmoIn, 0);
    // The count continues from the ejection instead of restarting, because both points are
    // fractions of the same clip. 0.9 of 1.2 s is 1.08 s.
    while (g->gunState() == GunState::Bolt && t < 3) {
        frames(1);
        t += 1.0 / 60;
    }
    EXPECT_NEAR(normalizedAfter(t, bolt), 0.9, 0.03);
    EXPECT_EQ(g->gunState(), GunState::Ready);
    EXPECT_EQ(g->AmmoIn, 1);
    // Chambering takes nothing more from the magazine: its one cartridge was already deducted when
    // the bolt began.
    EXPECT_EQ(g->Clip, clip - 1);
}

TEST_F(WeaponTest, ReloadWithAndWithoutInfiniteAmmunition) {
    struct Case {
        bool infinite;
        int pack;
        int clipAfter;
        int packAfter;
        bool reloads;
    };
    const Case cases[] = {
        {true, 90, 30, 90, true},  // refills without touching the spare cartridges
        {false, 90, 30, 60, true}, // takes a magazine from the pack
        {false, 10, 10, 0, true},  // takes what is left
        {false, 0, 0, 0, false},   // nothing to take: stays empty in state 0
    };
    for (const Case& c : cases) {
        fresh();
        manager(2);
        Rig r = rig();
        Gun* g = rifle(r.player);
        g->InfinityAmmo = c.infinite;
        g->AmmoPack = c.pack;
        // With both magazine and chamber empty, the rifle begins the reload by itself in the next
        // frames; no test code asks for it.
        g->Clip = 0;
        g->AmmoIn = 0;
        frames(3);
        EXPECT_EQ(Gun::isReloading, c.reloads) << c.pack;
        seconds(3.0); // the reload clip is 2.4 s
        // State and flag are checked at different times: the state must have left Reload by 3 s,
        // while isReloading is given another 0.7 s to clear.
        EXPECT_NE(g->gunState(), GunState::Reload) << c.pack;
        EXPECT_EQ(g->AmmoPack, c.packAfter) << c.pack;
        seconds(0.7);
        EXPECT_FALSE(Gun::isReloading) << c.pack;
        // Nothing chambered yet: the bolt takes the first cartridge of the new magazine.
        seconds(1.5);
        // A full refill reads 29 and the short pack of 10 reads 9, since one cartridge has moved
        // from the magazine to the chamber by now.
        EXPECT_EQ(g->Clip, c.reloads ? c.clipAfter - 1 : 0) << c.pack;
        EXPECT_EQ(g->AmmoIn, c.reloads ? 1 : 0) << c.pack;
    }
}

TEST_F(WeaponTest, RifleWithoutClipsSoundsShellOrScopeStillFires) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player, false, false);
    g->ZoomFOVLists.clear();
    g->Bullets = prototype("Round");
    frames(2);
    g->Shoot();
    EXPECT_EQ(gameManager::ammo, 9);
    // No bolt clip: the cooldown passes and the cartridge is chambered at once.
    seconds(1);
    EXPECT_EQ(g->gunState(), GunState::Ready);
    // This shot is accepted only if the first cooldown chambered a cartridge without a bolt clip,
    // so ammunition falling to 8 confirms it.
    g->Shoot();
    EXPECT_EQ(gameManager::ammo, 8);
    g->TrueZoom();
    seconds(2);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 60); // an empty zoom list keeps the resting view
}

TEST_F(WeaponTest, SliderPicksTheFieldOfViewAndLabel) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    GameObject* s = world->createObject("Zoom");
    auto* slider = s->addComponent<Slider>();
    slider->setMaxValue(3);
    world->createObject("Background", s);
    world->createObject("Fill", s);
    // Only the slider is handed to the rifle, never the label, so the label has to be found
    // through this nesting. Changing the order or depth of the children here can break that
    // lookup.
    GameObject* a = world->createObject("Handle Area", s);
    GameObject* b = world->createObject("Handle", a);
    GameObject* c = world->createObject("Label", b);
    auto* label = c->addComponent<Text>();
    g->zoomDelt = slider;
    frames(2);
    slider->setValue(0);
    g->ZoomFromHand();
    EXPECT_FALSE(g->Zooming);
    frames(1);
    EXPECT_EQ(label->text, "ZOOM OFF");
    // A value between two stops: 2.7 must give the third zoom step, a field of view of 10 with the
    // label x3.
    slider->setValue(2.7f);
    g->ZoomFromHand();
    EXPECT_TRUE(g->Zooming);
    frames(1);
    // The view eases toward its target: from 60 toward 10, the first frame covers 5 of the 50
    // degrees and gives 55.
    EXPECT_NEAR(r.camera->fieldOfView(), 60 + (10 - 60) / 10.0f, 1e-3); // one tenth of the gap
    EXPECT_EQ(label->text, "ZOOM x3");
    seconds(2);
    // Each frame leaves nine tenths of the gap, so after two more seconds the remainder is far
    // below the tolerance.
    EXPECT_NEAR(r.camera->fieldOfView(), 10, 0.01);
    EXPECT_NEAR(g->mouseSensitiveZoom(), 0.16f, 1e-5);
    // The rifle's reduced sensitivity must also reach the look controller, which is what slows the
    // player's turning under zoom.
    EXPECT_NEAR(r.look->sensitivityXMult, 0.16f, 1e-5);
}

TEST_F(WeaponTest, PitchFollowsTheTimeScaleButNotBelowHalf) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    frames(2);
    auto* src = g->gameObject()->getComponent<AudioSource>();
    // The pitch equals the time scale down to a floor of 0.5: a scale of 0.7 passes through
    // unchanged, while 0.1 is raised to 0.5.
    for (auto [scale, pitch] : {std::pair{0.1, 0.5f}, {0.7, 0.7f}, {1.0, 1.0f}}) {
        world->time().timeScale = scale;
        frames(1);
        EXPECT_FLOAT_EQ(src->pitch, pitch) << scale;
    }
}

TEST_F(WeaponTest, ShotWhileNotRunAgainSpendsNothingButCycles) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    g->Bullets = prototype("Round");
    frames(2);
    g->isrunagain = false;
    // A fired bullet would be copied into the world as a new root, so an unchanged count shows
    // that none was created.
    size_t roots = world->roots().size();
    g->Shoot();
    EXPECT_EQ(gameManager::ammo, 10);
    EXPECT_EQ(world->roots().size(), roots);
    EXPECT_EQ(g->gunState(), GunState::Cooldown);
    frames(1);
    EXPECT_TRUE(g->gameObject()->getComponent<ClipPlayer>()->isPlaying("weapon/bolt_shoot"));
}

TEST_F(WeaponTest, RefusedShotStillArmsScoringAndCountdown) {
    gameManager* gm = manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    g->Bullets = prototype("Round");
    frames(2);
    g->Shoot();
    // The first shot has already set these values, so they are reset here; otherwise the checks
    // below could not tell what the refused shot does.
    AS_Bullet::isheadshot = false;
    g->isstarttt = false;
    gm->timeLeft = 1;
    g->Shoot(); // in cooldown: refused
    EXPECT_EQ(gameManager::ammo, 9);
    EXPECT_TRUE(AS_Bullet::isheadshot);
    EXPECT_TRUE(g->isstarttt);
    // Exact equality works because the manager is disabled and does not count the time down.
    EXPECT_FLOAT_EQ(gm->timeLeft, 3.3f);
}

TEST_F(WeaponTest, SwitchGunOutOfRangeLeavesNoRifleActive) {
    manager(2);
    Rig r = rig();
    Gun* a = rifle(r.player);
    Gun* b = rifle(r.player, true);
    frames(2);
    EXPECT_EQ(r.holder->Guns.size(), 2u);
    // The carried gun index is 0, so the first rifle found under the player starts active and the
    // other is switched off.
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    r.holder->SwitchGun(1);
    EXPECT_EQ(Gun::ins.get(), b);
    // With two rifles the valid indices are 0 and 1. Index 2 deactivates both but leaves
    // CurrentGun on the second, so the next call without an argument still counts from 1.
    r.holder->SwitchGun(2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(r.holder->CurrentGun.get(), b);
    r.holder->SwitchGun(); // next after 1 wraps to 0
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

// ---- the look controller ----------------------------------------------------------------------

TEST_F(WeaponTest, LookLagKickWrapAndFreeze) {
    Rig r = rig();
    r.controls->setEnabled(false); // the look input is given directly
    frames(2);
    // One unit of look input adds 15 degrees to the target angle on every frame that it stays set,
    // so it is cleared after a single frame to get exactly 15.
    r.look->Aim({1, 0, 0});
    frames(1);
    r.look->Aim({});
    EXPECT_FLOAT_EQ(r.look->rotationXtemp(), 15);
    EXPECT_FLOAT_EQ(r.look->rotationX(), 5); // one third of the gap
    r.look->Stun(10);
    frames(1);
    // The kick fades gradually: 10 is down to 9.5 after one frame.
    EXPECT_FLOAT_EQ(r.look->stunY(), 9.5f);
    // Past 360 degrees the angle and its target snap to 0.
    r.look->Aim({24, 0, 0});
    // 24 units add 360 degrees to the target of 15, giving 375, which is past the full turn.
    frames(1);
    r.look->Aim({});
    // The view needs several frames to catch up and cross 360. Easing toward 375 could never land
    // on exactly 0, so leaving the loop early means that the snap happened; the limit of 60 frames
    // stops an endless wait.
    for (int i = 0; i < 60 && r.look->rotationX() != 0; ++i) frames(1);
    EXPECT_FLOAT_EQ(r.look->rotationX(), 0);
    EXPECT_FLOAT_EQ(r.look->rotationXtemp(), 0);
    // Frozen game: the target accumulates, the view stands.
    world->time().timeScale = 0;
    r.look->Aim({1, 0, 0});
    frames(3);
    r.look->Aim({});
    EXPECT_FLOAT_EQ(r.look->rotationX(), 0);
    // Input is not scaled by time: three frames at 15 degrees add up to 45 even while the view
    // stands still.
    EXPECT_FLOAT_EQ(r.look->rotationXtemp(), 45);
    world->time().timeScale = 0.1;
    frames(1);
    // The usual third of the gap is 15 degrees, and at a tenth of normal speed the view turns only
    // 1.5 of them.
    EXPECT_NEAR(r.look->rotationX(), 45 / 3.0f * 0.1f, 1e-4);
}

TEST_F(WeaponTest, ScopeSwayDriftsLessWithBreathHeld) {
    // Measures the total sway over 300 frames, five seconds, for a given breath value: 1 is free
    // breathing and 0 is breath held. Each call rebuilds the world, so both runs start from the
    // same state.
    auto drift = [&](float breath) {
        fresh();
        Rig r = rig();
        r.controls->setEnabled(false);
        r.look->noiseX = r.look->noiseY = 5;
        frames(2);
        r.look->Noise = true;
        r.look->Holdbreath(breath);
        float sum = 0;
        for (int i = 0; i < 300; ++i) {
            float before = r.look->rotationXtemp();
            frames(1);
            // Absolute steps are summed because sway goes back and forth; comparing only the first
            // and last angles could hide most of it.
            sum += std::fabs(r.look->rotationXtemp() - before);
        }
        return sum;
    };
    float breathing = drift(1), held = drift(0);
    EXPECT_GT(breathing, 0.01f);
    EXPECT_LT(held, breathing * 0.2f);
    // Without sway a still input leaves the view still.
    fresh();
    Rig r = rig();
    r.controls->setEnabled(false);
    frames(60);
    EXPECT_FLOAT_EQ(r.look->rotationXtemp(), 0);
    EXPECT_FLOAT_EQ(r.look->rotationY(), 0);
}

TEST_F(WeaponTest, LookLimitsByModeAndLevel) {
    struct Case {
        int mode;
        int level;
        float minX, maxX, minY, maxY;
    };
    // Levels 14 and 16 appear both in mode 7 and in another mode to show that their narrow
    // horizontal limits apply only in mode 7. Within mode 7, level 22 still gets the full turn,
    // and level 9 is the row with a wider vertical range.
    const Case cases[] = {
        {0, 14, -360, 360, -50, 50}, {6, 16, -360, 360, -50, 50}, {7, 14, -60, 50, -50, 50},
        {7, 16, -36, 76, -50, 50},   {7, 15, -120, 0, -50, 50},   {7, 9, -360, 360, -60, 60}, // designer's values
        {7, 22, -360, 360, -50, 50}, {7, 30, -50, 75, -50, 50},
    };
    for (const Case& c : cases) {
        fresh();
        carry::currentMode = c.mode;
        // Stored before the rig exists, so the look controller finds the level when it starts.
        world->store().setInt("SelectedLevel", c.level);
        Rig r = rig();
        frames(2);
        EXPECT_EQ(r.look->minimumX, c.minX) << c.mode << "/" << c.level;
        EXPECT_EQ(r.look->maximumX, c.maxX) << c.mode << "/" << c.level;
        EXPECT_EQ(r.look->minimumY, c.minY) << c.mode << "/" << c.level;
        EXPECT_EQ(r.look->maximumY, c.maxY) << c.mode << "/" << c.level;
    }
}

TEST_F(WeaponTest, MissingCamerasAndBodiesAreSkippedWithALogLine) {
    // Only lines logged from here on count, so messages from earlier tests cannot satisfy the
    // checks. Quiet mode does not prevent this: the lines are still recorded and can be searched.
    const uint64_t from = logNextSeq();
    manager(2);
    GameObject* p = world->createObject("Player");
    p->addComponent<FPSController>();
    p->addComponent<GunHanddle>();
    p->addComponent<FPSInputController>();
    Gun* g = rifle(p);
    g->Bullets = prototype("Round");
    GameObject* round = g->Bullets.get();
    round->addComponent<AS_Bullet>(); // a bullet template without a rigid body
    frames(2);
    g->Shoot();
    frames(3);
    // The shot is spent even though the bullet made from this template has no body to move it.
    EXPECT_EQ(gameManager::ammo, 9);
    auto logged = [&](const std::string& what) { return logContainsSince(from, what); };
    EXPECT_TRUE(logged("WEAPON: GunHanddle on 'Player': no FPScamera"));
    EXPECT_TRUE(logged("WEAPON: Gun on 'Player/Bolt': no NormalCamera"));
    EXPECT_TRUE(logged("WEAPON: AS_Bullet on 'Round': no RigidBody"));
}

// ---- the controls -----------------------------------------------------------------------------

TEST_F(WeaponTest, LastTargetNeedsDistanceOneTargetAndNoEndlessMode) {
    struct Case {
        float z;
        int targets;
        int mode;
        bool last;
    };
    // The first row meets all three conditions, and each later row breaks exactly one: distance,
    // mode or number of targets.
    const Case cases[] = {{34, 1, 0, true}, {33, 1, 0, false}, {34, 1, 4, false}, {34, 2, 0, false}};
    for (const Case& c : cases) {
        fresh();
        carry::currentMode = c.mode;
        gameManager* gm = manager(c.targets);
        Rig r = rig();
        // The pointer steers the view ray; from this spot it runs straight ahead along +z to the
        // animal.
        world->module<Input>().setMousePosition({640, 360, 0});
        GameObject* a = animal("Stag", {0, 0, c.z}, {{"hit_body", {0, 0, 0}}});
        // Starts movable, so that finding the body kinematic later shows that the last-target test
        // froze the animal.
        a->addComponent<RigidBody>()->setKinematic(false);
        frames(2);
        EXPECT_EQ(FPSInputController::isLast, c.last) << c.z << " " << c.mode << " " << c.targets;
        // The tolerance is finer than the part's depth of 0.2, so the distance must be measured to
        // the object's position and not to the face that the ray touches.
        EXPECT_NEAR(r.controls->dist(), c.z, 0.01) << c.z;
        if (c.last) {
            EXPECT_EQ(gm->CurrentEnemy.get(), a);
            EXPECT_TRUE(a->getComponent<RigidBody>()->isKinematic());
        }
        EXPECT_EQ(gm->indicatortext->text, std::to_string(int(c.z)) + " m");
    }
}

TEST_F(WeaponTest, ViewRayHitLapsesWhenItsObjectIsDestroyed) {
    // The hit is kept between frames; a reader after the animal's removal must not see it.
    manager(2);
    Rig r = rig();
    world->module<Input>().setMousePosition({640, 360, 0});
    GameObject* a = animal("Stag", {0, 0, 20}, {{"hit_body", {0, 0, 0}}});
    frames(2);
    ASSERT_TRUE(r.controls->hitValid());
    EXPECT_EQ(animalOf(r.controls->hit.object), a);
    // Destruction is deferred: during the next frame the ray can still strike the animal, and the
    // stored hit refers to an object that is gone once the frame ends. hitValid() has to notice
    // that loss by itself.
    world->destroy(a);
    frames(1); // removed at the end of the frame, after the controller's ray
    EXPECT_FALSE(r.controls->hitValid());
}

TEST_F(WeaponTest, OutlinesByLevel) {
    // The two levels on either side of the boundary where the outline rule reverses.
    for (int level : {39, 40}) {
        fresh();
        world->store().setInt("SelectedLevel", level);
        manager(2);
        Rig r = rig();
        world->module<Input>().setMousePosition({640, 360, 0});
        GameObject* seen = animal("Seen", {0, 0, 20}, {{"hit_body", {0, 0, 0}}});
        GameObject* other = animal("Other", {30, 0, 20}, {{"hit_body", {0, 0, 0}}});
        // Outlines start off, so an enabled one must have been switched on by the controls.
        for (GameObject* o : {seen, other}) o->addComponent<Outline>()->setEnabled(false);
        frames(2);
        // Up to level 39 the animal in the crosshair lights up; from 40 the view ray leaves it be.
        EXPECT_EQ(seen->getComponent<Outline>()->enabled(), level <= 39) << level;
        EXPECT_FALSE(other->getComponent<Outline>()->enabled()) << level;
        // Looking away at a wall: every animal's outline follows the level.
        GameObject* wall = world->createObject("Wall");
        wall->setPosition({0, 0, -10});
        wall->addComponent<BoxCollider>()->setSize({10, 10, 1});
        r.player->setRotation(Quat::euler(0, 180, 0));
        // With the look controller off, its own angles cannot replace the half turn given to the
        // player.
        r.look->setEnabled(false);
        frames(1);
        // At level 39 looking away puts out the outline that was lit before; at level 40 it lights
        // both animals, including the one never aimed at.
        EXPECT_EQ(seen->getComponent<Outline>()->enabled(), level >= 40) << level;
        EXPECT_EQ(other->getComponent<Outline>()->enabled(), level >= 40) << level;
    }
}

TEST_F(WeaponTest, ScopeTogglesAtOnceAndDropsASecondAfterAZoomedShot) {
    manager(2);
    Rig r = rig();
    Gun* g = rifle(r.player);
    g->Bullets = prototype("Round");
    Input& in = world->module<Input>();
    frames(2);
    in.pressButton("Fire2");
    frames(1);
    EXPECT_TRUE(g->Zooming);
    in.pressButton("Fire2"); // right away: lowered again, nothing holds the button back
    frames(2);
    EXPECT_FALSE(g->Zooming);
    // Waits beyond the one-second delay used after a zoomed shot, to show that lowering the scope
    // by hand starts no such cycle.
    seconds(1.1);
    EXPECT_FALSE(g->Zooming) << "nothing raises the scope behind the player's back";
    in.pressButton("Fire2");
    frames(2);
    EXPECT_TRUE(g->Zooming);
    EXPECT_TRUE(r.controls->iszonm);
    in.pressButton("Fire1");
    frames(2);
    EXPECT_EQ(gameManager::ammo, 9);
    // With the two frames before it this is about 0.93 s after the shot, so the scope is still up;
    // the next 0.2 s crosses the one-second mark.
    seconds(0.9);
    EXPECT_TRUE(g->Zooming);
    seconds(0.2);
    EXPECT_FALSE(g->Zooming);
    EXPECT_FALSE(r.controls->iszonm) << "the rifle is lowering and raising the scope itself";
    // The rifle stays lowered for about a second and then restores the zoom without any input.
    seconds(1.0);
    EXPECT_TRUE(g->Zooming);
    EXPECT_TRUE(r.controls->iszonm);
    // Lowered by the player before the rifle drops it: it stays down.
    seconds(3);
    in.pressButton("Fire1");
    frames(2);
    EXPECT_EQ(gameManager::ammo, 8);
    // Pressed within the second before the rifle would lower itself, so the player's lowering
    // comes first and must cancel the automatic raise.
    in.pressButton("Fire2");
    frames(2);
    EXPECT_FALSE(g->Zooming);
    // Long enough to cover both the lowering at about one second and the raising at about two.
    seconds(2.5);
    EXPECT_FALSE(g->Zooming) << "the player's choice stands over the rifle's own cycle";
}

// ---- the bullet -------------------------------------------------------------------------------

TEST_F(WeaponTest, PlayerColliderIsPassedThrough) {
    gameManager* gm = manager(2);
    GameObject* p = world->createObject("PlayerBody");
    p->setTag("Player");
    p->setPosition({0, 0, 2});
    p->addComponent<BoxCollider>();
    GameObject* a = animal("Stag", {0, 0, 8}, {{"hit_body", {0, 0, 0}}});
    // Scoring happens only while this flag is armed. Gun::Shoot normally sets it, but here the
    // bullet is created directly.
    AS_Bullet::isheadshot = true;
    AS_Bullet* b = bullet({0, 0, 0});
    frames(2);
    EXPECT_TRUE(b->firsthited());
    // The player's collider stands at z 2, between the muzzle and the animal at z 8, so damage to
    // the animal proves that the bullet went on through.
    EXPECT_EQ(a->getComponent<DamageManager>()->hp, 0);
    EXPECT_EQ(gm->ACUU->text, "ACCURACY 70%");
    EXPECT_EQ(gm->iscashint, 70);
    EXPECT_TRUE(gm->scorebonouspannel->activeSelf());
    EXPECT_TRUE(b->destroyed());
}

TEST_F(WeaponTest, TwoPartsInOneSweepNearerFirstBothResolved) {
    gameManager* gm = manager(2);
    // The farther part, the head at z 12, is deliberately listed before the arm at z 10: the order
    // of hits must come from distance and not from the order of creation.
    GameObject* a = animal("Stag", {0, 0, 10}, {{"hit_head", {0, 0, 2}}, {"hit_arm", {0, 0, 0}}});
    AS_Bullet::isheadshot = true;
    AS_Bullet* b = bullet({0, 0, 0});
    frames(2);
    EXPECT_EQ(b->hitcount(), 2);     // both, though DestroyWhenHit spends the bullet on the first
    EXPECT_EQ(gm->ACUU->text, "ACCURACY 30%"); // the arm is nearer and takes the score
    EXPECT_EQ(gm->isbodytext->text, "CASH +20");
    EXPECT_EQ(gm->iscashint, 20); // "30" shown, 20 paid
    EXPECT_EQ(gm->istotalcashint, 20);
    EXPECT_EQ(gm->isheadtexta->text, "");
    // The first part that scores clears the flag, which is why the head, resolved second, counts
    // as a hit but adds no text or cash.
    EXPECT_FALSE(AS_Bullet::isheadshot);
    EXPECT_EQ(a->getComponent<DamageManager>()->hp, 0);
}

TEST_F(WeaponTest, LaterSweepsStopOnceSpent) {
    manager(2);
    GameObject* near = animal("Near", {0, 0, 10}, {{"hit_body", {0, 0, 0}}});
    GameObject* far = animal("Far", {0, 0, 60}, {{"hit_body", {0, 0, 0}}});
    AS_Bullet* b = bullet({0, 0, 0});
    // Both times exceed the 1.5 s run, so the bullet object is not removed early; the far animal
    // is spared because the bullet is spent, not because it is gone.
    b->LifeTime = 5;
    b->DestroyDuration = 5;
    seconds(1.5);
    EXPECT_EQ(near->getComponent<DamageManager>()->hp, 0);
    EXPECT_EQ(far->getComponent<DamageManager>()->hp, 100);
    EXPECT_EQ(b->hitcount(), 1);
}

TEST_F(WeaponTest, HitsOffTheLaunchConeAreDiscarded) {
    // A part beside the path after the bullet has turned: 59 degrees off is kept, 61 is not.
    for (auto [deg, kept] : {std::pair{59.0f, true}, {61.0f, false}, {90.0f, false}}) {
        fresh();
        manager(2);
        // A unit direction turned away from +z in the horizontal plane, used for the target's
        // place and for the bullet's new course alike.
        Vec3 d(std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad));
        GameObject* a = animal("Side", d * 30.0f, {{"hit_body", {0, 0, 0}}});
        // A cube instead of the usual thin plate, so the part offers similar depth from each of
        // the tested directions.
        a->child(0)->getComponent<BoxCollider>()->setSize({1, 1, 1});
        AS_Bullet* b = bullet({0, 0, 0});
        // Homing could bend the path, and then the tested angle would no longer be the one set
        // here.
        b->Homing = false;
        frames(1); // start: launch along +z
        // The launch direction was fixed along +z in the first frame. The bullet is now placed 4
        // units short of the part and sent at 100 units per second, so it covers 20 units in the
        // 0.2 s and surely crosses it; only the angle decides whether the hit counts.
        b->gameObject()->setPosition(d * 26.0f);
        b->gameObject()->getComponent<RigidBody>()->setVelocity(d * 100.0f);
        seconds(0.2);
        EXPECT_EQ(a->getComponent<DamageManager>()->hp == 0, kept) << deg;
    }
}

TEST_F(WeaponTest, CivilianHitFailsAndStillDamages) {
    gameManager* gm = manager(2);
    GameObject* girl = animal("Girl", {0, 0, 8}, {{"hit_body", {0, 0, 0}}}, "civillian");
    // animal() tags only the root this way and leaves the part as "hit_body", so the part is
    // retagged to make the struck object itself a civilian.
    girl->child(0)->setTag("civillian");
    bullet({0, 0, 0});
    frames(2);
    EXPECT_TRUE(gm->leveldeatheffect->activeSelf()); // LevelFail ran
    EXPECT_EQ(girl->getComponent<DamageManager>()->hp, 0);
}

// Notes the name of each callback in the order received, so a whole flight can be compared with
// one list.
class RecordingPreset : public BulletPresetHooks {
public:
    std::vector<std::string> calls;
    void Shoot(GameObject*) override { calls.push_back("Shoot"); }
    void FirstDetected(GameObject*, AS_BulletHiter*, Vec3) override { calls.push_back("FirstDetected"); }
    void TargetDetected(GameObject*, AS_BulletHiter*, Vec3) override { calls.push_back("TargetDetected"); }
    void TargetHited(GameObject*, AS_BulletHiter*, Vec3) override { calls.push_back("TargetHited"); }
    void OnBulletDestroy() override { calls.push_back("OnBulletDestroy"); }
};

TEST_F(WeaponTest, ActionCameraHearsTheFlight) {
    manager(2);
    RecordingPreset preset;
    GameObject* cam = world->createObject("ActionCamera");
    auto& link = world->module<ActionCameraLink>();
    link.owner = cam->addComponent<Camera>();
    link.presets = &preset;
    animal("Far", {0, 0, 60}, {{"hit_body", {0, 0, 0}}});
    AS_Bullet* b = bullet({0, 0, 0});
    b->LifeTime = 5;
    seconds(1);
    const std::vector<std::string> want{"Shoot", "FirstDetected", "TargetDetected", "TargetHited", "OnBulletDestroy"};
    // Comparing the full list also rules out repeated calls, not just missing or misplaced ones.
    EXPECT_EQ(preset.calls, want);
    // Without an action camera a bullet flies just the same.
    link.owner = nullptr;
    animal("Other", {5, 0, 60}, {{"hit_body", {0, 0, 0}}});
    AS_Bullet* c = bullet({5, 0, 0});
    // The second bullet flies five units to the side, clear of the first animal's one-unit-wide
    // part.
    c->LifeTime = 5;
    seconds(1);
    EXPECT_TRUE(c->destroyed());
    // The preset is still registered at this point, so an unchanged count shows that clearing the
    // owner alone silences the callbacks.
    EXPECT_EQ(preset.calls.size(), want.size());
}

} // namespace
