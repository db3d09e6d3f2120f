// Waves and spawners: the four spawn types of a spawn point and its death reports, the wave
// schedule's shrinking delays, the endless spawner, the enemy field, and the small scenery
// spawners and timers.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <set>

#include "animals/endless_enemy.h"
#include "animals/waves.h"
#include "app/game.h"
#include "hunt/spawners.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/stored_keys.h"

using namespace ws;

namespace {

// Gives each test an engine of its own on the small test assets, with the deer and boss templates
// loaded. Types are registered before the engine is made, and nothing moves until a test calls
// frames() or run(), so fields set right after addComponent are in place before the first frame.
class WavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/endless";
        world = std::make_unique<Engine>(c);
        deer = world->templates().get("endless/deer");
        boss = world->templates().get("endless/boss");
        ASSERT_TRUE(deer && boss);
    }
    void TearDown() override {
        world.reset();
        setLogQuiet(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(kDt);
    }
    /// Runs frames until `seconds` of game time have passed.
    void run(double seconds) {
        // The end is measured from the current game time, so successive runs add up. The small
        // tolerance in the loop keeps rounding in the summed 1/60 steps from adding a frame.
        const double end = world->time().gameTime + seconds;
        while (world->time().gameTime < end - 1e-9) world->runFrame(kDt);
    }
    // Looks at root objects only and leaves out those already marked for destruction, since they
    // can still be in the list after destroy().
    int count(const char* name) {
        int n = 0;
        for (auto& r : world->roots())
            if (r->name == name && !r->destroyPending()) ++n;
        return n;
    }
    // The templates come as const pointers while the spawner's fields take mutable ones, hence the
    // casts. Only the Easy and Boss templates are set; a test that selects another level gets a
    // point without a template.
    Wavwww* point(Wavwww::SpawnTypes type) {
        auto* w = world->createObject("Point")->addComponent<Wavwww>();
        w->spawnType = type;
        w->EasyEnemy = const_cast<GameObject*>(deer);
        w->BossEnemy = const_cast<GameObject*>(boss);
        return w;
    }
    /// Destroys every live copy of the deer template, reporting each to `w`.
    void killAll(Wavwww* w) {
        for (auto& r : world->roots())
            if (r->name == "EndlessDeer" && !r->destroyPending()) {
                // The loop needs destroy() to leave the root list as it is while it runs.
                // Destroying a copy does not tell the point by itself, so the death is reported by
                // hand with the point's own identity.
                world->destroy(r.get());
                w->killEnemy(w->SpawnID);
            }
    }

    static constexpr double kDt = 1.0 / 60.0;
    std::unique_ptr<Engine> world;
    const GameObject* deer = nullptr;
    const GameObject* boss = nullptr;
};

// ---- Wavwww -------------------------------------------------------------------------------

TEST_F(WavesTest, WaveTypeMakesFiveWavesOfTenOnDeathReports) {
    Wavwww* w = point(Wavwww::SpawnTypes::Wave);
    // Fifteen frames leave room for the ten copies of a wave, which come one a frame.
    frames(15);
    EXPECT_EQ(w->spawnedEnemy, 10);
    EXPECT_EQ(w->numWaves, 1);
    EXPECT_FALSE(w->waveSpawn);
    for (int wave = 2; wave <= 5; ++wave) {
        killAll(w);
        frames(15);
        EXPECT_EQ(w->numWaves, wave);
        EXPECT_EQ(w->spawnedEnemy, wave * 10);
    }
    killAll(w);
    frames(30);
    // The last reports still advance the wave number to 6, but that is past the fifth wave, so the
    // total stays at 50.
    EXPECT_EQ(w->numWaves, 6);
    EXPECT_EQ(w->spawnedEnemy, 50);
    EXPECT_TRUE(w->Spawn); // it stays on but makes nothing more
}

TEST_F(WavesTest, WaveTypeWithoutReportsStopsAfterItsFirstWave) {
    Wavwww* w = point(Wavwww::SpawnTypes::Wave);
    // Two seconds pass without a report. The next wave waits for deaths and not for time, so the
    // count stays at ten.
    frames(120);
    EXPECT_EQ(w->spawnedEnemy, 10);
    EXPECT_EQ(w->numWaves, 1);
}

