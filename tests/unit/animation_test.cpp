// State machines, clips and the clip player: transitions, state callbacks, blends, events,
// and what bad data does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "app/game.h"

using namespace ws;

namespace {

// Points at the call list of the running test. It is null between tests, and note() then drops
// what it is given, so a late callback does not write into a list that is gone.
std::vector<std::string>* g_calls = nullptr;
void note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

/// Notes every callback of its state as "<label>:enter:<state>@<normalized time>".
class Recorder : public StateBehaviour {
public:
    std::string label = "rec";
    int extra = 0;
    void onStateEnter(Animator& a, const AnimatorStateInfo& s, int layer) override {
        // An entry reads label, event, state, as in "idle:enter:Idle". The label comes from the
        // controller text, which lets a test tell apart recorders of the same type.
        note(label + ":enter:" + std::string(s.name));
        // Changes a parameter in the middle of the step, so that a test can see whether the same
        // step already acts on it.
        if (setOnEnter) a.setBool("flag", true);
    }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override { note(label + ":exit:" + std::string(s.name)); }
    // Updates are counted and not noted; the expected call lists therefore hold entries and exits
    // only.
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { ++updates; }
    int updates = 0;
    bool setOnEnter = false;
};

/// Throws from its entry callback, as a behaviour that meets a missing reference would.
class Thrower : public StateBehaviour {
public:
    void onStateEnter(Animator&, const AnimatorStateInfo&, int) override { throw MissingReference("reference is empty"); }
};

// Empty except in the test that sets it. That test's function captures local variables by
// reference, so it has to be cleared before they go out of scope.
std::function<void(Animator&)> g_havoc;

/// Runs g_havoc from inside the animation step.
class Havoc : public StateBehaviour {
public:
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        if (g_havoc) g_havoc(a);
    }
};

/// Receives clip events.
class Ears : public Behaviour {
public:
    // Clip events find these methods by the names registered in SetUp, with the event's argument
    // passed as a number here and as a string in Shout.
    void Footstep(int foot) { note("step " + std::to_string(foot)); }
    void Shout(std::string s) { note("shout " + s); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        // The controllers in these tests name the behaviours as text, so the types have to be
        // registered before a controller that uses them is read.
        Registry::get()
            .type<Recorder>("TestRecorder")
            .field("label", &Recorder::label)
            .field("extra", &Recorder::extra)
            .field("setOnEnter", &Recorder::setOnEnter);
        Registry::get().type<Thrower>("TestThrower");
        Registry::get().type<Havoc>("TestHavoc");
        Registry::get().type<Ears>("TestEars").op("Footstep", &Ears::Footstep).op("Shout", &Ears::Shout);
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = WS_TEST_DATA_DIR "/anim";
        world = std::make_unique<Engine>(c);
        anim = &world->module<Animation>();
        // Set last here and cleared only after the world is gone, so callbacks that run while
        // objects are being destroyed still find a live list.
        g_calls = &calls;
    }
    void TearDown() override {
        world.reset();
        g_calls = nullptr;
        setLogQuiet(false);
    }

    /// An object with a Head and Legs/Front child and an Animator on `controller`.
    Animator* animal(const std::string& controller, const std::string& name = "Stag") {
        GameObject* o = world->createObject(name);
        // The head starts at y = 1, between the heights 2 and 0 of the two test clips, so a height
        // of 2 or 0 shows that a clip has driven it.
        world->createObject("Head", o)->setLocalPosition({0, 1, 0});
        GameObject* legs = world->createObject("Legs", o);
        world->createObject("Front", legs);
        Animator* a = o->addComponent<Animator>();
        a->setController(controller);
        return a;
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
    // Returns the calls noted so far and empties the list. Each check therefore covers only what
    // happened since the previous take(), and a bare take() discards the entry calls of the setup.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    // Tests fetch logNextSeq() before the action and pass it here, so older messages with the same
    // text do not count.
    bool logged(uint64_t since, const std::string& text) { return logContainsSince(since, text); }

    std::unique_ptr<Engine> world;
    Animation* anim = nullptr;
    std::vector<std::string> calls;
};

// Two poses of the head, a walk with a footstep event, a death that plays once.
const char* kHeadUp = R"({"duration": 1, "wrap": "loop",
    "tracks": [{"path": "Head", "position": [{"time": 0, "value": [0, 2, 0]}]}]})";
// Each pose is one key and therefore constant. In a blend from up to down the head's height is
// simply 2 * (1 - weight), which lets the tests read the weight from the position.
const char* kHeadDown = R"({"duration": 1, "wrap": "loop",
    "tracks": [{"path": "Head", "position": [{"time": 0, "value": [0, 0, 0]}]}]})";

// The shared machine has one blend of 0.4 s, one switch without a blend and an any-state death of
// 0.2 s. Dead has no clip, only a length, and each state carries a recorder with its own label.
const char* kMachine = R"({
  "parameters": [{"name": "walk", "type": "bool"}, {"name": "die", "type": "trigger"},
                 {"name": "flag", "type": "bool"}, {"name": "hp", "type": "int", "default": 100},
                 {"name": "speed", "type": "float"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "up", "tag": "calm", "behaviours": [{"type": "TestRecorder", "label": "idle"}]},
    {"name": "Walk", "clip": "down", "tag": "moving", "behaviours": [{"type": "TestRecorder", "label": "walk"}]},
    {"name": "Dead", "length": 2, "tag": "dead", "behaviours": [{"type": "TestRecorder", "label": "dead"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}], "duration": 0.4},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "IfNot"}], "duration": 0},
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "die", "mode": "If"}], "duration": 0.2}
  ]
})";

void loadMachine(Animation& a) {
    // In a helper, ASSERT ends only the helper. If a clip is refused, the calling test goes on
    // with an incomplete machine and fails later as well.
    ASSERT_TRUE(a.addClipText("up", kHeadUp));
    ASSERT_TRUE(a.addClipText("down", kHeadDown));
    ASSERT_TRUE(a.addControllerText("machine", kMachine));
}

