// The world's frame order, delayed calls, routines, destruction, copies and lookups.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registered.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

// Where callbacks are written. It is a global because the behaviours have no access to the
// fixture; while it is null, notes are dropped.
std::vector<std::string>* g_trace = nullptr;
void note(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

/// Writes every callback it gets into the trace, prefixed with its object's name.
class Probe : public Behaviour {
public:
    std::string id() const { return gameObject()->name; }
    void awake() override { note(id() + ".awake"); }
    void onEnable() override { note(id() + ".onEnable"); }
    void onDisable() override { note(id() + ".onDisable"); }
    void start() override { note(id() + ".start"); }
    void update() override {
        note(id() + ".update");
        // The flag is cleared before the new object is made, so one request gives one object. The
        // new probe starts with its own flag off.
        if (spawnInUpdate) {
            spawnInUpdate = false;
            Engine::current()->createObject("late")->addComponent<Probe>();
        }
    }
    void fixedUpdate() override { note(id() + ".fixedUpdate"); }
    void lateUpdate() override { note(id() + ".lateUpdate"); }
    void onDestroy() override { note(id() + ".onDestroy"); }
    void Ping() { note(id() + ".Ping"); ++pings; }
    void Count(int n) { note(id() + ".Count " + std::to_string(n)); }
    // Each note marks a stretch between two waits, so the trace shows how far the routine has
    // come: one second of waiting, then one more frame.
    Routine Blink() {
        note(id() + ".blink0");
        co_await seconds(1.0);
        note(id() + ".blink1");
        co_await nextFrame();
        note(id() + ".blink2");
    }

    bool spawnInUpdate = false;
    int pings = 0;
    Ref<GameObject> target;
    Ref<Probe> buddy;
    std::vector<Ref<GameObject>> many;
};

/// A type whose instance field names its live one, as the game's singletons do.
class Single : public Behaviour {
public:
    // Set by hand in the test that uses it; nothing in this class fills it in.
    static Ref<Single> ins;
};
Ref<Single> Single::ins;

/// Never registered.
class Unlisted : public Behaviour {};

// Writes the engine-wide steps into the same trace as the probes, so one list shows how the two
// kinds interleave.
class FrameProbeService : public FrameService {
public:
    void physicsStep(double) override { note("physics"); }
    void contacts() override { note("contacts"); }
    void animate(double) override { note("animate"); }
    void render() override { note("render"); }
};

class WorldTest : public ::testing::Test {
protected:
    // The names given here are the strings that invoke, startRoutine and sendMessageUpwards use
    // later. The trace is connected only once the engine exists, so it starts with what the test
    // itself does.
    void SetUp() override {
        Registry::get()
            .type<Probe>("Probe")
            .field("target", &Probe::target)
            .field("buddy", &Probe::buddy)
            .field("many", &Probe::many)
            .field("pings", &Probe::pings)
            .op("Ping", &Probe::Ping)
            .op("Count", &Probe::Count)
            .op("Blink", &Probe::Blink);
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = "/nonexistent";
        world = std::make_unique<Engine>(c);
        g_trace = &trace;
    }
    // The engine goes first, while g_trace still points at a live vector, so callbacks raised by
    // its destruction have somewhere to write.
    void TearDown() override {
        world.reset();
        g_trace = nullptr;
        setLogQuiet(false);
    }
    // On an active object the probe's awake and onEnable run inside this call, so they are already
    // in the trace when it returns. The engine owns the probe; the pointer is good until its
    // object is destroyed.
    Probe* probe(const std::string& name, GameObject* parent = nullptr) {
        return world->createObject(name, parent)->addComponent<Probe>();
    }
    // Hands over the trace and leaves it empty, so each check sees only what happened since the
    // last take().
    std::vector<std::string> take() { return std::exchange(trace, {}); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }

    std::unique_ptr<Engine> world;
    std::vector<std::string> trace;
};

TEST_F(WorldTest, FrameRunsItsStepsInOrder) {
    FrameProbeService svc;
    world->addService(&svc);
    world->time().fixedDeltaTime = 1.0 / 60.0; // one physics step per frame
    probe("a");
    EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.onEnable"})) << "creation runs at once";
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.fixedUpdate", "physics", "contacts", "a.update", "animate",
                                                "a.lateUpdate", "render"}));
    // The service is a local that the engine knows by pointer, and the engine outlives this
    // function, so it must be removed before the function ends.
    world->removeService(&svc);
}

