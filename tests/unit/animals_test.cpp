// Animals: walk targets, the flight path of the nearer start point, endless lanes, the
// inclusive attack ranges, death and its tally, removal delays, the attackers' health drain.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/bite.h"
#include "animals/carcass.h"
#include "animals/damage_manager.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "state/carry_over.h"

using namespace ws;

namespace {

using Type = Animal_Controller::AnimalType;
using State = Animal_Controller::AnimalState;

// Gives every test an engine of its own and small builders that put animals, attackers, panels and
// health bars into it. Tests set fields on the built components first and then step the world by
// hand, so one frame is the unit in which behaviour is observed. The mode in carry::currentMode
// and the two isAlert flags are statics that outlive the engine, so both SetUp and TearDown put
// them back; a flag left raised would otherwise alert the animals of the next test.
class AnimalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        // Saved before it is overwritten. fresh() depends on TearDown running before SetUp: with
        // SetUp alone, the second call would save the 0 written below and the caller's mode would
        // be lost.
        savedMode_ = carry::currentMode;
        carry::currentMode = 0;
        Animal_Controller::isAlert = false;
        Attack_AI::isAlert = false;
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/animals"; // its animation folder is the game's own
        world = std::make_unique<Engine>(c);
        player = world->createObject("Player");
        player->setTag("Player");
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the mode and the alert flags
        // still hold the test's values and the log is still quiet.
        world.reset();
        carry::currentMode = savedMode_;
        Animal_Controller::isAlert = false;
        Attack_AI::isAlert = false;
        setLogQuiet(false);
    }

    // The parts shared by all killable things here: tag "Enemy", an Animator on the given
    // controller and a DamageManager. Tests that need only dying, not movement, use it directly.
    GameObject* body(const std::string& name, Vec3 at, const std::string& controller) {
        GameObject* o = world->createObject(name);
        o->setPosition(at);
        o->setTag("Enemy");
        o->addComponent<Animator>()->setController(controller);
        o->addComponent<DamageManager>();
        return o;
    }
    // Type and state are assigned after addComponent but before any frame runs. What the
    // controller decides in its first frame therefore sees them, which is why tests call frames(1)
    // before they look at walk points or start points.
    Animal_Controller* animal(Type type, State state, Vec3 at, const std::string& controller = "animals/deer") {
        GameObject* o = body("Animal", at, controller);
        o->addComponent<PathFollower>();
        auto* a = o->addComponent<Animal_Controller>();
        a->animalType = type;
        a->animalState = state;
        return a;
    }
    // Unlike animal(), this adds no PathFollower, and it leaves animalType at its default; a test
    // that needs a particular starting type sets it itself.
    Attack_AI* attacker(Vec3 at, Attack_AI::AnimalTypeenemy e = Attack_AI::AnimalTypeenemy::E1) {
        GameObject* o = body("Attacker", at, "animals/attacker");
        auto* a = o->addComponent<Attack_AI>();
        a->enemystate = e;
        return a;
    }
    /// A hunting controller that never recounts (no animal groups: it reports itself
    /// broken), so each test sets totalTarget itself.
    gameManager* manager(int targets) {
        GameObject* o = world->createObject("GameManager");
        auto* gm = o->addComponent<gameManager>();
        gm->setEnabled(false);
        gm->totalTarget = targets;
        // Iterates over the addresses of the fields, so each assignment writes into the manager
        // itself. Every field gets a separate inactive panel, and a later activeSelf() of true can
        // only mean that the code under test switched that panel on.
        for (auto* r : {&gm->leveldeatheffect, &gm->ispannelendless, &gm->ispannelendless2cgf, &gm->iscircleobj,
                        &gm->isdeathefect}) {
            GameObject* panel = world->createObject("Panel");
            panel->setActive(false);
            *r = panel;
        }
        return gm;
    }
    Slider* health(float min, float max, float value) {
        GameObject* o = world->createObject("Health");
        auto* s = o->addComponent<Slider>();
        // The range is set before the value, so a value such as 2000 is never measured against the
        // slider's initial range.
        s->setMinValue(min);
        s->setMaxValue(max);
        s->setValue(value);
        return s;
    }
    /// A new world for the next case of a table.
    void fresh() {
        // The order matters: the old world and statics are cleared before new ones are made.
        // Pointers from the previous case, player included, are dead afterwards, so a table loop
        // must build its objects again after this call.
        TearDown();
        SetUp();
    }
    static Animator& anim(Component* c) { return *c->gameObject()->getComponent<Animator>(); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
    // Rounds up to whole frames of 1/60 s: 0.45 gives 27 frames and 0.01 gives 1. The 1e-9 keeps a
    // product that lands a hair above a whole number from costing an extra frame.
    void seconds(double s) { frames(int(std::ceil(s * 60 - 1e-9))); }

    std::unique_ptr<Engine> world;
    GameObject* player = nullptr;
    int savedMode_ = 0;
};