TEST_F(WavesTest, TimedWavesComeEveryThirtySecondsWithoutWaitingForDeaths) {
    Wavwww* w = point(Wavwww::SpawnTypes::TimedWave);
    // The level selects the template, which is why the copies are counted as "EndlessBoss" below.
    w->enemyLevel = Wavwww::EnemyLevels::Boss;
    run(29.9);
    EXPECT_EQ(w->spawnedEnemy, 0);
    // The clock is now at 30.4 s. The wave due at 30 s has had about 24 frames, enough for its ten
    // copies.
    run(0.5);
    EXPECT_EQ(w->numWaves, 1);
    EXPECT_EQ(w->spawnedEnemy, 10); // one copy a frame
    EXPECT_EQ(count("EndlessBoss"), 10);
    // Waves at 30, 60, 90 and 120 s have come, and the fifth is due at 150 s, just ahead.
    run(119.0); // 149.4 s in all
    EXPECT_EQ(w->numWaves, 4);
    EXPECT_EQ(w->spawnedEnemy, 40);
    run(1.0);
    EXPECT_EQ(w->numWaves, 5);
    EXPECT_EQ(w->spawnedEnemy, 50);
    // This reaches 181.4 s, past the next 30 second mark at 180 s. There is no sixth wave; the
    // point switches itself off instead.
    run(31.0);
    EXPECT_FALSE(w->Spawn);
    EXPECT_EQ(w->spawnedEnemy, 50);
}

TEST_F(WavesTest, NormalKeepsItsNumberAliveOnlyThroughReportsOfItsOwnIdentity) {
    Wavwww* w = point(Wavwww::SpawnTypes::Normal);
    w->totalEnemy = 3;
    frames(10);
    EXPECT_EQ(w->spawnedEnemy, 3);
    EXPECT_GE(w->SpawnID, 1);
    EXPECT_LE(w->SpawnID, 499);
    // Picks an identity that is surely not the point's own: 2 if it drew 1, otherwise 1. Such a
    // report must change nothing.
    w->killEnemy(w->SpawnID == 1 ? 2 : 1); // another spawner's copy
    frames(5);
    EXPECT_EQ(w->spawnedEnemy, 3);
    // No object is destroyed here; the report alone makes room for one more. The total made rises
    // to 4 while the number counted as alive returns to 3.
    w->killEnemy(w->SpawnID);
    frames(5);
    EXPECT_EQ(w->spawnedEnemy, 4);
    EXPECT_EQ(w->numEnemy, 3);
}

TEST_F(WavesTest, ReportDeathsRefillsWhenCopiesDieOrAreRemoved) {
    Wavwww* w = point(Wavwww::SpawnTypes::Normal);
    w->totalEnemy = 2;
    w->reportDeaths = true;
    frames(5);
    ASSERT_EQ(w->spawnedEnemy, 2);
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    // The conditional picks the variable to assign: the first deer goes into a, the next into b.
    // This relies on there being just two, as asserted above.
    for (auto& r : world->roots())
        if (r->name == "EndlessDeer") (a ? b : a) = r.get();
    ASSERT_TRUE(a && b);
    a->setTag("DeadEnemy"); // killed
    world->destroy(b);      // removed
    frames(5);
    // Two losses, one by tag and one by removal, bring two new copies. The tagged deer still
    // exists for the test, yet it counts as dead, and nobody called killEnemy.
    EXPECT_EQ(w->spawnedEnemy, 4);
    EXPECT_EQ(w->numEnemy, 2);
}

TEST_F(WavesTest, OnceSpawnsItsTotalThenSwitchesOff) {
    Wavwww* w = point(Wavwww::SpawnTypes::Once);
    w->totalEnemy = 4;
    frames(10);
    EXPECT_EQ(w->spawnedEnemy, 4);
    EXPECT_FALSE(w->Spawn);
    // The calls that take an identity act only when it matches the point's own, so one number
    // higher does nothing. enableTrigger takes none and switches the point on regardless.
    w->enableSpawner(w->SpawnID + 1);
    EXPECT_FALSE(w->Spawn);
    w->enableSpawner(w->SpawnID);
    EXPECT_TRUE(w->Spawn);
    w->disableSpawner(w->SpawnID);
    EXPECT_FALSE(w->Spawn);
    w->enableTrigger();
    EXPECT_TRUE(w->Spawn);
}