TEST_F(AnimationTest, DefaultStateIsEnteredAtTheFirstAnimationStep) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    // Right after setController the default state can already be read, but its entry callback
    // comes with the first step. Code that depends on onStateEnter has to wait a frame.
    EXPECT_TRUE(a->currentStateInfo().isName("Idle")) << "the default state is known before the first step";
    EXPECT_TRUE(take().empty()) << "but its entry callback waits for step 6";
    frames(1);
    EXPECT_EQ(take(), std::vector<std::string>{"idle:enter:Idle"});
    EXPECT_TRUE(a->currentStateInfo().isTag("calm"));
    EXPECT_FALSE(a->currentStateInfo().isTag("moving"));
    EXPECT_EQ(a->getInteger("hp"), 100) << "parameter defaults come from the controller";
}

TEST_F(AnimationTest, BlendEntersAtItsStartAndLeavesAtItsEnd) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    take();
    a->setBool("walk", true);
    // The entry callback of the target runs when the blend starts, while the state being left
    // stays current and gets its exit callback only when the blend ends.
    frames(1); // 0.1 s
    EXPECT_EQ(take(), std::vector<std::string>{"walk:enter:Walk"});
    EXPECT_TRUE(a->isInTransition());
    EXPECT_TRUE(a->currentStateInfo().isName("Idle")) << "during a blend the current state is the one being left";
    EXPECT_TRUE(a->nextStateInfo().isName("Walk"));
    frames(3); // 0.3 s into the 0.4 s blend
    EXPECT_TRUE(take().empty());
    // One frame would bring the blend to exactly 0.4 s; the second keeps rounding of the summed
    // steps from deciding the result.
    frames(2);
    EXPECT_EQ(take(), std::vector<std::string>{"idle:exit:Idle"});
    EXPECT_FALSE(a->isInTransition());
    EXPECT_TRUE(a->currentStateInfo().isName("Walk"));
    // A blend of duration 0 switches in one step: exit, then entry.
    a->setBool("walk", false);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"walk:exit:Walk", "idle:enter:Idle"}));
}

TEST_F(AnimationTest, BlendMixesTheTwoPosesByElapsedTime) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    GameObject* head = a->gameObject()->findChild("Head");
    frames(1);
    EXPECT_FLOAT_EQ(head->localPosition().y, 2) << "Idle holds the head up";
    a->setBool("walk", true);
    // The step that starts the blend adds no time to it. After two more steps the weight is 0.2 /
    // 0.4 and the head is at 1, after three it is 0.75 and the head at 0.5, and after four the
    // head is down.
    frames(1); // blend starts: weight 0
    EXPECT_NEAR(head->localPosition().y, 2, 1e-4);
    frames(2); // 0.2 of 0.4 s
    EXPECT_NEAR(head->localPosition().y, 1, 1e-4);
    frames(1);
    EXPECT_NEAR(head->localPosition().y, 0.5, 1e-4);
    frames(1);
    EXPECT_NEAR(head->localPosition().y, 0, 1e-4);
}

TEST_F(AnimationTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    take();
    a->setTrigger("die");
    EXPECT_TRUE(a->getBool("die"));
    frames(1);
    EXPECT_FALSE(a->getBool("die")) << "firing the transition resets the trigger";
    EXPECT_EQ(take(), std::vector<std::string>{"dead:enter:Dead"});
    // Setting it again while dead does not re-enter Dead: the transition may not go to itself.
    for (int i = 0; i < 5; ++i) {
        // Five frames outlast the 0.2 s blend, so the one expected call is the exit from Idle. A
        // second "dead:enter:Dead" would mean that the any-state transition restarted the state it
        // leads to.
        a->setTrigger("die");
        frames(1);
    }
    EXPECT_EQ(take(), std::vector<std::string>{"idle:exit:Idle"});
    EXPECT_TRUE(a->currentStateInfo().isName("Dead"));
    EXPECT_TRUE(a->getBool("die")) << "a trigger no transition tests stays set";
    a->resetTrigger("die");
    EXPECT_FALSE(a->getBool("die"));
}

TEST_F(AnimationTest, AnyStateTransitionInterruptsABlend) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    a->setBool("walk", true);
    frames(2); // halfway into Idle -> Walk
    take();
    a->setTrigger("die");
    frames(1);
    // Cutting off a blend ends the state that was being left: Idle exits at once, and the
    // half-entered Walk becomes the current state from which the new blend starts. Walk's own exit
    // comes when that blend is done.
    EXPECT_EQ(take(), (std::vector<std::string>{"idle:exit:Idle", "dead:enter:Dead"}));
    EXPECT_TRUE(a->currentStateInfo().isName("Walk"));
    EXPECT_TRUE(a->nextStateInfo().isName("Dead"));
    frames(3);
    EXPECT_EQ(take(), std::vector<std::string>{"walk:exit:Walk"});
    EXPECT_TRUE(a->currentStateInfo().isName("Dead"));
    EXPECT_FLOAT_EQ(a->currentStateInfo().length, 2) << "a state without a clip takes its own length";
}