TEST_F(WorldTest, EachStepReachesTheBehavioursThatHaveItInCreationOrder) {
    // Steps a class does not override are skipped after their first call; the rest keep
    // their order, and a subclass that adds a step gets it.
    class LateOnly : public Behaviour {
    public:
        void lateUpdate() override { note(gameObject()->name + ".lateUpdate"); }
    };
    class LateAndUpdate : public LateOnly {
    public:
        void update() override { note(gameObject()->name + ".update"); }
    };
    world->time().fixedDeltaTime = 1.0; // no physics step in these frames
    probe("a");
    world->createObject("q")->addComponent<LateOnly>();
    world->createObject("r")->addComponent<LateAndUpdate>();
    probe("b");
    frames(1);
    // The first frame is thrown away; the checks are on the settled order of the frames after it.
    take();
    for (int i = 0; i < 2; ++i) {
        frames(1);
        EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "r.update", "b.update", "a.lateUpdate", "q.lateUpdate",
                                                    "r.lateUpdate", "b.lateUpdate"}));
    }
    // Switched off and on again, a behaviour keeps its place; a destroyed one is gone, and
    // one made later comes last.
    GameObject* r = world->find("r");
    r->setActive(false);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "b.update", "a.lateUpdate", "q.lateUpdate", "b.lateUpdate"}));
    r->setActive(true);
    world->destroy(world->find("q"));
    world->createObject("s")->addComponent<LateAndUpdate>();
    // Two frames let the removal of q take effect and s settle in before the order is read again.
    frames(2);
    take();
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "r.update", "b.update", "s.update", "a.lateUpdate",
                                                "r.lateUpdate", "b.lateUpdate", "s.lateUpdate"}));
}

TEST_F(WorldTest, ObjectMadeDuringUpdateStartsNextFrame) {
    probe("a")->spawnInUpdate = true;
    frames(1);
    take();
    frames(1);
    auto t = take();
    // "late" starts at step 2 of the next frame, before any frame callback of that frame.
    auto pos = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    ASSERT_LT(pos("late.start"), long(t.size()));
    EXPECT_LT(pos("late.start"), pos("a.update"));
    EXPECT_LT(pos("late.start"), pos("late.update"));
}

TEST_F(WorldTest, InactiveObjectIsCreatedWhenFirstSwitchedOn) {
    GameObject* parent = world->createObject("parent");
    parent->setActive(false);
    // Adding a component under a switched-off parent runs none of its callbacks, although the
    // child itself was never switched off. Awake and onEnable wait for the parent, and start for
    // the next frame.
    Probe* p = probe("child", parent);
    EXPECT_TRUE(take().empty());
    frames(2);
    EXPECT_TRUE(take().empty()) << "no callbacks while the parent is off";
    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"child.awake", "child.onEnable"}));
    frames(1);
    EXPECT_EQ(take().front(), "child.start");
    p->setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"child.onDisable"}));
    frames(1);
    EXPECT_TRUE(take().empty());
}

struct ScaleCase {
    double scale;
    int framesUntilFired; // frames at 1/60 s until a 0.5 s delayed call fires; -1 never (in 120)
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ScaleCase.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.scale; }

class DelayedCallScale : public WorldTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DelayedCallScale, WaitsOnGameTime) {
    Probe* p = probe("a");
    world->time().timeScale = GetParam().scale;
    // The wait is 0.5 s of game time, and a frame adds scale / 60 s. At scale 1 that takes 30
    // frames, at 0.1 it takes 300, and at 0 the clock never gets there.
    p->invoke("Ping", 0.5);
    int fired = -1;
    // The limit has to stay above the largest expected count, here 300, or a slow call would be
    // reported as never fired.
    for (int f = 1; f <= 400 && fired < 0; ++f) {
        frames(1);
        if (p->pings > 0) fired = f;
    }
    EXPECT_EQ(fired, GetParam().framesUntilFired);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallScale,
                         ::testing::Values(ScaleCase{1.0, 30}, ScaleCase{0.1, 300}, ScaleCase{0.0, -1}),
                         [](const auto& param) { return "scale" + std::to_string(int(param.param.scale * 10)) + "tenths"; });

