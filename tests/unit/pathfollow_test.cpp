// Named paths from data and scenes, and the follower: speed, the walk to the first point,
// the end message, moving paths and bad names.
#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/registry.h"

using namespace ws;

namespace {

// The end message is sent by name and returns nothing, so the tests count its arrivals here. SetUp
// resets it for each test.
int g_ends = 0;

/// Counts the end message.
class EndCounter : public Behaviour {
public:
    void OnPathEnd() { ++g_ends; }
};

// Gives each test a fresh world on the test data folder, whose usable paths are "river", "ring"
// and "deck".
class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        // The follower knows its end message as text, so the method has to be registered under
        // that name to be reached.
        Registry::get().type<EndCounter>("TestEndCounter").op("OnPathEnd", &EndCounter::OnPathEnd);
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/anim";
        world = std::make_unique<Engine>(c);
        paths = &world->module<PathRegistry>();
        g_ends = 0;
    }
    void TearDown() override {
        // The world goes while the log is still quiet. The paths pointer belongs to it and is dead
        // from here on.
        world.reset();
        setLogQuiet(false);
    }
    PathFollower* walker(Vec3 at = {}, const std::string& name = "Walker") {
        GameObject* o = world->createObject(name);
        o->setPosition(at);
        return o->addComponent<PathFollower>();
    }
    // With the default step of 0.1 s, n frames cover speed * n / 10 units. The distances in the
    // tests below come from this.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
    static void near(Vec3 a, Vec3 b, const std::string& what = "") {
        EXPECT_NEAR(a.x, b.x, 1e-3) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3) << what;
    }

    std::unique_ptr<Engine> world;
    // Borrowed from the world, which owns its modules.
    PathRegistry* paths = nullptr;
};

TEST_F(PathTest, FollowsAtConstantSpeedAndStopsAtTheEnd) {
    // river: (0,0,0) -> (0,0,10) -> (10,0,10), 20 units.
    PathFollower* f = walker();
    // At 0.1 s a frame this is 0.4 units a frame.
    f->speed = 4;
    f->endMessage = "OnPathEnd";
    f->gameObject()->addComponent<EndCounter>();
    frames(1); // the follower's first frame
    ASSERT_TRUE(f->follow("river"));
    // The steps add up. After 10 frames it has gone 4 units, after 24 it is at 9.6, and after 30
    // at 12, which is the first leg's 10 and 2 along the second. The last 25 would bring it to 22,
    // but the path is 20 long.
    struct Step {
        int frames;
        Vec3 at;
        int segment;
    } steps[] = {
        {10, {0, 0, 4}, 0},   // 1 s
        {14, {0, 0, 9.6f}, 0},
        {6, {2, 0, 10}, 1},   // round the corner within one step
        {25, {10, 0, 10}, 1}, // past the end: held there
    };
    for (const Step& s : steps) {
        frames(s.frames);
        near(f->gameObject()->position(), s.at, "after " + std::to_string(s.frames) + " more frames");
        EXPECT_EQ(f->segment(), s.segment);
    }
    EXPECT_TRUE(f->finished());
    // Reaching the end clears the following state as well as setting the finished one.
    EXPECT_FALSE(f->isFollowing());
    EXPECT_EQ(g_ends, 1) << "the end message goes once";
    near(f->gameObject()->forward(), {1, 0, 0}, "faces the last leg");
}

TEST_F(PathTest, StartsOnTheFirstPointOrWalksThereFirst) {
    PathFollower* jump = walker({0, 0, -10}, "Jumper");
    PathFollower* walk = walker({0, 0, -10}, "Walker");
    // Without this flag, following a path moves the object to its first point immediately.
    walk->moveToFirstPointFirst = true;
    jump->speed = walk->speed = 5;
    frames(1);
    jump->follow("river");
    walk->follow("river");
    near(jump->gameObject()->position(), {0, 0, 0}, "placed on the first point at once");
    near(walk->gameObject()->position(), {0, 0, -10}, "still where it was");
    frames(10); // 5 units
    near(jump->gameObject()->position(), {0, 0, 5});
    near(walk->gameObject()->position(), {0, 0, -5}, "halfway to the first point");
    // The approach to the first point counts as segment 0, so the segment alone does not tell
    // whether the path proper has begun.
    EXPECT_EQ(walk->segment(), 0);
    frames(14); // 12 units in all: 10 to the start, 2 along
    near(walk->gameObject()->position(), {0, 0, 2}, "the walk carries on along the path in the same step");
}