TEST_F(WavesTest, SpawnPointWithoutTemplateStopsWithALogLine) {
    Wavwww* w = point(Wavwww::SpawnTypes::Normal);
    w->enemyLevel = Wavwww::EnemyLevels::Hard; // HardEnemy is not set
    const uint64_t from = logNextSeq();
    frames(5);
    EXPECT_TRUE(logContainsSince(from, "no template for enemy level Hard"));
    // A missing template switches the point off, so it does not try again each frame.
    EXPECT_FALSE(w->Spawn);
    EXPECT_EQ(w->spawnedEnemy, 0);
}

// ---- Wavegenerater ------------------------------------------------------------------------

WaveAction action(float delay, const GameObject* prefab, int count) {
    WaveAction a;
    a.delay = delay;
    a.prefab = const_cast<GameObject*>(prefab);
    a.spawnCount = count;
    return a;
}

TEST_F(WavesTest, GeneratorDelaysShrinkByTheFactorAfterEveryPass) {
    GameObject* host = world->createObject("Generator");
    host->setPosition({3, 0, 7});
    auto* g = host->addComponent<Wavegenerater>();
    g->spawnee = const_cast<GameObject*>(deer);
    Wave w;
    // The action's prefab only decides whether anything is spawned; what gets copied is the
    // generator's spawnee.
    w.actions = {action(10, boss, 1)}; // names the boss: the deer is copied all the same
    g->waves = {w};
    run(9.9);
    EXPECT_EQ(count("EndlessDeer"), 0);
    run(0.2);
    EXPECT_EQ(count("EndlessDeer"), 1);
    EXPECT_EQ(count("EndlessBoss"), 0);
    EXPECT_FLOAT_EQ(g->m_DelayFactor, 0.9f);
    // The factor drops to 0.9 after the first pass at about 10 s, so the second is due at 19 s:
    // 18.9 s still shows one deer and 19.2 s shows two. The third waits 10 x 0.81 = 8.1 s and
    // comes at about 27.1 s, between the checks at 27.0 and 27.3 s.
    run(8.8); // pass 2 waits 9 s
    EXPECT_EQ(count("EndlessDeer"), 1);
    run(0.3);
    EXPECT_EQ(count("EndlessDeer"), 2);
    run(7.8); // pass 3 waits 8.1 s
    EXPECT_EQ(count("EndlessDeer"), 2);
    run(0.3);
    EXPECT_EQ(count("EndlessDeer"), 3);
    EXPECT_EQ(g->passes(), 3);
    for (auto& r : world->roots())
        if (r->name == "EndlessDeer") {
            // Copies appear at the generator's position, whose z is 7.
            EXPECT_FLOAT_EQ(r->position().z, 7);
        }
}

TEST_F(WavesTest, ActionWithoutPrefabWaitsButSpawnsNothing) {
    auto* g = world->createObject("Generator")->addComponent<Wavegenerater>();
    g->spawnee = const_cast<GameObject*>(deer);
    Wave w;
    // Delays run one after another, and the first still costs its 2 s although it has no prefab.
    // The two deer are due at 2 + 1 = 3 s, between the checks at 2.9 and 3.1 s.
    w.actions = {action(2, nullptr, 5), action(1, deer, 2)};
    g->waves = {w};
    run(2.9);
    EXPECT_EQ(count("EndlessDeer"), 0);
    run(0.2);
    EXPECT_EQ(count("EndlessDeer"), 2);
}

TEST_F(WavesTest, EmptyScheduleWaitsAFramePerPassAndIsLoggedOnce) {
    const uint64_t from = logNextSeq();
    auto* g = world->createObject("Generator")->addComponent<Wavegenerater>();
    Wave empty;
    empty.name = "nothing";
    g->waves = {empty};
    frames(21);
    EXPECT_TRUE(logContainsSince(from, "wave 0 \"nothing\" has no actions; skipped"));
    // A pass over an empty schedule has to give up the frame; without that the generator would
    // loop forever inside one. Nine passes also shrink the factor to about 0.39, below the 0.5
    // checked next.
    EXPECT_GE(g->passes(), 9);
    EXPECT_LT(g->m_DelayFactor, 0.5f);
    // The list is emptied while the generator is running, so it has to cope with a schedule that
    // changes under it.
    g->waves.clear();
    frames(3);
    EXPECT_TRUE(logContainsSince(from, "has no waves"));
}