TEST_F(AnimationTest, NormalizedTimeFollowsStateAndMachineSpeed) {
    ASSERT_TRUE(anim->addClipText("up", kHeadUp));
    struct Case {
        // The clip lasts one second, so the expected value is seconds * state speed * machine
        // speed, with a negative machine speed taken as 0. For the slow attack that is 1 * 1 * 0.2
        // = 0.2.
        float stateSpeed, machineSpeed, seconds, expected;
    } cases[] = {
        {1, 1, 0.5f, 0.5f},    // one-second clip
        {2, 1, 0.5f, 1.0f},    // twice as fast
        {1, 0.2f, 1.0f, 0.2f}, // the slow-motion attack
        {1, 0, 1.0f, 0.0f},    // frozen
        {1, 1, 2.5f, 2.5f},    // loops count in the whole part
        {1, -1, 1.0f, 0.0f},   // negative machine speed counts as 0
    };
    int n = 0;
    for (const Case& c : cases) {
        // Controllers are stored by name, so each row needs its own to avoid meeting the machine
        // of an earlier row.
        std::string name = "speed" + std::to_string(n++);
        ASSERT_TRUE(anim->addControllerText(name, R"({"states": [{"name": "S", "clip": "up", "speed": )" +
                                                      std::to_string(c.stateSpeed) + "}]}"));
        Animator* a = animal(name, name);
        a->speed = c.machineSpeed;
        // Rounds to the nearest count, since a float quotient just below a whole number would lose
        // a frame if it were cut off.
        int steps = int(std::lround(c.seconds / 0.05f));
        frames(steps, 0.05);
        EXPECT_NEAR(a->currentStateInfo().normalizedTime, c.expected, 1e-3)
            << "state speed " << c.stateSpeed << ", machine speed " << c.machineSpeed;
    }
}

TEST_F(AnimationTest, ExitTimeWaitsForTheStateToReachIt) {
    ASSERT_TRUE(anim->addClipText("up", kHeadUp));
    ASSERT_TRUE(anim->addControllerText("strike", R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "Attack", "clip": "up"}, {"name": "Rest", "clip": "up"}, {"name": "Other", "clip": "up"}],
      "transitions": [{"from": "Attack", "to": "Rest", "exitTime": 0.75, "duration": 0},
                      {"from": "Rest", "to": "Other", "exitTime": 0.5, "duration": 0,
                       "conditions": [{"parameter": "go", "mode": "If"}]}]})"));
    Animator* a = animal("strike");
    // The exit time 0.75 lies between two steps of 0.1, so the transition is refused at 0.7 and
    // taken at 0.8 without depending on an exact match.
    frames(7, 0.1); // 0.7
    EXPECT_TRUE(a->currentStateInfo().isName("Attack"));
    frames(1); // 0.8 >= 0.75
    EXPECT_TRUE(a->currentStateInfo().isName("Rest"));
    frames(10); // past its exit time, but the condition does not hold
    EXPECT_TRUE(a->currentStateInfo().isName("Rest"));
    a->setBool("go", true);
    // Rest has been played for about 1.1 passes by now. The transition fires although the position
    // inside the current loop is only about 0.1, so the exit time is measured on the total with
    // its whole loops.
    frames(1);
    EXPECT_TRUE(a->currentStateInfo().isName("Other")) << "both the exit time and the condition hold now";
}

TEST_F(AnimationTest, ConditionModesCompareNumbers) {
    // Greater and Less are strict: a value equal to the threshold does not fire either of them.
    // The last row keeps the fraction of the threshold, because 2.5 rounded up to 3 would stop the
    // value 3 from passing.
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        float value;
        bool fires;
    } cases[] = {
        {"int", "Greater", 2, 3, true},   {"int", "Greater", 2, 2, false}, {"int", "Less", 2, 1, true},
        {"int", "Less", 2, 2, false},     {"int", "Equals", 4, 4, true},   {"int", "Equals", 4, 5, false},
        {"int", "NotEqual", 4, 5, true},  {"int", "NotEqual", 4, 4, false}, {"float", "Greater", 0.5f, 0.6f, true},
        {"float", "Greater", 0.5f, 0.5f, false}, {"float", "Less", 0.5f, 0.4f, true},
        {"float", "Equals", 1, 1, true},          {"float", "NotEqual", 1, 0.5f, true},
        {"int", "Greater", 2.5f, 3, true}, // a fractional threshold on an int
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "cond" + std::to_string(n++);
        std::string text = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                           R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
                           "duration": 0, "conditions": [{"parameter": "p", "mode": ")" + c.mode +
                           R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
        ASSERT_TRUE(anim->addControllerText(name, text));
        Animator* a = animal(name, name);
        // setParameter takes a float for int parameters too, so one loop can serve both types.
        a->setParameter("p", c.value);
        frames(1);
        EXPECT_EQ(a->currentStateInfo().isName("B"), c.fires) << c.type << " " << c.mode << " " << c.threshold << " with " << c.value;
    }
}

TEST_F(AnimationTest, DesignerFieldsOfStateBehavioursComeFromTheController) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    EXPECT_EQ(take(), std::vector<std::string>{"idle:enter:Idle"}) << "label set from the file";
    // Every animal has its own behaviour instances.
    Animator* b = animal("machine", "Doe");
    frames(1);
    // The list holds one entry although two animals share the controller: the first entered Idle a
    // frame earlier and does not enter again. The trigger below goes to the first only, and the
    // second must stay in Idle.
    EXPECT_EQ(take(), std::vector<std::string>{"idle:enter:Idle"});
    a->setTrigger("die");
    frames(1);
    EXPECT_EQ(take(), std::vector<std::string>{"dead:enter:Dead"});
    EXPECT_TRUE(b->currentStateInfo().isName("Idle"));
}

TEST_F(AnimationTest, ParameterOnEnterMarksTheState) {
    Animator* a = animal("stag"); // from tests/data/anim: Dead sets isDead on entry
    frames(1);
    EXPECT_FALSE(a->getBool("isDead"));
    a->setTrigger("die");
    frames(1);
    // isDead is already true while Dead is still the next state, so the mark is set when the blend
    // begins and not when it is finished.
    EXPECT_TRUE(a->getBool("isDead"));
    EXPECT_TRUE(a->nextStateInfo().isName("Dead"));
}