TEST_F(PathTest, ClosedPathLoopsAndLongStepsDoNotHang) {
    // ring: a 4 x 4 square, 16 units round.
    PathFollower* f = walker();
    f->speed = 8;
    frames(1);
    f->follow("ring");
    // 20 frames of 0.8 units each.
    frames(20); // 16 units: one lap
    near(f->gameObject()->position(), {0, 0, 0});
    EXPECT_TRUE(f->isFollowing()) << "a closed path has no end";
    frames(5); // 4 more
    near(f->gameObject()->position(), {4, 0, 0});
    // Raised so that the huge step below reaches the follower whole and is not cut short.
    world->time().maxFrameTime = 1e6;
    // This is 50000 laps of the ring. The follower must get through them in one frame without
    // losing its position to infinity or NaN.
    frames(1, 1e5); // 800000 units in one step
    EXPECT_TRUE(f->gameObject()->position().isFinite());
    EXPECT_TRUE(f->isFollowing());
}

TEST_F(PathTest, DegeneratePathsDoNotHang) {
    // A closed path of no length: going round it uses up no distance, so a loop that runs until
    // the step is spent would never end.
    ASSERT_TRUE(paths->add("dot", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true));
    // Repeated points give legs of no length at the start and at the end, which have to be passed
    // over.
    ASSERT_TRUE(paths->add("stutter", {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}}));
    PathFollower* a = walker({}, "A");
    PathFollower* b = walker({}, "B");
    frames(1);
    a->follow("dot");
    b->follow("stutter");
    frames(20);
    near(a->gameObject()->position(), {1, 0, 1});
    near(b->gameObject()->position(), {3, 0, 0});
    EXPECT_TRUE(b->finished());
}

TEST_F(PathTest, ScenePathMovesItsFollowers) {
    // A raft path made of children; the raft itself is carried by a moving parent.
    GameObject* raft = world->createObject("Raft");
    GameObject* deck = world->createObject("DeckPath", raft);
    // The path's points are the children in order, with positions local to the deck, so moving the
    // raft moves the path.
    world->createObject("P0", deck)->setLocalPosition({0, 0, 0});
    world->createObject("P1", deck)->setLocalPosition({0, 0, 10});
    deck->addComponent<WaypointPath>();
    PathFollower* f = walker();
    f->speed = 1;
    frames(1);
    ASSERT_TRUE(f->follow("DeckPath")) << "named after its object";
    frames(10);
    near(f->gameObject()->position(), {0, 0, 1});
    // The follower keeps its distance along the path, not a world position. After 20 frames it is
    // 2 units along, now measured from x = 100.
    raft->setPosition({100, 0, 0});
    frames(10);
    near(f->gameObject()->position(), {100, 0, 2}, "the follower rides along with the path");
    // A yaw of 90 degrees turns the path's z axis onto world x. At 2.1 units along, the follower
    // stands at 100 + 2.1 on x and back at 0 on z.
    raft->setRotation(Quat::euler(0, 90, 0));
    frames(1);
    near(f->gameObject()->position(), {102.1f, 0, 0}, "and turns with it");
}