TEST_F(WavesTest, HugeSpawnCountIsCutDown) {
    auto* g = world->createObject("Generator")->addComponent<Wavegenerater>();
    g->spawnee = const_cast<GameObject*>(deer);
    Wave w;
    // With no delay and a million copies asked for, an uncapped action would flood the world in a
    // single frame. The number made has to be exactly the cap.
    w.actions = {action(0, deer, 1000000)};
    g->waves = {w};
    frames(2);
    EXPECT_EQ(g->spawned(), Wavegenerater::kMaxSpawnCount);
}

// ---- ENEMYBorn and the enemy field --------------------------------------------------------

TEST_F(WavesTest, EndlessSpawnerCopiesAtItsSpotAndLogsAnEmptyList) {
    auto* e = world->createObject("Spawner")->addComponent<ENEMYBorn>();
    // The shared pointer is set as soon as the component is added, without a frame having run.
    EXPECT_EQ(ENEMYBorn::ins.get(), e);
    e->spawnPosition = {1, 2, 3};
    e->objects = {const_cast<GameObject*>(deer)};
    e->Spawn();
    GameObject* copy = world->find("EndlessDeer");
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->position().y, 2);
    const uint64_t from = logNextSeq();
    e->Spawnnormal();
    e->SpawnAtack();
    EXPECT_TRUE(logContainsSince(from, "no templates in objectsnormal"));
    EXPECT_TRUE(logContainsSince(from, "no templates in objectsAtack"));
    // A list that holds an empty reference differs from an empty list: there is an entry to draw,
    // so the log names its index. Neither case makes a copy, and the count stays at the one deer
    // from Spawn().
    e->objectsnormal = {Ref<GameObject>()};
    e->Spawnnormal();
    EXPECT_TRUE(logContainsSince(from, "entry 0 of objectsnormal is empty"));
    EXPECT_EQ(count("EndlessDeer"), 1);
}

TEST_F(WavesTest, EnemyDropCountsUpToTenAtSpotsInsideTheField) {
    struct Case {
        int preset;
        int dropped;
    };
    // The drop fills up from the preset count to ten: 0 gives 10 and 9 gives 1. The preset of 12
    // shows that a count already beyond ten must stop it too, which a test for equality with ten
    // would miss.
    for (Case c : {Case{0, 10}, Case{9, 1}, Case{10, 0}, Case{12, 0}}) {
        SCOPED_TRACE(c.preset);
        auto* g = world->createObject("Drop")->addComponent<Generateenemy>();
        g->theenemy = const_cast<GameObject*>(deer);
        g->enemycount = c.preset;
        // All cases share one world and earlier deer stay in it, so only the difference counts.
        const int before = count("EndlessDeer");
        g->EnemyDrop();
        EXPECT_EQ(count("EndlessDeer") - before, c.dropped);
    }
    // Checks the deer of all cases together, 10 + 1 = 11 of them.
    for (auto& r : world->roots()) {
        if (r->name != "EndlessDeer") continue;
        const Vec3 p = r->position();
        EXPECT_GE(p.x, 1);
        EXPECT_LE(p.x, 49);
        EXPECT_GE(p.z, 1);
        EXPECT_LE(p.z, 30);
        EXPECT_FLOAT_EQ(p.y, 8);
    }
}