TEST_F(WorldTest, DelayedCallsFireOnSwitchedOffObjectsButNotDestroyedOnes) {
    Probe* off = probe("off");
    Probe* gone = probe("gone");
    off->invoke("Ping", 0.1);
    gone->invoke("Ping", 0.1);
    off->gameObject()->setActive(false);
    world->destroy(gone->gameObject());
    frames(1); // destruction at step 8
    frames(10);
    // Only the switched-off probe is read. The other was destroyed along with its object, so its
    // pointer must not be touched after the frames have run.
    EXPECT_EQ(off->pings, 1);
}

TEST_F(WorldTest, RepeatingCallsAndCancel) {
    Probe* p = probe("a");
    p->invokeRepeating("Ping", 0.1, 0.25);
    // The call falls due exactly at the end of these frames, so it has to fire in the frame that
    // reaches its time and not in the one after.
    frames(6); // 0.1 s
    EXPECT_EQ(p->pings, 1);
    EXPECT_TRUE(p->isInvoking("Ping"));
    frames(30); // to 0.6 s: fired at 0.1, 0.35, 0.6
    EXPECT_EQ(p->pings, 3);
    p->cancelInvoke("Ping");
    EXPECT_FALSE(p->isInvoking("Ping"));
    frames(60);
    EXPECT_EQ(p->pings, 3);
}

TEST_F(WorldTest, CancelAllLeavesOtherBehavioursAlone) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->invoke("Ping", 0.1);
    b->invoke("Ping", 0.1);
    // With no name given, all of this behaviour's waiting calls are dropped. The other probe waits
    // on the same operation name and must still get its call.
    a->cancelInvoke();
    frames(10);
    EXPECT_EQ(a->pings, 0);
    EXPECT_EQ(b->pings, 1);
}

TEST_F(WorldTest, DelayedCallWithArgumentlessUnknownOperationIsIgnored) {
    Probe* p = probe("a");
    // Operations are looked up by string, so a wrong name is only noticed at run time. Neither
    // this call nor the frames after it may throw.
    p->invoke("NoSuchOperation", 0);
    frames(2);
    EXPECT_EQ(p->pings, 0);
}

TEST_F(WorldTest, DestroyWithDelayWaitsOnGameTimeAndEmptiesReferences) {
    Probe* p = probe("a");
    Ref<GameObject> ref(p->gameObject());
    Ref<Probe> cref(p);
    world->destroy(p->gameObject(), 1.0);
    // 59 frames are about 0.983 s, just short of the delay. The 100 frozen frames add no game
    // time, and the last two bring the total to 61 frames, about 1.017 s.
    frames(59);
    EXPECT_TRUE(ref);
    world->time().timeScale = 0;
    frames(100);
    EXPECT_TRUE(ref) << "a frozen clock holds the removal";
    world->time().timeScale = 1;
    // Emptied here so that the onDestroy found below must come from the two frames that follow.
    take();
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(cref.get(), nullptr);
    // An empty reference throws when used through the arrow, while get() and the bool test only
    // report it. The raw pointer p is dangling by now, which is why the checks go through
    // references.
    EXPECT_THROW(cref->Ping(), MissingReference);
    auto t = take();
    EXPECT_NE(std::find(t.begin(), t.end(), "a.onDestroy"), t.end());
}

TEST_F(WorldTest, MissingReferenceStopsOnlyThatCallback) {
    class Broken : public Behaviour {
    public:
        Ref<GameObject> nothing;
        int after = 0;
        void update() override {
            nothing->setActive(false); // empty: throws
            ++after;
        }
    };
    auto* b = world->createObject("broken")->addComponent<Broken>();
    // Made after the broken one, so its update comes later in each frame and would be lost if the
    // exception ended the whole step.
    Probe* p = probe("fine");
    uint64_t mark = logNextSeq();
    frames(3);
    EXPECT_EQ(b->after, 0);
    auto t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "fine.update"), 3);
    EXPECT_TRUE(logContainsSince(mark, "stopped in update"));
    (void)p;
}

