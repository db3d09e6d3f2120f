// Outline and marker lists for the renderer, marker placement, particles and the score keeper.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/game.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

using namespace ws;

namespace {

// Gives each test its own Engine, seeded with 1 and run with the log quiet. The engine owns all
// the objects and components, so the raw pointers a test holds are good only until the world is
// replaced or torn down.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        makeWorld(1);
    }
    void TearDown() override {
        // The world goes first, so that anything it logs while closing down is still quiet.
        world.reset();
        setLogQuiet(false);
    }
    void makeWorld(uint64_t seed) {
        // The old engine is destroyed before the next is built. With the assignment below alone,
        // the new one would be constructed while the old one still lived.
        world.reset();
        EngineConfig c;
        c.assetDir = "/nonexistent";
        c.seed = seed;
        world = std::make_unique<Engine>(c);
        // Points into the engine just made, so it has to be fetched again each time the world is
        // replaced.
        fx = &world->module<Effects>();
    }
    // Runs n frames of dt seconds each: at the default step ten frames are one second of game
    // time, as long as timeScale is 1.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
    /// A system whose designer fields are set before it wakes, as a scene file would.
    ParticleSystem* system(const std::string& name = "Dust", const std::function<void(ParticleSystem&)>& design = {}) {
        GameObject* o = world->createObject(name);
        // The object is switched off before the component is added, so the component first wakes
        // at setActive(true), after design has run.
        o->setActive(false);
        auto* p = o->addComponent<ParticleSystem>();
        // The default argument is an empty std::function, and calling one of those throws.
        if (design) design(*p);
        o->setActive(true);
        return p;
    }
    template <class T>
    static bool listed(const std::vector<T*>& list, const T* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    }

    std::unique_ptr<Engine> world;
    Effects* fx = nullptr;
};

TEST_F(EffectsTest, RendererListsFollowEnabledAndActive) {
    GameObject* stag = world->createObject("Stag");
    GameObject* doe = world->createObject("Doe");
    auto* o1 = stag->addComponent<Outline>();
    auto* o2 = doe->addComponent<Outline>();
    auto* m1 = stag->addComponent<NavMarker>();
    EXPECT_TRUE(listed(fx->outlines(), o1));
    EXPECT_TRUE(listed(fx->outlines(), o2));
    EXPECT_TRUE(listed(fx->markers(), m1));
    // No frame runs between a switch and its check: the lists must follow setEnabled and setActive
    // at once.
    o1->setEnabled(false);
    EXPECT_FALSE(listed(fx->outlines(), o1)) << "switching the outline off hides it";
    EXPECT_TRUE(listed(fx->outlines(), o2));
    o1->setEnabled(true);
    doe->setActive(false);
    EXPECT_FALSE(listed(fx->outlines(), o2));
    m1->setEnabled(false);
    EXPECT_TRUE(fx->markers().empty());
    // The marker is switched on again first, so that its absence further down is due to the
    // destruction and not to this switch.
    m1->setEnabled(true);
    world->destroy(stag);
    // The destruction is checked after a frame has run. The doe's outline is missing from the list
    // too, because its object is still inactive.
    frames(1);
    EXPECT_TRUE(fx->outlines().empty()) << "a destroyed animal leaves no outline behind";
    EXPECT_TRUE(fx->markers().empty());
    doe->setActive(true);
    EXPECT_TRUE(listed(fx->outlines(), o2));
}