TEST_F(AnimationTest, PlayJumpsAtTheNextStep) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    take();
    // Without this the jump would not last: Walk leads back to Idle without a blend as soon as
    // "walk" is false.
    a->setBool("walk", true);
    a->play("Walk", 0.5f);
    EXPECT_TRUE(a->currentStateInfo().isName("Idle")) << "play waits for the animation step";
    frames(1, 0.1);
    EXPECT_EQ(take(), (std::vector<std::string>{"idle:exit:Idle", "walk:enter:Walk"}));
    // The jump lands at 0.5 and the same step then advances it by 0.1, which gives 0.6.
    EXPECT_NEAR(a->currentStateInfo().normalizedTime, 0.6f, 1e-4);
    uint64_t mark = logNextSeq();
    // An unknown state is logged at the step, and the machine stays where it was.
    a->play("Gallop");
    frames(1);
    EXPECT_TRUE(logged(mark, "has no state 'Gallop'"));
    EXPECT_TRUE(a->currentStateInfo().isName("Walk"));
}

TEST_F(AnimationTest, MachineSpeedZeroStillTakesConditionTransitions) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    a->speed = 0;
    frames(3);
    EXPECT_FLOAT_EQ(a->currentStateInfo().normalizedTime, 0);
    // Conditions are tested even when machine time stands still, so a frozen animal can still
    // begin to die. It cannot finish the blend, though, because that runs on the same time.
    a->setTrigger("die");
    frames(1);
    EXPECT_TRUE(a->nextStateInfo().isName("Dead"));
    frames(10);
    EXPECT_TRUE(a->isInTransition()) << "the blend runs on machine time, which stands still";
}

TEST_F(AnimationTest, StateCallbackMaySetParametersAndAThrowIsContained) {
    ASSERT_TRUE(anim->addControllerText("chain", R"({
      "parameters": [{"name": "flag", "type": "bool"}],
      "states": [{"name": "A", "behaviours": [{"type": "TestThrower"}, {"type": "TestRecorder", "label": "a", "setOnEnter": true}]},
                 {"name": "B", "behaviours": [{"type": "TestRecorder", "label": "b"}]}],
      "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "flag", "mode": "If"}]}]})"));
    animal("chain");
    uint64_t mark = logNextSeq();
    // All of it happens in one step: A is entered, its first behaviour throws, the second still
    // runs and sets "flag", and the transition without a blend goes on to B.
    frames(1);
    EXPECT_TRUE(logged(mark, "TestThrower in state 'A' of 'Stag' stopped in onStateEnter"));
    // The next behaviour still ran, and the flag it set is seen by the same step.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:enter:A", "a:exit:A", "b:enter:B"}));
}

TEST_F(AnimationTest, ClipEventsReachTheObjectOncePerPass) {
    ASSERT_TRUE(anim->addClipText("steps", R"({"duration": 1, "wrap": "loop",
        "tracks": [{"path": "Head", "position": [{"time": 0, "value": [0, 1, 0]}]}],
        "events": [{"time": 0, "function": "Footstep", "argument": 0}, {"time": 0.5, "function": "Footstep", "argument": 1}]})"));
    ASSERT_TRUE(anim->addControllerText("walker", R"({"states": [{"name": "Walk", "clip": "steps"}]})"));
    Animator* a = animal("walker");
    a->gameObject()->addComponent<Ears>();
    // An event at time 0 fires when play starts. At exactly 1.0 the first pass is complete but the
    // next has not begun, so the second "step 0" belongs to the following frame.
    frames(4, 0.25); // 0 .. 1.0
    EXPECT_EQ(take(), (std::vector<std::string>{"step 0", "step 1"}));
    frames(1, 0.25); // the second pass begins
    EXPECT_EQ(take(), std::vector<std::string>{"step 0"});
    // A long frame that spans three passes fires every event of each pass, in order.
    world->time().maxFrameTime = 10;
    // The frame limit was raised first so that the 3 s reach the clip in one piece. Between 1.25
    // and 4.25 lie the events at 1.5, 2, 2.5, 3, 3.5 and 4, hence six calls alternating from "step
    // 1".
    frames(1, 3.0); // 1.25 .. 4.25
    EXPECT_EQ(take(), (std::vector<std::string>{"step 1", "step 0", "step 1", "step 0", "step 1", "step 0"}));
}

TEST_F(AnimationTest, EventWithoutReceiverLogsOnce) {
    ASSERT_TRUE(anim->addClipText("shout", R"({"duration": 0.5, "wrap": "loop",
        "tracks": [{"path": "Head", "position": [{"time": 0, "value": [0, 1, 0]}]}],
        "events": [{"time": 0.1, "function": "Shout"}]})"));
    ASSERT_TRUE(anim->addControllerText("roarer", R"({"states": [{"name": "Roar", "clip": "shout"}]})"));
    animal("roarer");
    uint64_t mark = logNextSeq();
    // Twenty frames are 2 s, or four passes of the half-second clip, so the event fails repeatedly
    // within this stretch and again in the next, yet only the first stretch may log it.
    frames(20);
    EXPECT_TRUE(logged(mark, "event 'Shout': no component takes it"));
    uint64_t later = logNextSeq();
    frames(20);
    EXPECT_FALSE(logged(later, "event 'Shout'"));
}

TEST_F(AnimationTest, CopiesStartAfresh) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(1);
    a->setTrigger("die");
    frames(5);
    ASSERT_TRUE(a->currentStateInfo().isName("Dead"));
    // Clears the original's calls. It then rests in Dead without transitions, so the entry call
    // expected below can only come from the copy.
    take();
    GameObject* copy = world->instantiate(*a->gameObject());
    auto* b = copy->getComponent<Animator>();
    ASSERT_NE(b, nullptr);
    // The controller carries over to the copy, while the state it had reached does not: the copy
    // starts in the default state.
    EXPECT_EQ(b->controller(), "machine");
    frames(1);
    EXPECT_TRUE(b->currentStateInfo().isName("Idle"));
    EXPECT_EQ(take(), std::vector<std::string>{"idle:enter:Idle"});
    EXPECT_NEAR(copy->findChild("Head")->localPosition().y, 2, 1e-4) << "the copy's head is driven, not the original's";
}