TEST_F(WorldTest, TemplateCopyIsDeepAndRemapsInternalReferences) {
    GameObject* outside = world->createObject("outside");
    GameObject* stag = world->createObject("Stag");
    GameObject* head = world->createObject("Head", stag);
    GameObject* eye = world->createObject("Eye", head);
    Probe* sp = stag->addComponent<Probe>();
    Probe* hp = head->addComponent<Probe>();
    sp->target = eye;
    sp->buddy = hp;
    // One list holds a reference into the copied tree and one out of it, so each element has to be
    // remapped on its own.
    sp->many = {Ref<GameObject>(head), Ref<GameObject>(outside)};
    hp->target = outside;
    // Differs from the position passed to instantiate, so the check for x = 10 shows that the
    // given position replaces the source's own and is not added to it (11).
    stag->setLocalPosition({1, 2, 3});

    GameObject* copy = world->instantiate(*stag, Vec3{10, 0, 0}, Quat::identity());
    ASSERT_NE(copy, stag);
    // The children are found by the names they had in the source, so the copy must keep both names
    // and nesting.
    GameObject* chead = copy->findChild("Head");
    GameObject* ceye = copy->findChild("Head/Eye");
    ASSERT_TRUE(chead && ceye);
    EXPECT_NE(chead, head);
    auto* csp = copy->getComponent<Probe>();
    auto* chp = chead->getComponent<Probe>();
    ASSERT_TRUE(csp && chp);
    EXPECT_EQ(csp->target.get(), ceye) << "a reference inside the source points inside the copy";
    EXPECT_EQ(csp->buddy.get(), chp);
    ASSERT_EQ(csp->many.size(), 2u);
    EXPECT_EQ(csp->many[0].get(), chead);
    EXPECT_EQ(csp->many[1].get(), outside) << "a reference outside the source is kept";
    EXPECT_EQ(chp->target.get(), outside);
    EXPECT_FLOAT_EQ(copy->position().x, 10);
    // Head and Eye have no offset of their own, so the eye ends up exactly where the copied root
    // was placed.
    EXPECT_FLOAT_EQ(ceye->position().x, 10);
    // Changing the copy leaves the source alone.
    chead->name = "Changed";
    EXPECT_EQ(head->name, "Head");
    EXPECT_EQ(sp->target.get(), eye);
}

TEST_F(WorldTest, LookupsSeeOnlyActiveObjects) {
    GameObject* a = world->createObject("deer");
    GameObject* b = world->createObject("deer2");
    GameObject* parent = world->createObject("herd");
    GameObject* c = world->createObject("deer3", parent);
    for (GameObject* o : {a, b, c}) o->setTag("Enemy");
    EXPECT_EQ(world->countTag("Enemy"), 3);
    b->setActive(false);
    // Only the parent is switched off, yet its child drops out of the count and of both find
    // calls: being active depends on the whole parent chain. findAny still reaches it.
    parent->setActive(false);
    EXPECT_EQ(world->countTag("Enemy"), 1);
    EXPECT_EQ(world->find("deer3"), nullptr);
    EXPECT_EQ(world->find("herd/deer3"), nullptr);
    EXPECT_EQ(world->findAny("herd/deer3"), c);
    EXPECT_EQ(world->findWithTag("Enemy"), a);
    // The tag count must follow a change of tag at once. The other two enemies are switched off at
    // this point, so the old tag drops to 0.
    a->setTag("DeadEnemy");
    EXPECT_EQ(world->countTag("Enemy"), 0);
    EXPECT_EQ(world->countTag("DeadEnemy"), 1);
    parent->setActive(true);
    EXPECT_EQ(world->countTag("Enemy"), 1);
    std::vector<GameObject*> all;
    world->findAllWithTag("Enemy", all);
    // Only the herd's deer is left: the first was given another tag and the second is still
    // switched off.
    EXPECT_EQ(all, (std::vector<GameObject*>{c}));
    world->destroy(c);
    frames(1);
    EXPECT_EQ(world->countTag("Enemy"), 0);
}