// The fields keep whatever was written to them; drawWidth() and border() make the value usable on
// reading. A width that is negative or NaN reads as 0.
TEST_F(EffectsTest, OutlineWidthAndNavBorderAreSafe) {
    auto* o = world->createObject("A")->addComponent<Outline>();
    o->width = std::nanf("");
    EXPECT_EQ(o->drawWidth(), 0);
    o->width = -2;
    EXPECT_EQ(o->drawWidth(), 0);
    o->width = 3;
    EXPECT_EQ(o->drawWidth(), 3);
    EXPECT_EQ(fx->navSystem(), nullptr);
    auto* nav = world->createObject("ExamplePlayer")->addComponent<NavSystem>();
    EXPECT_EQ(fx->navSystem(), nav);
    struct Case {
        float set, read;
    } cases[] = {{0.95f, 0.95f}, {0.08f, 0.08f}, {-1, 0}, {7, 1}, {std::nanf(""), 0.08f}};
    // The border is held to 0..1, so -1 reads as 0 and 7 as 1, while NaN falls back to 0.08.
    for (const Case& c : cases) {
        nav->offscreenBorder = c.set;
        EXPECT_FLOAT_EQ(nav->border(), c.read) << c.set;
    }
    auto* m = world->createObject("Prism")->addComponent<NavMarker>();
    m->gameObject()->setPosition({1, 0, 5});
    m->offset = {0, 2, 0};
    // The offset is added to the object's position: (1, 0, 5) + (0, 2, 0) = (1, 2, 5).
    EXPECT_EQ(m->markedPoint(), (Vec3{1, 2, 5}));
}

TEST(MarkerPlacementTest, OnScreenAndHeldAtTheBorder) {
    // Positions are fractions of the screen with y upwards, and angles are degrees from the right,
    // so below is -90. Half the border is kept free on each side: border 0.5 holds a marker at 1 -
    // 0.25 = 0.75, and NaN acts as 0.08, giving 0.96. A point behind is mirrored through the
    // centre first, so 0.7 counts as 0.3 and goes to the left edge. A NaN coordinate is taken as
    // the centre.
    struct Case {
        float x, y;
        bool behind;
        float border;
        MarkerPlacement want;
    } cases[] = {
        {0.3f, 0.6f, false, 0.08f, {0.3f, 0.6f, true, 0}},       // visible: where it is
        {1.0f, 0.5f, false, 0.08f, {1.0f, 0.5f, true, 0}},       // on the very edge still counts
        {2.0f, 0.5f, false, 0.0f, {1.0f, 0.5f, false, 0}},       // right of the screen, held at the edge
        {2.0f, 0.5f, false, 0.5f, {0.75f, 0.5f, false, 0}},      // half way in
        {0.5f, -3.0f, false, 0.08f, {0.5f, 0.04f, false, -90}},  // below
        {2.0f, 2.0f, false, 0.0f, {1.0f, 1.0f, false, 45}},      // the corner
        {0.7f, 0.5f, true, 0.0f, {0.0f, 0.5f, false, 180}},      // behind and to the right: shown on the left
        {0.5f, 0.5f, true, 0.5f, {0.5f, 0.25f, false, -90}},     // straight behind: at the bottom
        {3.0f, 0.5f, false, 1.0f, {0.5f, 0.5f, false, 0}},       // border 1 holds it at the centre
        {3.0f, 0.5f, false, std::nanf(""), {0.96f, 0.5f, false, 0}},
        {std::nanf(""), 0.5f, false, 0.1f, {0.5f, 0.5f, true, 0}},
    };
    for (const Case& c : cases) {
        MarkerPlacement m = placeMarker(c.x, c.y, c.behind, c.border);
        std::string what = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")" + (c.behind ? " behind" : "");
        EXPECT_NEAR(m.x, c.want.x, 1e-4) << what;
        EXPECT_NEAR(m.y, c.want.y, 1e-4) << what;
        EXPECT_EQ(m.onScreen, c.want.onScreen) << what;
        // The angle matters only for a marker held at the border; the 0 in the visible rows is not
        // checked.
        if (!c.want.onScreen) {
            EXPECT_NEAR(m.angle, c.want.angle, 1e-3) << what;
        }
    }
}