TEST_F(AnimationTest, DisabledAnimatorHoldsItsState) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    frames(2);
    float t = a->currentStateInfo().normalizedTime;
    a->setEnabled(false);
    frames(5);
    EXPECT_FLOAT_EQ(a->currentStateInfo().normalizedTime, t);
    // The object is switched off before the Animator is enabled again, so during these frames the
    // inactive object alone has to hold the state.
    a->gameObject()->setActive(false);
    a->setEnabled(true);
    frames(5);
    EXPECT_FLOAT_EQ(a->currentStateInfo().normalizedTime, t) << "an inactive object does not animate";
    a->gameObject()->setActive(true);
    frames(1);
    EXPECT_GT(a->currentStateInfo().normalizedTime, t);
}

TEST_F(AnimationTest, AnimalsSwitchedOffOrMadeFromInsideTheStepAreSafe) {
    ASSERT_TRUE(anim->addControllerText("havoc", R"({"states": [{"name": "A", "length": 1,
        "behaviours": [{"type": "TestHavoc"}]}]})"));
    std::vector<Animator*> herd;
    for (int i = 0; i < 5; ++i) herd.push_back(animal("havoc", "A" + std::to_string(i)));
    Animator* born = nullptr;
    bool done = false;
    g_havoc = [&](Animator&) {
        // Every Havoc in the world runs this function, and so will the animal made below. The flag
        // lets only the first entry act; without it each new animal would make another.
        if (std::exchange(done, true)) return;
        herd[3]->gameObject()->setActive(false);
        herd[2]->setEnabled(false);
        world->destroy(herd[1]->gameObject());
        born = animal("havoc", "Born");
    };
    frames(1);
    // Checked before further frames, because the pointer is used below and is set only if the
    // callback ran.
    ASSERT_NE(born, nullptr);
    frames(4);
    // One frame and then four make 0.5 for the animals left alone, while the one born during the
    // first step has had only four. herd[1] was destroyed and must not be read.
    EXPECT_NEAR(herd[0]->currentStateInfo().normalizedTime, 0.5f, 1e-4);
    EXPECT_NEAR(herd[4]->currentStateInfo().normalizedTime, 0.5f, 1e-4) << "an animal after the switched-off ones still steps";
    EXPECT_NEAR(herd[3]->currentStateInfo().normalizedTime, 0.0f, 1e-4);
    EXPECT_NEAR(herd[2]->currentStateInfo().normalizedTime, 0.0f, 1e-4);
    EXPECT_NEAR(born->currentStateInfo().normalizedTime, 0.4f, 1e-4) << "one made in the step starts with the next";
    world->destroyImmediate(herd[0]->gameObject());
    // An animal switched off during the step must be picked up again later. It did not advance in
    // the meantime, so one more frame brings it to 0.1.
    herd[3]->gameObject()->setActive(true);
    frames(1);
    EXPECT_NEAR(herd[3]->currentStateInfo().normalizedTime, 0.1f, 1e-4);
    // The function refers to herd, born and done, which end with this test, so a later call
    // through it would reach dead variables.
    g_havoc = nullptr;
}

// ---- bad data ----------------------------------------------------------------------------

TEST_F(AnimationTest, ControllerProblemsAreReportedWhenItIsRead) {
    uint64_t mark = logNextSeq();
    GameObject* o = world->createObject("Bad");
    world->createObject("Head", o);
    Animator* a = o->addComponent<Animator>();
    a->setController("broken_refs");
    // Faulty entries are reported and left out one by one; the controller as a whole stays usable,
    // which the transition at the end proves.
    ASSERT_TRUE(a->hasController()) << "what can be used is kept";
    const char* expected[] = {
        "parameter 'walk': is declared twice",
        "parameter 'mood': \"type\" must be bool, int, float or trigger",
        "state 'Walk': clip 'no_such_clip' cannot be found or read",
        "behaviour 'NoSuchBehaviour': unknown type",
        "behaviour 'ParameterOnEnter': unknown field \"volume\"",
        "transition 0 (Idle -> Gallop): unknown state 'Gallop'",
        "transition 1 (Idle -> Walk): unknown parameter 'run'",
        "transition 2 (Idle -> Walk): condition Greater does not apply to the bool 'walk'",
        "transition 3 (* -> Spooked): an any-state transition without conditions would fire on every step",
    };
    for (const char* e : expected) EXPECT_TRUE(logged(mark, e)) << e;
    // The one good transition still works.
    a->setBool("walk", true);
    frames(1);
    EXPECT_TRUE(a->currentStateInfo().isName("Walk"));
}

TEST_F(AnimationTest, MissingAndUnusableControllersLeaveTheAnimatorIdle) {
    struct Case {
        std::string name;
        std::string text; // empty: read from the data folder
        const char* log;
    } cases[] = {
        {"no_such_controller", "", "controller 'no_such_controller'"},
        {"../scenes/build", "", "not a usable controller name"},
        {"/etc/passwd", "", "not a usable controller name"},
        {"malformed", R"({"states": [ {"name": "A"} )", "malformed JSON"},
        {"list", R"([1, 2])", "a controller must be a JSON object"},
        {"stateless", R"({"parameters": []})", "has no states"},
    };
    for (const Case& c : cases) {
        uint64_t mark = logNextSeq();
        // Rows with text are registered from memory. The others go through the data folder by
        // name, and names that would lead out of it have to be refused before anything is read.
        if (!c.text.empty()) anim->addControllerText(c.name, c.text);
        Animator* a = animal(c.name, "S");
        frames(2);
        EXPECT_TRUE(logged(mark, c.log)) << c.name;
        // Without a usable machine the state info is invalid, and callers can ask valid() first.
        // Setting parameters and calling play() must then do nothing rather than crash.
        EXPECT_FALSE(a->currentStateInfo().valid()) << c.name;
        a->setBool("walk", true); // no crash, nothing happens
        a->play("Idle");
        frames(1);
        world->destroyImmediate(a->gameObject());
    }
}