TEST_F(WorldTest, RegisteredGivesTheInstanceFieldsTargetElseTheOnlyLiveOne) {
    Registry::get().type<Single>("Single").instanceField("ins", &Single::ins);
    EXPECT_EQ(registered<Probe>(*world), nullptr) << "none";
    Probe* a = probe("a");
    a->gameObject()->setActive(false);
    EXPECT_EQ(registered<Probe>(*world), a) << "the only one, active or not";
    Probe* b = probe("b");
    EXPECT_EQ(registered<Probe>(*world), nullptr) << "two: neither is the one";
    world->destroy(a->gameObject());
    frames(1);
    EXPECT_EQ(registered<Probe>(*world), b);

    Single* s1 = world->createObject("s1")->addComponent<Single>();
    Single* s2 = world->createObject("s2")->addComponent<Single>();
    // Two are alive and the field names neither, so there is no answer. Setting the field next is
    // what decides between them.
    Single::ins = nullptr;
    EXPECT_EQ(registered<Single>(*world), nullptr);
    Single::ins = s2;
    EXPECT_EQ(registered<Single>(*world), s2) << "the instance field decides among several";
    // Leaves the field referring to a destroyed object. It has to count as empty, and with s1 now
    // the only one alive the answer is s1.
    world->destroy(s2->gameObject());
    frames(1);
    EXPECT_EQ(registered<Single>(*world), s1) << "a field whose target is gone falls back to the only live one";

    world->createObject("u")->addComponent<Unlisted>();
    EXPECT_EQ(registered<Unlisted>(*world), nullptr) << "an unregistered type has no registered instance";
    // The field is static and outlives this test's engine, so it is cleared for whatever test runs
    // next.
    Single::ins = nullptr;
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactive) {
    Probe* p = probe("a");
    EXPECT_EQ(world->findObjectOfType<Probe>(), p);
    p->gameObject()->setActive(false);
    EXPECT_EQ(world->findObjectOfType<Probe>(), nullptr);
    // The argument widens the search to objects that are switched off; by default they are
    // skipped.
    EXPECT_EQ(world->findObjectOfType<Probe>(true), p);
}

TEST_F(WorldTest, RoutinesWaitAndStopWhenTheirObjectIsSwitchedOff) {
    Probe* p = probe("a");
    frames(1);
    take();
    p->startRoutine("Blink");
    EXPECT_EQ(take(), (std::vector<std::string>{"a.blink0"})) << "runs at once up to its first wait";
    // 59 frames are about 0.983 s, so the one-second wait must still be running; the next frame
    // completes it.
    frames(59);
    EXPECT_TRUE(std::count(trace.begin(), trace.end(), "a.blink1") == 0);
    frames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.blink1"), 1);
    take();

    p->startRoutine("Blink");
    take();
    // Off and on again with no frame in between, so the routine must end at the switch itself. The
    // 120 frames after it are 2 s, twice the wait, which gives a surviving routine ample time to
    // show up.
    p->gameObject()->setActive(false);
    p->gameObject()->setActive(true);
    frames(120);
    auto t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.blink1"), 0) << "switching off ends the routine";
}