TEST_F(WavesTest, WanderersPickTargetsInRangeAndFallWhileStanding) {
    GameObject* o = world->createObject("Wanderer");
    o->setPosition({0, 50, 0});
    auto* e = o->addComponent<Enemy>();
    e->state = 1;
    e->timethink = 1000; // no decision: stays standing
    frames(30);
    EXPECT_LT(o->position().y, 50); // no ground below: it falls though it stands
    EXPECT_LT(e->fallvelocity, 0);
    for (int i = 0; i < 50; ++i) {
        // A zero timer forces a decision in the next frame. It has to choose a new target and also
        // refill the timer, and fifty rounds sample the random ranges of both.
        e->timethink = 0;
        frames(1);
        EXPECT_GE(e->targetPosition.x, -200);
        EXPECT_LE(e->targetPosition.x, 199);
        EXPECT_GE(e->targetPosition.z, -200);
        EXPECT_LE(e->targetPosition.z, 199);
        EXPECT_GE(e->timethink, 99);
        EXPECT_LE(e->timethink, 499);
    }
}

TEST_F(WavesTest, EnemyCounterAdvancesTheCompletedLevelOnlyFromTheHighestOne) {
    struct Case {
        int selected, completed, expectCompleted;
    };
    // The first case finishes the highest open level, so Completed_Level goes from 2 to 3. The
    // second replays level 1 and has to leave it at 2; both earn the score.
    for (Case c : {Case{2, 2, 3}, Case{1, 2, 2}}) {
        SCOPED_TRACE(c.selected);
        SettingsStore& s = world->store();
        s.setInt(keys::Selected_Level, c.selected);
        s.setInt(keys::Completed_Level, c.completed);
        // The store is shared by both cases, so the second one starts with the points of the
        // first. The counter of the first case is not removed by the test either, and the exact
        // +1000 below means it must not pay out again.
        const int score = s.getInt(keys::Score);
        GameObject* panel = world->createObject("Panel");
        panel->setActive(false);
        auto* counter = world->createObject("Counter")->addComponent<EnemyCounter>();
        counter->LevelEnemies = {5, 4, 3};
        counter->CompletePanel = panel;
        frames(2);
        // The selected level is used directly as an index into LevelEnemies: level 2 reads 3 and
        // level 1 reads 4.
        EXPECT_EQ(counter->TotalEnemies, c.selected == 2 ? 3 : 4);
        // Stands in for killing every enemy. The panel and the rewards follow after a delay, which
        // the 3.6 s run covers.
        counter->TotalEnemies = 0;
        run(3.6);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(s.getInt(keys::Completed_Level), c.expectCompleted);
        EXPECT_EQ(s.getInt(keys::Score), score + 1000);
    }
}

TEST_F(WavesTest, EnemyCounterWithoutACountForTheLevelStaysOff) {
    // Level 7 lies beyond the one-entry list. The counter must stay off here, because a total of
    // zero would otherwise look like a finished level and pay the score.
    world->store().setInt(keys::Selected_Level, 7);
    auto* counter = world->createObject("Counter")->addComponent<EnemyCounter>();
    counter->LevelEnemies = {5};
    frames(2);
    run(4);
    EXPECT_FALSE(counter->flag);
    EXPECT_EQ(world->store().getInt(keys::Score), 0);
}

// ---- scenery spawners ---------------------------------------------------------------------

TEST_F(WavesTest, TimedSpawnStoppedBeforeItsFirstCopyStillMakesIt) {
    GameObject* host = world->createObject("Timed");
    auto* t = host->addComponent<TimedSpawn>();
    t->spawnee = const_cast<GameObject*>(deer);
    t->spawnTime = 1;
    t->spawnDelay = 0.5f;
    // Set before the first copy is due at 1 s. That copy is still made and the repeating ends with
    // it; left running, the spawner would have made nine by 5 s, at 1, 1.5, 2 and so on.
    t->stopSpawning = true;
    run(5);
    EXPECT_EQ(count("EndlessDeer"), 1);
}

TEST_F(WavesTest, TimedSpawnRepeatsAtItsPeriodAndRefusesAZeroPeriod) {
    auto* t = world->createObject("Timed")->addComponent<TimedSpawn>();
    t->spawnee = const_cast<GameObject*>(deer);
    t->spawnTime = 1;
    t->spawnDelay = 1;
    run(3.5); // at 1, 2 and 3 s
    EXPECT_EQ(count("EndlessDeer"), 3);
    // Keeps its default times. It makes a single copy and does not repeat, since a period of zero
    // has no next moment to wait for. It copies the boss because the first spawner goes on making
    // deer.
    auto* zero = world->createObject("Zero")->addComponent<TimedSpawn>();
    zero->spawnee = const_cast<GameObject*>(boss);
    run(2);
    EXPECT_EQ(count("EndlessBoss"), 1);
}