// The path comes from data, with its points in the space of the scene object it names as its
// anchor. The ship is therefore made before the path is followed.
TEST_F(PathTest, AnchoredDataPathFollowsItsAnchor) {
    GameObject* ship = world->createObject("Ship");
    ship->setPosition({50, 0, 0});
    PathFollower* f = walker();
    f->speed = 1;
    frames(1);
    ASSERT_TRUE(f->follow("deck")); // (0,1,-2) -> (0,1,2) in the ship's space
    // The first point (0, 1, -2) plus the ship's 50 on x.
    near(f->gameObject()->position(), {50, 1, -2});
    ship->setPosition({60, 0, 0});
    // One unit along takes z from -2 to -1, while x comes from where the ship is now.
    frames(10);
    near(f->gameObject()->position(), {60, 1, -1});
}

TEST_F(PathTest, FollowerOnStartAndAttachedPassengerRideAlong) {
    // The level-19 case: the player is parented to an object that itself follows a path.
    GameObject* carrier = world->createObject("Carrier");
    auto* f = carrier->addComponent<PathFollower>();
    f->pathName = "river";
    f->speed = 2;
    // No call to follow is made here: the component starts by itself on the path named in
    // pathName.
    f->followOnStart = true;
    GameObject* player = world->createObject("Player");
    player->setPosition({0, 1.8f, -1});
    frames(1);
    // The true keeps the player's world position. The carrier is at z = 0.2 and the player at -1,
    // an offset of -1.2, so with the carrier at 2.2 the player is at 1.
    player->setParent(carrier, true);
    near(carrier->position(), {0, 0, 0.2f}, "started and moved in its first frame");
    frames(10);
    near(carrier->position(), {0, 0, 2.2f});
    near(player->position(), {0, 1.8f, 1}, "whatever is attached moves with the carrier");
}

TEST_F(PathTest, StopPauseAndResume) {
    PathFollower* f = walker();
    f->speed = 1;
    frames(1);
    f->follow("river");
    frames(10);
    f->pause();
    // Time spent paused is not made up later: after resuming, ten frames lead from 1 to 2, not to
    // 3.
    frames(10);
    near(f->gameObject()->position(), {0, 0, 1});
    EXPECT_TRUE(f->isPaused());
    f->resume();
    frames(10);
    near(f->gameObject()->position(), {0, 0, 2});
    // Stopping leaves the object where it is and does not send it back to the start.
    f->stop();
    frames(10);
    near(f->gameObject()->position(), {0, 0, 2});
    // Placement happens inside the call to follow, while movement needs the enabled component's
    // frames. So z goes from 2 back to 0 and stays there.
    f->setEnabled(false);
    f->follow("river");
    frames(10);
    near(f->gameObject()->position(), {0, 0, 0}, "a disabled follower is placed but does not move");
}

TEST_F(PathTest, TurnsAtItsTurnSpeed) {
    // Long enough that the follower is still under way while its turn is measured.
    ASSERT_TRUE(paths->add("east", {{0, 0, 0}, {100, 0, 0}}));
    PathFollower* f = walker();
    f->turnSpeed = 90; // degrees per second
    frames(1);
    f->follow("east");
    frames(5); // half a second: 45 of the 90 degrees
    EXPECT_NEAR(f->gameObject()->eulerAngles().y, 45, 0.5);
    // At 9 degrees a frame, 15 frames could turn it 135 degrees. It stops at the path's direction,
    // 90, without overshooting.
    frames(10);
    EXPECT_NEAR(f->gameObject()->eulerAngles().y, 90, 0.5);
    ASSERT_TRUE(paths->add("climb", {{0, 0, 0}, {0, 10, 10}}));
    PathFollower* g = walker({}, "Climber");
    frames(1);
    g->follow("climb");
    frames(1);
    near(g->gameObject()->up(), {0, 1, 0}, "kept upright on a slope");
    // The climb rises 10 over 10, a 45 degree slope, so an object pitched along it has an up
    // vector with y = 0.707, below the limit of 0.8.
    g->keepUpright = false;
    frames(1);
    EXPECT_LT(g->gameObject()->up().y, 0.8f) << "pitched along the slope";
}