TEST_F(WorldTest, RoutineMayStopItself) {
    class SelfStopper : public Behaviour {
    public:
        int steps = 0;
        Routine run() {
            ++steps;
            co_await nextFrame();
            ++steps;
            // Called from inside the routine being stopped, so its state must stay alive until it
            // next suspends. It runs on to the following co_await and is not resumed, which leaves
            // steps at 2 however many frames follow.
            stopAllRoutines();
            co_await nextFrame();
            ++steps;
        }
        // Passes the routine object itself, so unlike Blink it needs no registered name.
        void start() override { startRoutine(run()); }
    };
    auto* s = world->createObject("s")->addComponent<SelfStopper>();
    frames(5);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(WorldTest, MessagesTravelUpTheParentChain) {
    Probe* top = probe("top");
    GameObject* mid = world->createObject("mid", top->gameObject());
    GameObject* leaf = world->createObject("leaf", mid);
    // The result is the number of receivers. Neither leaf nor mid has a probe, so the message
    // climbs two levels to top, and the value 7 arrives as the int that Count takes. A name nobody
    // handles gives 0.
    EXPECT_EQ(leaf->sendMessageUpwards("Count", Value(7)), 1);
    EXPECT_EQ(take().back(), "top.Count 7");
    EXPECT_EQ(leaf->sendMessageUpwards("Nobody", Value()), 0);
}

TEST_F(WorldTest, PlacementFollowsParents) {
    GameObject* a = world->createObject("a");
    GameObject* b = world->createObject("b", a);
    a->setPosition({1, 0, 0});
    a->setRotation(Quat::euler(0, 90, 0));
    b->setLocalPosition({0, 0, 2});
    // The parent's turn sends the child's local (0, 0, 2) to (2, 0, 0), and its position adds 1,
    // so x is 3.
    Vec3 p = b->position();
    EXPECT_NEAR(p.x, 3, 1e-5); // forward of a yawed 90 degrees is +x
    EXPECT_NEAR(p.z, 0, 1e-5);
    b->setParent(nullptr);
    EXPECT_NEAR(b->position().x, 3, 1e-5) << "keeps its world placement";
    a->setPosition({std::nanf(""), 0, 0});
    EXPECT_FLOAT_EQ(a->position().x, 1) << "a NaN placement is refused";
}

TEST_F(WorldTest, FrameTimeIsCappedAndScaled) {
    world->time().timeScale = 0.5;
    frames(1, 2.0);
    // The 2 s frame is cut to 1/3 s and then scaled by 0.5, giving 1/6. Real time still counts the
    // full 2 s.
    EXPECT_NEAR(world->time().deltaTime, 1.0 / 6.0, 1e-9);
    EXPECT_NEAR(world->time().realTime, 2.0, 1e-9);
    EXPECT_NEAR(world->time().gameTime, 1.0 / 6.0, 1e-9);
}

TEST_F(WorldTest, PhysicsStepsFollowTheSettableStep) {
    probe("a");
    world->time().fixedDeltaTime = 0.02;
    frames(60); // 1 s: 50 steps, nothing left over
    auto t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.fixedUpdate"), 50);
    world->time().fixedDeltaTime = 0.002;
    world->time().timeScale = 0.1;
    frames(60); // 0.1 game s: 50 steps
    t = take();
    // A game frame is now 0.1 / 60, about 0.00167 s, which is less than one step, so some frames
    // run none. Rounding may push a step across the end of the run, hence the margin of 1.
    EXPECT_NEAR(double(std::count(t.begin(), t.end(), "a.fixedUpdate")), 50, 1);
}

TEST_F(WorldTest, AHeldPauseStandsWhateverTheScaleWrittenAndGivesBackTheLastWanted) {
    class RealWaiter : public Behaviour {
    public:
        int woke = 0;
        Routine run() {
            co_await realSeconds(0.5);
            ++woke;
        }
    };
    Probe* p = probe("a");
    auto* r = world->createObject("r")->addComponent<RealWaiter>();
    frames(1);
    take();
    // A reference, so the writes below act on the engine's own clock and the reads see its current
    // values.
    Time& t = world->time();
    t.timeScale = 0.1;
    p->invoke("Ping", 0); // due at this very game time
    p->startRoutine("Blink");
    r->startRoutine(r->run());
    take();
    t.hold(kPauseByPlayer);
    // Compared exactly later on: during a hold these clocks may not creep by even a rounding
    // error.
    const double game = t.gameTime, live = t.liveTime;
    for (int i = 0; i < 60; ++i) {
        // Writing timeScale only records the wanted scale. scale() is the one in force, and it
        // stays 0 while a hold stands.
        t.timeScale = 0.625; // a writer easing the scale every frame
        frames(1);
    }
    auto tr = take();
    EXPECT_EQ(t.scale(), 0);
    EXPECT_EQ(t.gameTime, game);
    EXPECT_EQ(t.liveTime, live);
    EXPECT_EQ(std::count(tr.begin(), tr.end(), "a.fixedUpdate"), 0) << "no physics step";
    EXPECT_EQ(p->pings, 0) << "a delayed call waits for the resume";
    EXPECT_EQ(std::count(tr.begin(), tr.end(), "a.update"), 60) << "frame callbacks run: the panel works";
    EXPECT_EQ(r->woke, 1) << "a real-time wait (an advert's countdown) runs on";

    // The second hold is placed before the first is released, so the two overlap. Each reason is
    // released on its own, and time moves again only when none is left.
    t.hold(kPauseByFocus);
    t.release(kPauseByPlayer);
    frames(1);
    EXPECT_EQ(t.gameTime, game) << "the focus hold still stands";
    t.release(kPauseByFocus);
    t.timeScale = 0.1;
    frames(1);
    EXPECT_EQ(t.scale(), 0.1) << "the scale last wanted is in force";
    EXPECT_NEAR(t.gameTime - game, 0.1 / 60, 1e-12);
    EXPECT_GT(t.liveTime, live);
    // The call was due before the pause began, and it fires once in the first frame in which game
    // time moves.
    EXPECT_EQ(p->pings, 1);
}

} // namespace