// Rate 10 makes one particle per 0.1 s frame. At 1.0 s those born from 0.1 to 0.5 s are at least
// 0.5 s old, past the lifetime of 0.45, and the five born from 0.6 s on remain.
TEST_F(EffectsTest, RateEmitsOverGameTimeAndParticlesDieOfAge) {
    ParticleSystem* p = system();
    p->rate = 10;
    p->lifetime = 0.45f;
    frames(1); // awake played it: 0.1 s, one particle
    EXPECT_EQ(p->particleCount(), 1);
    frames(4); // 0.5 s: five made, none old enough to die
    EXPECT_EQ(p->particleCount(), 5);
    frames(5); // 1.0 s: ten made, the first five have died
    EXPECT_EQ(p->particleCount(), 5);
    world->time().timeScale = 0;
    frames(10);
    EXPECT_EQ(p->particleCount(), 5) << "frozen game time freezes the particles";
    world->time().timeScale = 1;
    // Stopping ends the emission but leaves the living particles to age. The 0.6 s that follow
    // outlast the 0.45 s lifetime of even the newest, and only then is the system no longer alive.
    p->stop();
    frames(6);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

// At 100 per second the first three frames make 10 each and the fourth only 5, for the cycle ends
// half way through it. The lifetime of 10 s keeps deaths out of the count.
TEST_F(EffectsTest, OneCycleEmitsForItsDurationThenStops) {
    ParticleSystem* p = system();
    p->looping = false;
    p->duration = 0.35f;
    p->rate = 100;
    p->lifetime = 10;
    frames(10);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 35) << "35 particles in 0.35 s, none past the end of the cycle";
    // Alive and playing are separate: the cycle is over, but its particles still live.
    EXPECT_TRUE(p->isAlive());
    p->play();
    frames(1);
    EXPECT_TRUE(p->isPlaying()) << "play starts a finished cycle again";
    // One more frame of the new cycle adds 10 to the 35 that are still there.
    EXPECT_EQ(p->particleCount(), 45);
}