TEST_F(AnimationTest, WrongParameterUseLogsOncePerAnimator) {
    loadMachine(*anim);
    Animator* a = animal("machine");
    struct Case {
        std::function<void()> call;
        const char* log;
    } cases[] = {
        {[&] { a->setBool("gallop", true); }, "has no parameter 'gallop'"},
        {[&] { a->setFloat("walk", 1); }, "parameter 'walk' of controller 'machine' is of type bool"},
        {[&] { a->setTrigger("hp"); }, "parameter 'hp' of controller 'machine' is of type int"},
        {[&] { a->setFloat("speed", std::nanf("")); }, "value that is not a number"},
        {[&] { (void)a->currentStateInfo(1); }, "only layer 0 exists"},
    };
    for (const Case& c : cases) {
        uint64_t mark = logNextSeq();
        c.call();
        EXPECT_TRUE(logged(mark, c.log)) << c.log;
        uint64_t again = logNextSeq();
        // The repeated call must be silent. The search is for the common prefix "ANIM:", so a
        // second message with different wording would be caught too.
        c.call();
        EXPECT_FALSE(logged(again, "ANIM:")) << "only once: " << c.log;
    }
    // Refused calls change nothing: setFloat left the bool alone, and the value that is not a
    // number was not stored.
    EXPECT_FALSE(a->getBool("walk"));
    EXPECT_EQ(a->getFloat("speed"), 0.0f);
}

TEST_F(AnimationTest, MissingChildrenAreNamedOncePerWorld) {
    uint64_t mark = logNextSeq();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = world->createObject("Limp");
        o->addComponent<Animator>()->setController("stag");
    }
    frames(1);
    // The clips that lack the same child share one message, which lists them. Only the walk uses
    // Legs/Front, so that child is named for it alone.
    EXPECT_TRUE(logged(mark, "clip 'stag_idle, stag_walk, stag_die' on 'Limp': no child at 'Head'"));
    EXPECT_TRUE(logged(mark, "clip 'stag_walk' on 'Limp': no child at 'Legs/Front'"));
    uint64_t again = logNextSeq();
    // A fourth object of the same name in the same world adds no message; the report is held per
    // world and not per Animator.
    GameObject* o = world->createObject("Limp");
    o->addComponent<Animator>()->setController("stag");
    frames(1);
    EXPECT_FALSE(logged(again, "no child at")) << "copies of the same animal do not repeat it";
}

// ---- clips ---------------------------------------------------------------------------------

TEST(ClipTest, WrapTimeTable) {
    struct Case {
        ClipWrap wrap;
        float t, expected;
    } cases[] = {
        {ClipWrap::Loop, 0.25f, 0.25f},   {ClipWrap::Loop, 1.25f, 0.25f},     {ClipWrap::Loop, -0.25f, 0.75f},
        {ClipWrap::PingPong, 0.5f, 0.5f}, {ClipWrap::PingPong, 1.25f, 0.75f}, {ClipWrap::PingPong, 2.25f, 0.25f},
        {ClipWrap::Once, 1.5f, 1.0f},     {ClipWrap::Clamp, -1.0f, 0.0f},     {ClipWrap::Clamp, 7.0f, 1.0f},
    };
    // All rows use a duration of 1. Ping-pong runs back after the end, so 1.25 reads as 0.75 and
    // 2.25 is forward again at 0.25; a loop brings -0.25 to 0.75.
    for (const Case& c : cases) EXPECT_NEAR(wrapTime(c.t, 1, c.wrap), c.expected, 1e-5) << int(c.wrap) << " at " << c.t;
}

TEST(ClipTest, LinearAndSmoothKeys) {
    // Times outside the keys hold the first or last value. Linear at 2 lies halfway between the
    // keys at 1 and 3, so y is 10. Smooth at 0.25 is eased to 0.15625 of the way to 10, which
    // gives 1.5625.
    std::vector<Vec3Key> keys{{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 20, 0}}};
    struct Case {
        Interp interp;
        float t;
        Vec3 expected;
    } cases[] = {
        {Interp::Linear, -1, {0, 0, 0}},   {Interp::Linear, 0.25f, {2.5f, 0, 0}}, {Interp::Linear, 2, {10, 10, 0}},
        {Interp::Linear, 9, {10, 20, 0}},  {Interp::Smooth, 0.25f, {1.5625f, 0, 0}}, // eased: 3t^2 - 2t^3
        {Interp::Smooth, 0.5f, {5, 0, 0}}, {Interp::Smooth, 1, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 v = sampleKeys(keys, c.t, c.interp);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.t;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.t;
    }
    std::vector<QuatKey> rot{{0, Quat::euler(0, 0, 0)}, {1, Quat::euler(0, 90, 0)}};
    EXPECT_NEAR(sampleKeys(rot, 0.5f, Interp::Linear).eulerAngles().y, 45, 1e-3);
}