TEST_F(AnimalsTest, FirstWalkTargetIsNeverTheStartingSpot) {
    std::vector<Animal_Controller*> herd;
    // The target is drawn at random, so one animal could pass by luck; 300 draws make a missing or
    // forbidden index show up. They stand 20 apart, further than their walk points reach.
    for (int i = 0; i < 300; ++i) herd.push_back(animal(Type::Run, State::Walk, {float(i) * 20, 0, 100}));
    frames(1);
    std::set<int> seen;
    for (Animal_Controller* a : herd) {
        ASSERT_EQ(a->walkPos.size(), 3u);
        EXPECT_NE(a->index, 0);
        seen.insert(a->index);
        // Entry 0 is the spot the animal started on, entry 1 has negative offsets from it and
        // entry 2 positive ones. Start positions are whole numbers, so the differences are exact
        // and can be compared with floor().
        const Vec3 home = a->walkPos[0], back = a->walkPos[1] - home, front = a->walkPos[2] - home;
        for (float v : {back.x, back.z}) EXPECT_TRUE(v >= -5 && v <= -3 && v == std::floor(v)) << v;
        for (float v : {front.x, front.z}) EXPECT_TRUE(v >= 2 && v <= 4 && v == std::floor(v)) << v;
        EXPECT_EQ(back.y, 0);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(AnimalsTest, LaterWalkTargetsMayBeTheStartingSpot) {
    Animal_Controller* a = animal(Type::Run, State::Walk, {0, 0, 100});
    frames(1);
    std::set<int> seen;
    // 4000 frames are about 67 seconds, time for many arrivals and new picks. Index 0 can only
    // come from a later pick, since the first one excludes it.
    for (int i = 0; i < 4000; ++i) {
        frames(1);
        seen.insert(a->index);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // Still walking about home: never more than a few strides from its points.
    EXPECT_LT(distance(a->gameObject()->position(), a->walkPos[0]), 12.0f);
}

TEST_F(AnimalsTest, FleesAlongThePathOfTheNearerStartPointAndATieTakesTheSecond) {
    struct Case {
        const char* what;
        float towardSecond; // 0: on the first start point, 1: on the second
        int expectedPoint;
    } cases[] = {{"tie", 0.5f, 1}, {"first nearer", 0.3f, 0}, {"second nearer", 0.7f, 1}};
    for (const Case& c : cases) {
        fresh();
        for (const char* name : {"PathA", "PathB"}) {
            GameObject* path = world->createObject(name);
            path->addComponent<WaypointPath>();
            GameObject* start = world->createObject("Start", path);
            start->setTag("startPoint");
            // name[4] is the last letter of "PathA" or "PathB", which puts the two start points at
            // x = -10 and x = 10.
            start->setPosition({name[4] == 'A' ? -10.0f : 10.0f, 0, 0});
            world->createObject("End", path)->setPosition({name[4] == 'A' ? -10.0f : 10.0f, 0, 50});
        }
        Animal_Controller* a = animal(Type::Run, State::Idle, {0, 0, -20});
        // This frame runs without the alert and lets the controller collect its start points. The
        // animal is moved only afterwards, because its place is computed from the order in which
        // they were collected.
        frames(1);
        ASSERT_EQ(a->Points.size(), 2u);
        const Vec3 p0 = a->Points[0]->position(), p1 = a->Points[1]->position();
        // The share is taken between Points[0] and Points[1] as collected, so the test does not
        // assume which path comes first. With 0.3 the animal is 6 from the first and 14 from the
        // second along x; with 0.5 both distances are equal and the second must win.
        a->gameObject()->setPosition(lerp(p0, p1, c.towardSecond) + Vec3(0, 0, -3));
        Animal_Controller::isAlert = true;
        seconds(0.5);
        auto* f = a->gameObject()->getComponent<PathFollower>();
        EXPECT_TRUE(a->isRunning) << c.what;
        EXPECT_EQ(f->currentPath(), a->Points[size_t(c.expectedPoint)]->parent()->name) << c.what;
        EXPECT_EQ(f->speed, 5.0f) << c.what; // the default runSpeed
    }
}

TEST_F(AnimalsTest, EndlessRunnersTakeTheLaneOnTheirSideAndXZeroIsTheRightLane) {
    struct Case {
        float x;
        float lane;
    } cases[] = {{-0.001f, -7}, {0, 7}, {3, 7}, {-12, -7}};
    for (const Case& c : cases) {
        Animal_Controller* a = animal(Type::EndlessMode, State::Idle, {c.x, 0, 10});
        a->gameObject()->setRotation(Quat::euler(0, 90, 0));
        // The first frame is left out of the measurement; the positions compared below span
        // exactly one later frame.
        frames(1);
        const Vec3 before = a->gameObject()->position();
        const double dt = 1.0 / 60;
        frames(1, dt);
        const Vec3 after = a->gameObject()->position();
        // Half the gap to the lane a second: 1/120 of it in a 1/60 s frame; 5 m/s ahead.
        EXPECT_NEAR(c.lane - after.x, (c.lane - before.x) * 0.9916667f, 1e-4) << c.x;
        EXPECT_NEAR(after.z - before.z, 0.0833333f, 1e-4) << c.x;
        EXPECT_EQ(a->gameObject()->rotation(), Quat::identity()) << c.x;
        // The cases share one world, so each runner is removed before the next is made.
        world->destroyImmediate(a->gameObject());
    }
}

TEST_F(AnimalsTest, AlertedChargerOnlyTurnsUntilItRuns) {
    // The player stands 5 above the ground on purpose: the expected heading is still (1, 0, 0) and
    // the charge must not gain height.
    player->setPosition({20, 5, 0});
    Animal_Controller* a = animal(Type::Attack, State::Idle, {0, 0, 0}, "animals/predator");
    frames(1);
    Animal_Controller::isAlert = true;
    frames(1);
    // isRun is forced by hand in both directions, so the test controls the gate between turning
    // and charging and does not depend on how long the roar lasts.
    anim(a).setBool("isRun", false); // still roaring
    const Vec3 at = a->gameObject()->position();
    // The angle to the wanted heading is compared before and after one frame. A smaller angle at
    // an unchanged position shows that the animal turns on the spot.
    const float before = angleBetween(a->gameObject()->rotation(), Quat::lookRotation({1, 0, 0}));
    frames(1);
    EXPECT_EQ(a->gameObject()->position(), at);
    EXPECT_LT(angleBetween(a->gameObject()->rotation(), Quat::lookRotation({1, 0, 0})), before);
    anim(a).setBool("isRun", true);
    frames(1);
    const Vec3 moved = a->gameObject()->position() - at;
    EXPECT_NEAR(moved.length(), 4.0f / 60, 1e-4); // the fixed charge speed
    EXPECT_EQ(moved.y, 0);
}

TEST_F(AnimalsTest, CivilianIsStruckAtExactlyTheRangeAndHerDeathFailsTheLevel) {
    struct Case {
        float gap;
        bool strikes;
    } cases[] = {{2.0f, true}, {2.05f, false}};
    for (const Case& c : cases) {
        fresh();
        gameManager* gm = manager(3);
        GameObject* civ = world->createObject("Civilian");
        civ->setTag("civillian");
        civ->addComponent<Animator>()->setController("animals/civilian");
        civ->setPosition({0, 0, 0});
        Animal_Controller* a = animal(Type::AttackCivilian, State::Walk, {0, 0, c.gap}, "animals/predator");
        // With no walking speed the gap from the table stays exact: 2.0 is inside the range, 2.05
        // is outside.
        a->walkSpeed = 0; // stays where it is put
        frames(1);
        EXPECT_EQ(a->Civillians.get(), civ);
        EXPECT_TRUE(a->walkPos.empty()); // an attacker of civilians makes no walk points
        frames(1);
        EXPECT_EQ(a->isInvoking("Ondeads"), c.strikes) << c.gap;
        Animator* her = civ->getComponent<Animator>();
        // Dead may still be blending in, and during a blend it is reported as the next state, so
        // both are checked.
        auto dying = [her] { return her->currentStateInfo().isName("Dead") || her->nextStateInfo().isName("Dead"); };
        // The strike is delayed: 27 frames after it is scheduled nothing has happened yet, and 12
        // frames later, at about 0.65 s, the civilian is dying and the panel is on. At a gap of
        // 2.05 both stay off throughout.
        seconds(0.45);
        EXPECT_FALSE(dying()) << c.gap;
        EXPECT_FALSE(gm->leveldeatheffect->activeSelf()) << c.gap;
        seconds(0.2);
        EXPECT_EQ(dying(), c.strikes) << c.gap;
        EXPECT_EQ(gm->leveldeatheffect->activeSelf(), c.strikes) << c.gap;
    }
}

TEST_F(AnimalsTest, AnyHitKillsOnceAndOnlyTheEarlierTargetsAreRetagged) {
    struct Case {
        int targets;
        const char* tag;
    } cases[] = {{3, "DeadEnemy"}, {2, "DeadEnemy"}, {1, "Enemy"}};
    for (const Case& c : cases) {
        fresh();
        gameManager* gm = manager(c.targets);
        Animal_Controller* a = animal(Type::Run, State::Idle, {0, 0, 30});
        auto* dm = a->gameObject()->getComponent<DamageManager>();
        frames(1);
        // Damage of 0 is enough: the amount does not matter, and hp drops to 0 inside the call.
        // The tag changes one frame later and the tally later still, so the three are checked at
        // different moments.
        dm->ApplyDamage(0);
        EXPECT_EQ(dm->hp, 0);
        EXPECT_EQ(a->gameObject()->tag(), "Enemy"); // the death runs on its next frame
        frames(1);
        EXPECT_TRUE(dm->deathDone());
        // With 3 or 2 targets left the body is retagged "DeadEnemy"; the last one, with a count of
        // 1, keeps "Enemy".
        EXPECT_EQ(a->gameObject()->tag(), c.tag) << c.targets;
        // The kill counts when the death state is entered, 0.1 s on, and only once.
        EXPECT_EQ(gm->totalTarget, c.targets);
        seconds(0.3);
        EXPECT_TRUE(anim(a).getBool("isDead"));
        EXPECT_EQ(gm->totalTarget, c.targets - 1);
        // A second hit on the body must leave both hp and the tally as they are, so the count
        // falls by exactly one.
        dm->ApplyDamage(100);
        seconds(1);
        EXPECT_EQ(dm->hp, 0);
        EXPECT_EQ(gm->totalTarget, c.targets - 1);
    }
}

TEST_F(AnimalsTest, AMachineWithoutADeathStateRemovesTheBodyUncounted) {
    auto& animation = world->module<Animation>();
    // isDead is declared here, but no state has a behaviour that sets it. The trigger leads to
    // Fall, an ordinary state, so the kill is not counted while the removal still runs.
    ASSERT_TRUE(animation.addControllerText("test/nodeath", R"({
        "parameters": [{"name": "isDead", "type": "bool"}, {"name": "die", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Fall"}],
        "transitions": [{"from": "*", "to": "Fall", "conditions": [{"parameter": "die", "mode": "If"}]}]})"));
    gameManager* gm = manager(2);
    GameObject* o = body("Dummy", {0, 0, 0}, "test/nodeath");
    // The Ref turns false once the object is destroyed, so it can be tested after the removal,
    // when the raw pointer may no longer be used.
    Ref<GameObject> ref(o);
    o->getComponent<DamageManager>()->ApplyDamage(1);
    seconds(1);
    EXPECT_TRUE(o->getComponent<Animator>()->currentStateInfo().isName("Fall"));
    EXPECT_EQ(gm->totalTarget, 2);
    // Together with the second above this makes 4.5 s, past the 4.3 s that mode 0 keeps a body.
    seconds(3.5);
    EXPECT_FALSE(ref);
}

TEST_F(AnimalsTest, BodiesGoAfter4Point3SecondsInTheCampaignModesAnd2Otherwise) {
    struct Case {
        int mode;
        double delay;
    } cases[] = {{0, 4.3}, {3, 4.3}, {4, 2.0}, {6, 2.0}};
    for (const Case& c : cases) {
        carry::currentMode = c.mode;
        manager(2);
        GameObject* o = body("Dummy", {0, 0, 0}, "animals/deer");
        Ref<GameObject> ref(o);
        o->getComponent<DamageManager>()->ApplyDamage(5);
        frames(1);
        // Taken after the frame in which the death runs. The body must exist 0.05 s before the
        // delay is up and be gone 0.05 s after it, a margin of three frames on each side.
        const double killedAt = world->time().gameTime;
        while (world->time().gameTime - killedAt < c.delay - 0.05) frames(1);
        EXPECT_TRUE(ref) << "mode " << c.mode;
        while (world->time().gameTime - killedAt < c.delay + 0.05) frames(1);
        EXPECT_FALSE(ref) << "mode " << c.mode;
    }
}

TEST_F(AnimalsTest, PointsGoToTheScoreKeeperFiveFoldForVariantTwo) {
    auto* keeper = world->createObject("Score")->addComponent<ScoreKeeper>();
    GameObject* o = body("Dummy", {0, 0, 0}, "animals/deer");
    auto* dm = o->getComponent<DamageManager>();
    dm->Score = 12;
    // Suffixes 0 and 1 hand over the plain 12 points and suffix 2 five times as many, 60, which
    // makes 84 in three kills.
    for (int suffix : {0, 1, 2}) dm->AfterDead(suffix);
    EXPECT_EQ(keeper->total, 12 + 12 + 60);
    EXPECT_EQ(keeper->kills, 3);
}

TEST_F(AnimalsTest, AttackersOfEveryEnemyStateStrikeAtExactlyTheRange) {
    using E = Attack_AI::AnimalTypeenemy;
    struct Case {
        E state;
        float gap;
        bool attacks;
    } cases[] = {{E::E1, 2.0f, true}, {E::E2, 2.0f, true}, {E::E3, 2.0f, true}, {E::E1, 2.05f, false}};
    for (const Case& c : cases) {
        fresh();
        gameManager* gm = manager(2);
        gm->PLAYERHEALTH = health(0, 100, 100);
        Attack_AI* a = attacker({0, 0, c.gap}, c.state);
        // Starts as something other than Attack, so that the switch caused by the alert can be
        // seen.
        a->animalType = Attack_AI::AnimalType::bear;
        frames(1);
        EXPECT_EQ(Attack_AI::ins.get(), a);
        Attack_AI::isAlert = true;
        frames(1); // switched to Attack on this frame
        EXPECT_EQ(a->animalType, Attack_AI::AnimalType::Attack);
        const Vec3 at = a->gameObject()->position();
        // The alert frame only switches the type; reach is judged in the next one. The position is
        // read between the two, so standing still means attacking and having moved means being out
        // of reach.
        frames(1);
        EXPECT_EQ(anim(a).getBool("Attack"), c.attacks) << c.gap;
        EXPECT_EQ(gm->iscircleobj->activeSelf(), c.attacks) << c.gap;
        EXPECT_EQ(a->gameObject()->position() == at, c.attacks) << c.gap;
        EXPECT_EQ(anim(a).speed, c.attacks ? 0.2f : 1.0f) << c.gap;
    }
}

TEST_F(AnimalsTest, HealthDrainsByTheSecondWhateverTheFrameTime) {
    struct Case {
        double dt;
        int framesInASecond;
        float perSecond, lost;
    } cases[] = {{1.0 / 30, 30, 240, 240}, {1.0 / 60, 60, 240, 240}, {1.0 / 30, 30, 450, 450}, {1.0 / 60, 60, 450, 450}};
    for (const Case& c : cases) {
        fresh();
        gameManager* gm = manager(2);
        Slider* hp = health(0, 2000, 2000);
        gm->PLAYERHEALTH = hp;
        Attack_AI* a = attacker({0, 0, 1});
        a->AttackDamagePerSecond = c.perSecond;
        frames(1, c.dt);
        Attack_AI::isAlert = true;
        // One frame switches the type and one starts the attack. The bar is read only after them,
        // so whatever they drain is not counted in the measured second.
        frames(2, c.dt);
        ASSERT_TRUE(anim(a).getBool("Attack"));
        const float start = hp->value();
        frames(c.framesInASecond, c.dt);
        EXPECT_NEAR(start - hp->value(), c.lost, 0.05) << c.dt << " " << c.perSecond;
        // A frozen game drains nothing.
        world->time().timeScale = 0;
        // With timeScale at 0 the frames still run but no game time passes, so the loss must stay
        // at the value just checked.
        frames(10, c.dt);
        EXPECT_NEAR(start - hp->value(), c.lost, 0.05) << c.dt << " " << c.perSecond;
    }
}

TEST_F(AnimalsTest, AnAttackerBitesFromItsReachAlongTheGroundAboveOrBelowTheHunter) {
    struct Case {
        Vec3 self, hunter;
        float reach;
        bool in;
    } cases[] = {
        {{0, 0, 2}, {0, 1.2f, 0}, 2, true},    // on the ground below the raised firing spot
        {{0, 0, 2.01f}, {0, 1.2f, 0}, 2, false},
        {{1.2f, 0, 1.6f}, {0, 5, 0}, 2, true}, // 2 along the ground, whatever the height
        {{3, 0, 4}, {0, 0, 0}, 5, true},
        {{3, 0, 4.1f}, {0, 0, 0}, 5, false},
    };
    // The z of the attacker differs in every row, so it is enough to name the failing case.
    for (const Case& c : cases) EXPECT_EQ(animals::inReach(c.self, c.hunter, c.reach), c.in) << c.self.z;
}

TEST_F(AnimalsTest, ABiteTakesItsShareOfASecondAndStopsAtTheBottomOfTheBar) {
    struct Case {
        const char* what;
        float min, max, value, perSecond, dt, after;
        bool empty;
    } cases[] = {
        {"a frame at 30 fps", 0, 2000, 2000, 300, 1.0f / 30, 1990, false},
        {"a frame at 60 fps", 0, 2000, 2000, 300, 1.0f / 60, 1995, false},
        {"the last of the bar", 0, 2000, 3, 300, 1.0f / 30, 0, true},
        {"a frozen frame", 0, 2000, 500, 300, 0, 500, false},
        {"a bar at its bottom", 0, 2000, 0, 300, 0, 0, true},
        {"no bar to speak of (maximum below 1)", 0, 0.5f, 0.5f, 300, 1.0f / 30, 0.5f, false},
    };
    for (const Case& c : cases) {
        Slider* hp = health(c.min, c.max, c.value);
        // The return value says whether the bar is at its bottom after the bite. 300 a second
        // takes 10 in 1/30 s, and a bar holding 3 stops at 0. An empty bar reports true even in a
        // frozen frame; a bar with a maximum below 1 is neither drained nor reported.
        EXPECT_EQ(animals::bite(*hp, c.perSecond, c.dt), c.empty) << c.what;
        EXPECT_NEAR(hp->value(), c.after, 0.01) << c.what;
    }
}

TEST_F(AnimalsTest, HealthResetOnlyWhenTheBarIsEmptyAndNeverWithAMaximumBelowOne) {
    // At one unit a frame, 2 falls to 0 in two frames and resets. 1.5 falls to -0.5, which passes
    // zero but not the bar's bottom of -10, so the attack goes on.
    struct Case {
        const char* what;
        float min, max, value;
        int frames;
        float after;
        bool reset;
    } cases[] = {
        {"reaches 0", 0, 100, 2, 2, 0, true},
        {"passes 0 above the bar's bottom", -10, 100, 1.5f, 2, -0.5f, false},
        {"maximum below 1", 0, 0.5f, 0.5f, 5, 0.5f, false},
    };
    for (const Case& c : cases) {
        fresh();
        gameManager* gm = manager(2);
        Slider* hp = health(c.min, c.max, c.value);
        gm->PLAYERHEALTH = hp;
        Attack_AI* a = attacker({0, 0, 1});
        a->AttackDamagePerSecond = 60; // one unit a frame at 60 fps
        frames(1);
        // Mid-attack, without the alert, so that only the drain acts.
        anim(a).setBool("Attack", true);
        a->gameObject()->setPosition({0, 0, 1.5f}); // off its start spot
        frames(c.frames);
        EXPECT_NEAR(hp->value(), c.after, 0.001) << c.what;
        EXPECT_EQ(a->animalType == Attack_AI::AnimalType::walks, c.reset) << c.what;
        EXPECT_EQ(anim(a).getBool("Attack"), !c.reset) << c.what;
        if (c.reset) {
            // The attacker was put half a unit off its start, so a tolerance of 0.1 shows that the
            // reset really moved it back to temmp1.
            EXPECT_NEAR(distance(a->gameObject()->position(), a->temmp1), 0, 0.1) << c.what;
            EXPECT_EQ(a->walkPos.size(), 3u) << c.what;
            EXPECT_TRUE(anim(a).getBool("walk")) << c.what;
        }
    }
}

TEST_F(AnimalsTest, AKilledAttackerDrainsNothing) {
    gameManager* gm = manager(2);
    Slider* hp = health(0, 2000, 2000);
    gm->PLAYERHEALTH = hp;
    Attack_AI* a = attacker({0, 0, 1});
    frames(1);
    Attack_AI::isAlert = true;
    frames(3);
    ASSERT_TRUE(anim(a).getBool("Attack"));
    a->gameObject()->getComponent<DamageManager>()->ApplyDamage(10);
    // The bar is read after the frame in which the death runs; from that reading on, the dying
    // attacker must take nothing more.
    frames(1);
    const float left = hp->value();
    seconds(0.3);
    ASSERT_TRUE(anim(a).getBool("isDead"));
    seconds(1.5); // the body is still there
    // About 1.8 s have passed, less than the removal delay, so the attacker still exists and an
    // unchanged bar means that it has stopped draining.
    ASSERT_NE(world->find("Attacker"), nullptr);
    EXPECT_EQ(hp->value(), left);
    EXPECT_FALSE(anim(a).getBool("Attack"));
}

TEST_F(AnimalsTest, AnAttackerThatNeverWalkedWalksAboutItsStartAfterTheReset) {
    gameManager* gm = manager(2);
    gm->PLAYERHEALTH = health(0, 100, 3);
    Attack_AI* a = attacker({0, 0, 8});
    frames(1);
    EXPECT_TRUE(a->walkPos.empty());
    Attack_AI::isAlert = true;
    // The limit of 1200 frames, 20 seconds, ends the loop if the reset never comes; the assertion
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 1200 && a->animalType != Attack_AI::AnimalType::walks; ++i) frames(1); // walks in, empties the bar
    Attack_AI::isAlert = false;
    ASSERT_EQ(a->animalType, Attack_AI::AnimalType::walks);
    ASSERT_EQ(a->walkPos.size(), 3u);
    // No walk points existed before the reset, so it has to make them, and around the remembered
    // start rather than the place of the attack.
    EXPECT_EQ(a->walkPos[0], a->temmp1);
    seconds(5);
    EXPECT_LT(distance(a->gameObject()->position(), a->temmp1), 10.0f);
}

} // namespace

namespace {

// What the behaviours expect of the authored machines: "die" reaches a state carrying
// "dead" from every living state, "alert" leads into a running state carrying "run", and
// the civilian's "dead" reaches "girlDead".
TEST_F(AnimalsTest, AuthoredMachinesReachDeathFromEveryLivingStateAndRunOnTheAlert) {
    struct Case {
        const char* controller;
        std::vector<const char*> living;
        bool runsOnAlert;
    } cases[] = {
        {"animals/deer", {"Idle", "Walk", "Run"}, true},
        {"animals/predator", {"Idle", "Walk", "Roar", "Run", "Attack"}, true},
        {"animals/attacker", {"Idle", "Walk", "Run", "Attack"}, true},
    };
    for (const Case& c : cases) {
        for (const char* state : c.living) {
            GameObject* o = body("Dummy", {0, 0, 0}, c.controller);
            Animator& a = *o->getComponent<Animator>();
            ASSERT_TRUE(a.hasController()) << c.controller;
            ASSERT_TRUE(a.hasState(state)) << c.controller << " " << state;
            a.play(state);
            // play() takes effect at the next animation step. Without this frame the trigger would
            // be tested in the default state and not in the state under test.
            frames(1);
            a.setTrigger("die");
            seconds(0.5);
            EXPECT_TRUE(a.getBool("isDead")) << c.controller << " from " << state;
            world->destroyImmediate(o);
        }
        GameObject* o = body("Dummy", {0, 0, 0}, c.controller);
        Animator& a = *o->getComponent<Animator>();
        frames(1);
        a.setBool("alert", true);
        // Two seconds leave time for states passed through on the way to Run, such as the
        // predator's Roar.
        seconds(2);
        EXPECT_TRUE(a.currentStateInfo().isName("Run")) << c.controller;
        EXPECT_TRUE(a.getBool("isRun")) << c.controller;
        world->destroyImmediate(o);
    }
    // The panel belongs to this manager, so the manager has to exist before the civilian's death
    // state is entered.
    gameManager* gm = manager(2);
    GameObject* civ = world->createObject("Civilian");
    civ->addComponent<Animator>()->setController("animals/civilian");
    frames(1);
    civ->getComponent<Animator>()->setTrigger("dead");
    frames(2);
    EXPECT_TRUE(gm->leveldeatheffect->activeSelf());
}

} // namespace

namespace {

/// An animal of a Model with one hit zone: a box collider and a shape.
GameObject* zonedAnimal(Engine& w, Vec3 at) {
    GameObject* a = w.createObject("Stag");
    a->setTag("Enemy");
    a->setPosition(at);
    GameObject* model = w.createObject("Model", a);
    model->setLocalEulerAngles({0, 0, 90});
    GameObject* body = w.createObject("Body", model);
    // The Model's quarter turn about z carries (0.25, 1.25) to (-1.25, 0.25), so a carcass that
    // lost the turn would show its body in a different place.
    body->setLocalPosition({0.25f, 1.25f, 0});
    body->addComponent<BoxCollider>();
    auto* sr = body->addComponent<ShapeRenderer>();
    sr->shape = ShapeKind::Mesh;
    sr->mesh = "animals/stag_body";
    return a;
}

TEST_F(AnimalsTest, ACarcassIsTheModelsShapesAsTheyLieWithoutCollidersOrTag) {
    GameObject* a = zonedAnimal(*world, {3, 0, 7});
    GameObject* c = leaveCarcass(*world, *a);
    ASSERT_NE(c, nullptr);
    // Compared with a freshly made object, so the test does not have to name the default tag.
    EXPECT_EQ(c->tag(), world->createObject("Plain")->tag());
    GameObject* body = c->findChild("Model/Body");
    ASSERT_NE(body, nullptr);
    // For an animal at (3, 0, 7) the turned offset gives x = 3 - 1.25 = 1.75 and y = 0.25, so the
    // pose of the Model is kept in world space.
    EXPECT_NEAR(body->position().x, 1.75f, 1e-4);
    EXPECT_NEAR(body->position().y, 0.25f, 1e-4);
    EXPECT_NEAR(body->position().z, 7, 1e-4);
    ASSERT_NE(body->getComponent<ShapeRenderer>(), nullptr);
    EXPECT_EQ(body->getComponent<ShapeRenderer>()->mesh, "animals/stag_body");
    EXPECT_EQ(body->getComponent<BoxCollider>(), nullptr);
    // An animal without a Model leaves nothing.
    EXPECT_EQ(leaveCarcass(*world, *world->createObject("Empty")), nullptr);
}

TEST_F(AnimalsTest, TheOldestCarcassesGoBeyondTheCap) {
    GameObject* a = zonedAnimal(*world, {0, 0, 0});
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < Carcass::kMaxCarcasses + 2; ++i) {
        // The same animal serves every time: leaving a carcass does not use it up. The Refs show
        // later which carcasses were destroyed.
        made.emplace_back(leaveCarcass(*world, *a));
        world->runFrame(1.0 / 60);
    }
    // Two more than the cap were made, so exactly the first two must be gone. The count by type
    // below also catches a carcass that survives outside the list.
    EXPECT_FALSE(made[0]);
    EXPECT_FALSE(made[1]);
    EXPECT_TRUE(made[2]);
    EXPECT_TRUE(made.back());
    std::vector<Component*> found;
    world->findAllOfType(registeredTypeOf(typeid(Carcass)), found);
    EXPECT_EQ(int(found.size()), Carcass::kMaxCarcasses);
}

} // namespace