TEST_F(EffectsTest, EmitBurstsRespectTheCap) {
    ParticleSystem* p = system("Muzzle", [](ParticleSystem& s) {
        // With no emission of its own, the system's count comes from the emit calls alone.
        s.playOnAwake = false;
        s.maxParticles = 8;
    });
    p->emit(1); // the muzzle flash of one shot
    EXPECT_EQ(p->particleCount(), 1);
    EXPECT_FALSE(p->isPlaying()) << "emit does not start the emission";
    // One of the 8 places is taken, so 7 of these 20 are made and the rest dropped. A negative
    // count, below, does nothing.
    p->emit(20);
    EXPECT_EQ(p->particleCount(), 8);
    p->emit(-4);
    EXPECT_EQ(p->particleCount(), 8);
    p->clear();
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(EffectsTest, ParticlesLeaveAlongTheConeAndFallWithGravity) {
    ParticleSystem* p = system("Sparks", [](ParticleSystem& s) { s.playOnAwake = false; });
    p->coneAngle = 10;
    // Equal limits leave nothing to the draw, so the speed is exactly known.
    p->speedMin = p->speedMax = 5;
    // Long enough that particle 0 is still the same particle after the second that runs below.
    p->lifetime = 100;
    p->gameObject()->setPosition({0, 10, 0});
    p->gameObject()->setRotation(Quat::euler(0, 90, 0)); // forward is +x
    p->emit(50);
    for (const Particle& q : p->particles()) {
        Vec3 dir = q.velocity.normalized();
        // A direction within 10 degrees of the axis has a dot product of at least cos 10, about
        // 0.985.
        EXPECT_GE(dot(dir, Vec3{1, 0, 0}), std::cos(10 * kDeg2Rad) - 1e-4);
        EXPECT_NEAR(q.velocity.length(), 5, 1e-4);
        EXPECT_EQ(q.position, (Vec3{0, 10, 0}));
    }
    // Gravity is a multiple of 9.81, and it acts on particles already in flight: ten frames of 0.1
    // s take 9.81 off the upward speed.
    p->gravity = 1;
    Vec3 v0 = p->particles()[0].velocity;
    frames(10); // 1 s
    EXPECT_NEAR(p->particles()[0].velocity.y, v0.y - 9.81f, 1e-3);
}

TEST_F(EffectsTest, DrawsRepeatForASeed) {
    auto positions = [&](uint64_t worldSeed, int systemSeed) {
        // Each call starts from a new world, so no draws are left over from the call before. Only
        // plain floats are returned, since the particles go with their world.
        makeWorld(worldSeed);
        ParticleSystem* p = system("Dust", [&](ParticleSystem& s) {
            s.seed = systemSeed;
            s.playOnAwake = false;
            s.speedMin = 1;
            s.speedMax = 3;
        });
        p->emit(5);
        std::vector<float> out;
        // One number per particle that changes with both its direction and its speed.
        for (const Particle& x : p->particles()) out.push_back(x.velocity.x + x.velocity.length());
        return out;
    };
    // System seed 0 takes its draws from the world's seed; 7 is used as it is, whatever the world.
    EXPECT_EQ(positions(1, 0), positions(1, 0)) << "a world seed repeats";
    EXPECT_NE(positions(1, 0), positions(2, 0)) << "another world seed differs";
    EXPECT_EQ(positions(1, 7), positions(9, 7)) << "a system's own seed wins over the world's";
}

TEST_F(EffectsTest, BadDesignerValuesAreReportedAndReplaced) {
    // Only lines logged from here on count. A quiet log still records them, which is what lets
    // these tests search it.
    uint64_t mark = logNextSeq();
    GameObject* o = world->createObject("Smoke");
    o->setActive(false);
    auto* p = o->addComponent<ParticleSystem>();
    p->rate = -5;
    p->lifetime = std::nanf("");
    p->maxParticles = 1 << 30;
    p->speedMin = 4;
    p->speedMax = 2;
    // Waking is when the fields are checked: each bad value is named in the log and replaced, here
    // by 10, 1 and 1000. For the swapped speeds only their order is tested.
    o->setActive(true);
    EXPECT_TRUE(logContainsSince(mark, "ParticleSystem on 'Smoke': rate -5"));
    EXPECT_TRUE(logContainsSince(mark, "ParticleSystem on 'Smoke': lifetime nan"));
    EXPECT_TRUE(logContainsSince(mark, "maxParticles 1073741824 is out of range"));
    EXPECT_EQ(p->rate, 10);
    EXPECT_EQ(p->lifetime, 1);
    EXPECT_EQ(p->maxParticles, 1000);
    EXPECT_LE(p->speedMin, p->speedMax);
    frames(3);
    EXPECT_GT(p->particleCount(), 0);
}

TEST_F(EffectsTest, ScoreKeeperAddsKillsAndSaturates) {
    auto* k = world->createObject("Tally")->addComponent<ScoreKeeper>();
    // Each call adds its points and counts a kill. The last distance follows the latest call,
    // while the longest keeps the greatest, so 12 does not displace 80.
    k->add(10, 35.5f);
    k->add(50, 80);
    k->add(10, 12);
    EXPECT_EQ(k->total, 70);
    EXPECT_EQ(k->kills, 3);
    EXPECT_EQ(k->lastPoints, 10);
    EXPECT_FLOAT_EQ(k->lastDistance, 12);
    EXPECT_FLOAT_EQ(k->longestDistance, 80);
    // 47 below the largest 32-bit int, so adding 1000 would overflow.
    k->total = 2147483600;
    k->add(1000);
    EXPECT_EQ(k->total, 2147483647) << "held at the top, not wrapped to a negative score";
    uint64_t mark = logNextSeq();
    // A distance of NaN is logged and stored as 0.
    k->add(5, std::nanf(""));
    EXPECT_TRUE(logContainsSince(mark, "kill distance nan is not a distance"));
    EXPECT_FLOAT_EQ(k->lastDistance, 0);
    k->reset();
    EXPECT_EQ(k->total, 0);
    EXPECT_EQ(k->kills, 0);
    EXPECT_EQ(world->findObjectOfType<ScoreKeeper>(), k) << "found the way a damage keeper finds it";
}

TEST_F(EffectsTest, ScoreKeeperCanAddToAStoredKey) {
    auto* k = world->createObject("Tally")->addComponent<ScoreKeeper>();
    // The key already holds a value, so the points must be added to it: 1000 + 50 - 20 = 1030.
    // Negative points are subtracted.
    world->store().setInt("Score", 1000);
    k->storeKey = "Score";
    k->add(50, 10);
    k->add(-20, 10);
    EXPECT_EQ(world->store().getInt("Score"), 1030);
    // Without a key the keeper leaves the store alone, so the next 5 points do not reach it.
    k->storeKey.clear();
    k->add(5);
    EXPECT_EQ(world->store().getInt("Score"), 1030);
}

} // namespace