TEST_F(WavesTest, HazardsGoToFiveOfTheSixPositionsAndRoadsLieAThousandApart) {
    GameObject* road = world->createObject("Road");
    road->setPosition({0, 0, 50});
    auto* t = world->createObject("Hazards")->addComponent<TEstinstieanieate>();
    t->hazards = {const_cast<GameObject*>(deer)};
    // The x values 1 to 6 label the six positions, so the x of a copy tells which one it was
    // placed at.
    t->posX = {1, 0, 0};
    t->posY = {2, 0, 0};
    t->posZ = {3, 0, 0};
    t->posXa = {4, 0, 0};
    t->posYa = {5, 0, 0};
    t->posZa = {6, 0, 0};
    t->spawnPositions.resize(6);
    t->StraightRoad = road;
    frames(2);
    std::set<float> xs;
    for (auto& r : world->roots())
        if (r->name == "EndlessDeer") xs.insert(r->position().x);
    // Position 1, held in posX, gets nothing. The set leaves out repeats, so it shows which
    // positions were used and not how many copies stand at each.
    EXPECT_EQ(xs, (std::set<float>{2, 3, 4, 5, 6}));
    // The road starts at z 50 and each call places a copy a thousand further: 1050, 2050, 3050.
    // New roots go to the end of the list, so back() is the road just made.
    for (float ahead : {1050.0f, 2050.0f, 3050.0f}) {
        const size_t before = world->roots().size();
        t->Spawn();
        ASSERT_EQ(world->roots().size(), before + 1);
        EXPECT_FLOAT_EQ(world->roots().back()->position().z, ahead);
    }
}

TEST_F(WavesTest, HazardsNeedRoomForSixPositions) {
    auto* t = world->createObject("Hazards")->addComponent<TEstinstieanieate>();
    t->hazards = {const_cast<GameObject*>(deer)};
    // One short of the six it needs. The spawner places nothing at all instead of filling the five
    // there are.
    t->spawnPositions.resize(5);
    const uint64_t from = logNextSeq();
    frames(2);
    EXPECT_EQ(count("EndlessDeer"), 0);
    EXPECT_TRUE(logContainsSince(from, "nothing placed"));
}

TEST_F(WavesTest, RandomSpawnStaysInsideTheRadiusOfAPoint) {
    GameObject* a = world->createObject("A");
    a->setPosition({100, 0, 0});
    auto* s = world->createObject("Random")->addComponent<SuperRandomSpawner>();
    s->spawnees = {const_cast<GameObject*>(deer)};
    s->spawnPoints = {a};
    s->radius = 2;
    for (int i = 0; i < 200; ++i) {
        s->SpawnRandom();
        // With a single spawn point, each position drawn has to lie within 2 units of it. The
        // small extra allows for float rounding in the distance.
        EXPECT_LE(distance(s->randomVec, a->position()), 2.0f + 1e-4f);
    }
    EXPECT_EQ(count("EndlessDeer"), 200);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is exclusive: 3 gives 0, 1 or 2, which suits an index into three
        // entries.
        const int r = s->GetRandom(3);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 2);
    }
    s->spawnPoints.clear();
    s->SpawnRandom(); // logged, nothing
    EXPECT_EQ(count("EndlessDeer"), 200);
}

TEST_F(WavesTest, RandomChildIsAlwaysAnExistingChild) {
    // 3 may draw 3, past the end; a count edited far past any size_t must not overflow the draw.
    const float counts[] = {3, 1e30f, 4294967296.0f, 1.8446744e19f};
    for (int i = 0; i < 40; ++i) {
        GameObject* host = world->createObject("Pick");
        // The children start switched off, so exactly one active child afterwards shows that the
        // draw landed on one that exists. A draw past the end would leave all three off.
        for (int c = 0; c < 3; ++c) world->createObject("C", host)->setActive(false);
        host->addComponent<randomAnimalsCavas>()->maxAnimals = counts[i % 4];
        frames(1);
        int on = 0;
        for (auto& c : host->children()) on += c->activeSelf() ? 1 : 0;
        EXPECT_EQ(on, 1);
    }
}