TEST_F(PathTest, UnknownAndBrokenPathsAreReported) {
    // Taken after SetUp has made the registry, so the complaints about the files must come later,
    // once the paths are used.
    uint64_t mark = logNextSeq();
    PathFollower* f = walker();
    frames(1);
    EXPECT_FALSE(f->follow("nowhere"));
    // The message lists the names that can be followed, in alphabetical order, without the broken
    // ones.
    EXPECT_TRUE(logContainsSince(mark, "no path named 'nowhere' (paths: deck, ring, river)"));
    EXPECT_FALSE(f->isFollowing());
    const char* fileProblems[] = {
        "path 'bent': point 1 must be [x, y, z] of finite numbers",
        "path 'lonely': needs at least two points",
        "path 4: needs a \"name\"",
    };
    for (const char* p : fileProblems) EXPECT_TRUE(logContainsSince(mark, p)) << p;
    EXPECT_TRUE(paths->has("river")) << "the good paths of the folder are kept";
    EXPECT_FALSE(paths->has("bent"));

    // A separate mark, so these two lines cannot be met by anything logged for the earlier
    // attempt. The path itself is valid, but this world has no ship for it to hang on.
    uint64_t m2 = logNextSeq();
    EXPECT_FALSE(f->follow("deck")) << "its anchor 'Ship' is not in the scene";
    EXPECT_TRUE(logContainsSince(m2, "path 'deck': its anchor 'Ship' is not in the scene"));
    EXPECT_TRUE(logContainsSince(m2, "path 'deck' cannot be followed now"));
    // Paths added from code are refused for the same faults as those from files: too few points,
    // or a number that is not finite.
    EXPECT_FALSE(paths->add("short", {{0, 0, 0}}));
    EXPECT_FALSE(paths->add("nan", {{0, 0, 0}, {std::nanf(""), 0, 0}}));
}

TEST_F(PathTest, PathThatGoesAwayStopsItsFollowers) {
    GameObject* p = world->createObject("Trail");
    world->createObject("A", p)->setLocalPosition({0, 0, 0});
    world->createObject("B", p)->setLocalPosition({0, 0, 100});
    p->addComponent<WaypointPath>();
    PathFollower* f = walker();
    frames(1);
    ASSERT_TRUE(f->follow("Trail"));
    frames(2);
    uint64_t mark = logNextSeq();
    // The follower must not go on using points whose objects are gone. It notices in the frames
    // that follow, reports it and ends the walk.
    world->destroy(p);
    frames(2);
    EXPECT_TRUE(logContainsSince(mark, "path 'Trail' is gone; it stops"));
    EXPECT_FALSE(f->isFollowing());
}

TEST_F(PathTest, ScenePathHidesADataPathOfTheSameName) {
    GameObject* p = world->createObject("Override");
    p->addComponent<WaypointPath>();
    auto* wp = p->getComponent<WaypointPath>();
    // The path is switched off while its name and points change, and enabling it again enters it
    // under the new name.
    wp->setEnabled(false);
    wp->pathName = "river";
    wp->points = {{0, 5, 0}, {0, 5, 1}};
    wp->setEnabled(true);
    // The two are told apart by height: the scene path lies at y = 5, the data path at y = 0.
    // Disabling the first uncovers the second, which was hidden and not overwritten.
    EXPECT_NEAR(paths->find("river").point(0).y, 5, 1e-5);
    wp->setEnabled(false);
    EXPECT_NEAR(paths->find("river").point(0).y, 0, 1e-5) << "the data path is back";
}

TEST_F(PathTest, BadSpeedIsReportedOnce) {
    PathFollower* f = walker();
    f->speed = -3;
    frames(1);
    f->follow("river");
    // Taken after the call to follow, so the complaint has to come from the moving frames. The
    // follower is placed on the first point as usual and then held there, not walked backwards.
    uint64_t mark = logNextSeq();
    frames(5);
    EXPECT_TRUE(logContainsSince(mark, "speed -3"));
    near(f->gameObject()->position(), {0, 0, 0});
}

} // namespace