TEST(ClipTest, ParseRepairsWhatItCanAndNamesTheRest) {
    // This is a plain TEST without the AnimationTest fixture, so it registers the type and quiets
    // the log on its own.
    Registry::get().type<Ears>("TestEars").op("Footstep", &Ears::Footstep).op("Shout", &Ears::Shout);
    setLogQuiet(true);
    uint64_t mark = logNextSeq();
    auto clip = parseClip(R"({
        "wrap": "sideways",
        "tracks": [
          {"path": "Head", "position": [{"time": 1, "value": [0, 2, 0]}, {"time": 0, "value": [0, 1, 0]},
                                        {"time": -1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, "x", 0]}]},
          {"path": "Tail", "rotation": [{"time": 0, "quat": [0, 0, 0, 0]}]},
          {"position": []}
        ],
        "events": [{"time": 5, "function": "Footstep"}, {"time": 0.2}],
        "colour": "red"})",
                          "odd", "odd.json");
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the log quiet for the tests after it.
    setLogQuiet(false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->wrap, ClipWrap::Once);
    ASSERT_EQ(clip->tracks.size(), 1u) << "the track without usable keys and the one without a path are left out";
    // Of the four keys two survive: the one at -1 has a negative time and the one at 0.5 has text
    // in its value. The two left are put in order, the last sets the duration to 1, and the event
    // at 5 is moved back to 1.
    ASSERT_EQ(clip->tracks[0].position.size(), 2u);
    EXPECT_EQ(clip->tracks[0].position[0].time, 0) << "keys are sorted";
    EXPECT_FLOAT_EQ(clip->duration, 1) << "without a duration the last key sets it";
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_FLOAT_EQ(clip->events[0].time, 1) << "an event past the end moves to the end";
    const char* expected[] = {"\"wrap\" must be once, loop, pingpong or clamp", "keys out of time order",
                              "a key needs a \"time\" of at least 0", "needs a \"value\" [x, y, z]",
                              "zero or non-finite quaternion", "a track needs a \"path\"", "lies outside the clip",
                              "an event needs a \"function\"", "unknown key \"colour\""};
    for (const char* e : expected) EXPECT_TRUE(logContainsSince(mark, e)) << e;
}

// ---- the clip player -------------------------------------------------------------------------

class ClipPlayerTest : public AnimationTest {
protected:
    void SetUp() override {
        // The base goes first, since it makes the world and the Animation module used below.
        AnimationTest::SetUp();
        // The three clips move the bolt differently: Idle holds it at the origin, Bolt slides it
        // along z and Hold lifts it along y. The position therefore tells which clip is driving
        // it, and by how much.
        ASSERT_TRUE(anim->addClipText("Idle", R"({"duration": 1, "wrap": "loop",
            "tracks": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]}]}]})"));
        ASSERT_TRUE(anim->addClipText("Bolt", R"({"duration": 1, "wrap": "once",
            "tracks": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, -1]}]}],
            "events": [{"time": 0.5, "function": "Shout", "argument": "eject"}]})"));
        ASSERT_TRUE(anim->addClipText("Hold", R"({"duration": 1, "wrap": "clamp",
            "tracks": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 1, 0]}]}]})"));
        rifle = world->createObject("Rifle");
        bolt = world->createObject("Bolt", rifle);
        player = rifle->addComponent<ClipPlayer>();
        player->clips = {"Idle", "Bolt", "Hold"};
        player->clip = "Idle";
    }
    GameObject* rifle = nullptr;
    GameObject* bolt = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, DefaultClipStartsByItself) {
    frames(1);
    EXPECT_TRUE(player->isPlaying("Idle"));
    EXPECT_EQ(player->current(), "Idle");
    ClipPlayer* quiet = world->createObject("Quiet")->addComponent<ClipPlayer>();
    quiet->clips = {"Idle"};
    quiet->clip = "Idle";
    quiet->playAutomatically = false;
    frames(1);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ClipPlayerTest, OnceClipStopsAndHoldsItsEnd) {
    ASSERT_TRUE(player->play("Bolt"));
    EXPECT_FALSE(player->isPlaying("Idle")) << "play stops the others";
    frames(5); // 0.5 s
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.5f, 1e-4);
    EXPECT_NEAR(bolt->localPosition().z, -0.5f, 1e-4);
    // Eleven frames are 1.1 s, past the end of the one-second clip, so this is the step in which
    // it finishes.
    frames(6); // past the end
    EXPECT_FALSE(player->isPlaying("Bolt"));
    EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 1) << "a finished clip still reads as past 0.9";
    EXPECT_NEAR(bolt->localPosition().z, -1, 1e-4) << "its last pose is sampled before it stops";
    // Playing it again starts over; playing a clip that still plays does not rewind it.
    player->play("Bolt");
    EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 0);
    frames(3);
    // Playing a clip that is still running is a no-op for its time: it stays at 0.3. After it has
    // finished, the same call starts it from 0.
    player->play("Bolt");
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.3f, 1e-4);
    player->stop();
    EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 0) << "stop rewinds";
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsAndStopsTheOthers) {
    frames(1);
    ASSERT_TRUE(player->crossFade("Hold", 0.5f, true));
    EXPECT_TRUE(player->isPlaying("Idle"));
    frames(1);
    // 0.1 s of a 0.5 s fade is a weight of 0.2. Idle holds y = 0 and Hold holds y = 1, so the
    // height of the bolt equals the weight of Hold.
    EXPECT_NEAR(player->state("Hold")->weight(), 0.2f, 1e-4);
    EXPECT_NEAR(player->state("Idle")->weight(), 0.8f, 1e-4);
    EXPECT_NEAR(bolt->localPosition().y, 0.2f, 1e-4) << "the poses mix by weight";
    frames(2);
    EXPECT_NEAR(bolt->localPosition().y, 0.6f, 1e-4);
    frames(2);
    EXPECT_FALSE(player->isPlaying("Idle")) << "a clip faded out stops";
    EXPECT_FLOAT_EQ(player->state("Hold")->weight(), 1);
    EXPECT_NEAR(bolt->localPosition().y, 1, 1e-4);
    frames(20);
    EXPECT_TRUE(player->isPlaying("Hold")) << "a clamped clip keeps playing";
    // After 25 frames a clamped clip still counts its time and holds its pose, whereas a "once"
    // clip stops at 1. Code that waits for a clamped clip to stop would wait for ever.
    EXPECT_GT(player->normalizedTime("Hold"), 1.5f);
}

TEST_F(ClipPlayerTest, CrossFadeWithoutStopLeavesOthersPlaying) {
    frames(1);
    player->crossFade("Hold", 0.2f, false);
    frames(5);
    EXPECT_TRUE(player->isPlaying("Idle"));
    EXPECT_TRUE(player->isPlaying("Hold"));
    // Both weights have reached 1, so the pose is their average, (0 + 1) / 2, and not the sum of
    // the two.
    EXPECT_NEAR(bolt->localPosition().y, 0.5f, 1e-4) << "two full weights share the pose";
}