TEST_F(WavesTest, CarDrivesTwoUnitsASecondAlongItsForward) {
    GameObject* car = world->createObject("Car");
    // A quarter turn about y points the forward axis from z to x, so 2 s at 2 units a second give
    // x = 4. The tolerance of 0.05 covers one frame too many, which adds about 0.033.
    car->setEulerAngles({0, 90, 0});
    car->addComponent<carScript>();
    run(2);
    EXPECT_NEAR(car->position().x, 4, 0.05);
    EXPECT_NEAR(car->position().z, 0, 1e-3);
}

TEST_F(WavesTest, ShortLivedObjectGoesAfterItsTime) {
    GameObject* o = world->createObject("Fleeting");
    // The limit of 1.5 s falls between the two checks, at 1.4 s and about 1.6 s.
    o->addComponent<DestroyAfterSomeTime>()->Time = 1.5f;
    run(1.4);
    EXPECT_TRUE(world->find("Fleeting"));
    run(0.2);
    EXPECT_FALSE(world->find("Fleeting"));
}

// ---- the game's own arena and panels ------------------------------------------------------

TEST(EndlessContent, ArenaWavesClimbAndEveryTemplateLoadsCleanly) {
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    Engine world(c);
    // Taken before the three templates are fetched, so a complaint the loader writes while reading
    // them falls inside the range searched below.
    const uint64_t from = logNextSeq();
    const GameObject* arena = world.templates().get("endless/arena");
    const GameObject* spawner = world.templates().get("endless/spawner");
    const GameObject* panels = world.templates().get("hunt/versus_panels");
    ASSERT_TRUE(arena && spawner && panels);
    EXPECT_FALSE(logContainsSince(from, "LOADER"));
    const GameObject* waves = arena->findChild("Waves");
    ASSERT_TRUE(waves);
    // Asserted because the loop below asks for children 0 to 11 by index.
    ASSERT_EQ(waves->childCount(), 12u);
    int lastCount = 0, lastLevel = 0;
    for (size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const GameObject* w = waves->child(k);
        EXPECT_FALSE(w->activeSelf()); // switched on by the hunting controller
        int count = 0, level = 0;
        for (auto& p : w->children()) {
            auto* point = p->getComponent<Wavwww>();
            ASSERT_TRUE(point);
            EXPECT_EQ(point->spawnType, Wavwww::SpawnTypes::Once);
            EXPECT_TRUE(point->EasyEnemy && point->MediumEnemy && point->HardEnemy && point->BossEnemy);
            count += point->totalEnemy;
            // A wave counts as hard as its hardest point. The comparison uses the enum's numeric
            // order, so the levels have to be declared from easiest to hardest, with Boss last.
            level = std::max(level, int(point->enemyLevel));
        }
        // Neighbouring waves may be equal in number or level, but neither may drop from one wave
        // to the next.
        EXPECT_GE(count, lastCount);
        EXPECT_GE(level, lastLevel);
        lastCount = count;
        lastLevel = level;
    }
    EXPECT_EQ(lastLevel, int(Wavwww::EnemyLevels::Boss));
    auto* born = spawner->getComponent<ENEMYBorn>();
    ASSERT_TRUE(born);
    EXPECT_EQ(born->objects.size(), 4u);
    std::set<std::string> versusNames;
    for (auto& t : born->objectsnormal) versusNames.insert(t->name);
    // The set ignores order and repeats, so an animal may be listed more than once, but none may
    // be missing and no other may appear.
    EXPECT_EQ(versusNames, (std::set<std::string>{"LION", "BEAR", "STAG", "STANDARD_WOLF"}));
    // The first wave brings its targets into a running world.
    GameObject* copy = world.instantiate(*arena);
    // Only the copy's wave is switched on; the template keeps its waves inactive. Five frames give
    // its points time to make the two objects tagged "Enemy" that are counted below.
    copy->findChild("Waves/Wave0")->setActive(true);
    for (int i = 0; i < 5; ++i) world.runFrame(1.0 / 60);
    EXPECT_EQ(world.countTag("Enemy"), 2);
    setLogQuiet(false);
}

} // namespace