TEST_F(ClipPlayerTest, QueuedClipWaitsForTheOthersToEnd) {
    player->play("Bolt");
    ASSERT_TRUE(player->playQueued("Hold"));
    // Bolt lasts 1 s and ends by itself. At 0.5 s the queued clip must still be waiting, and at
    // 1.1 s it must have taken over.
    frames(5);
    EXPECT_FALSE(player->isPlaying("Hold"));
    frames(6);
    EXPECT_TRUE(player->isPlaying("Hold"));
    EXPECT_FALSE(player->isPlaying("Bolt"));
    player->stop();
    ASSERT_TRUE(player->playQueued("Bolt")) << "nothing plays: at once";
    EXPECT_TRUE(player->isPlaying("Bolt"));
}

TEST_F(ClipPlayerTest, SpeedAndBackwardsPlay) {
    player->play("Bolt");
    player->state("Bolt")->speed = 2;
    frames(3);
    // Three frames at double speed make 0.6. From 0.5, four frames backwards lead to 0.1, and the
    // fifth reaches the start, where the clip stops.
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.6f, 1e-4);
    player->state("Bolt")->setNormalizedTime(0.5f);
    player->state("Bolt")->speed = -1;
    frames(4);
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.1f, 1e-4);
    frames(2);
    EXPECT_FALSE(player->isPlaying("Bolt")) << "backwards, it ends at its start";
    EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 0);
}

TEST_F(ClipPlayerTest, EventsFireDuringPlay) {
    rifle->addComponent<Ears>();
    player->play("Bolt");
    // The event lies at 0.5: four frames stop short of it, the sixth is past it, and the ten
    // frames after that outlast the clip without firing it again.
    frames(4);
    EXPECT_TRUE(take().empty());
    frames(2);
    EXPECT_EQ(take(), std::vector<std::string>{"shout eject"});
    frames(10);
    EXPECT_TRUE(take().empty());
}

TEST_F(ClipPlayerTest, SwitchedBackOnTheDefaultClipPlaysAgainFromItsStart) {
    // A one-shot rig (a camera sweep ending in an event) is switched off and on per use.
    rifle->addComponent<Ears>();
    player->clip = "Bolt";
    frames(12); // past the end: the event once, the clip stopped
    EXPECT_EQ(take(), std::vector<std::string>{"shout eject"});
    EXPECT_FALSE(player->isPlaying());
    rifle->setActive(false);
    frames(2);
    rifle->setActive(true);
    // The clip had stopped before the object was switched off, so switching it on again starts the
    // default clip anew, and one step brings it to 0.1.
    frames(1); // replayed at the step, then advanced by it
    EXPECT_TRUE(player->isPlaying("Bolt"));
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.1f, 1e-4);
    frames(12);
    EXPECT_EQ(take(), std::vector<std::string>{"shout eject"}) << "its event fires on the second pass too";
    // Without playAutomatically it stays as it was left.
    player->playAutomatically = false;
    rifle->setActive(false);
    // Switched off and on without a frame in between; the step that follows must not start the
    // clip, now that automatic play is off.
    rifle->setActive(true);
    frames(1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, SwitchedBackOnWhatStillPlaysOrWasJustChosenIsKept) {
    // A rifle hidden by the pause panel mid-bolt must not start its bolt over; a clip chosen
    // between the enable and the next step (a sibling's onEnable) is not replaced.
    frames(1);
    ASSERT_TRUE(player->play("Bolt"));
    frames(4);
    rifle->setActive(false);
    rifle->setActive(true);
    // The bolt was at 0.4 when it was hidden, so 0.5 means that it continued. A restart would read
    // 0.1.
    frames(1);
    EXPECT_TRUE(player->isPlaying("Bolt"));
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.5f, 1e-4) << "went on where it was";
    frames(10);
    ASSERT_FALSE(player->isPlaying());
    rifle->setActive(false);
    rifle->setActive(true);
    // Chosen after the object was enabled but before the next step. The pending automatic start
    // has to give way to it, so Idle must not play.
    ASSERT_TRUE(player->play("Hold"));
    frames(1);
    EXPECT_TRUE(player->isPlaying("Hold"));
    EXPECT_FALSE(player->isPlaying("Idle"));
}

TEST_F(ClipPlayerTest, UnknownClipsAreReportedOnceAndRefused) {
    uint64_t mark = logNextSeq();
    EXPECT_FALSE(player->play("Reload"));
    EXPECT_TRUE(logged(mark, "play of unknown clip 'Reload' (clips: Idle, Bolt, Hold)"));
    uint64_t again = logNextSeq();
    // Another method but the same unknown name: it is refused again without a second message, so
    // the report is kept per name and not per call.
    EXPECT_FALSE(player->crossFade("Reload"));
    EXPECT_FALSE(logged(again, "Reload"));
    EXPECT_FALSE(player->hasClip("Reload"));
    EXPECT_EQ(player->state("Reload"), nullptr);
    EXPECT_FLOAT_EQ(player->normalizedTime("Reload"), 0);
    EXPECT_TRUE(player->isPlaying("Idle")) << "a refused play changes nothing";

    ClipPlayer* odd = world->createObject("Odd")->addComponent<ClipPlayer>();
    odd->clips = {"Idle", "missing_clip"};
    uint64_t m2 = logNextSeq();
    // The first frame reports both problems: a clip that cannot be read and a track whose child is
    // absent. Neither stops the player, and Idle can still be played.
    frames(1);
    EXPECT_TRUE(logged(m2, "clip 'missing_clip' cannot be found or read"));
    EXPECT_TRUE(logged(m2, "clip 'Idle' on 'Odd': no child at 'Bolt'"));
    EXPECT_TRUE(odd->play("Idle"));
}

} // namespace
