// Touch controls: one-frame presses, held buttons and keys, axes, the pointer, unknown names
// and the console commands that feed them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/console.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"

using namespace ws;

namespace {

// Drives the input module as the game sees it, partly through console lines and partly by direct
// calls, with an engine that has no assets. Buttons, keys, the pointer and the controller are fed
// first and read after the next runFrame, which turns what was fed into held, down and up
// readings. Named axes are the exception and read their new value at once. The later tests cover
// the controller: its dead zone, triggers that act as buttons, unplugging, and its console
// commands.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = "/nonexistent";
        world = std::make_unique<Engine>(c);
        console = std::make_unique<Console>(*world);
        in = &world->module<Input>();
        // Taken last, so that searches of the log skip what the engine wrote while starting.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The console holds a reference to the engine and must go before it.
        console.reset();
        world.reset();
        setLogQuiet(false);
    }
    // Returns the console's status, 0 for a line carried out and 2 for one refused. The message is
    // copied out when the caller asks for it.
    int run(const std::string& line, std::string* msg = nullptr) {
        std::string m;
        int s = console->run(line, m);
        if (msg) *msg = m;
        return s;
    }

    std::unique_ptr<Engine> world;
    std::unique_ptr<Console> console;
    // Borrowed from the engine, which owns the module; not valid once the engine is reset.
    Input* in = nullptr;
    uint64_t mark = 0;
};

// What a button or key reads on one frame: held, went down, came up.
struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};
// Lets the test library print a failed comparison as words. It has to stand in the same namespace
// as Reading to be found.
std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

TEST_F(InputTest, PressHoldsForExactlyOneFrameThenReleases) {
    // The same sequence for a named button and for a key, fed through the console.
    struct Case {
        const char* line;
        // Each case reads through its own function, because named buttons, keys, key numbers and
        // mouse buttons have separate calls; the expected sequence is the same for all of them.
        std::function<Reading(Input&)> read;
    };
    std::vector<Case> cases{
        {"press Fire1",
         [](Input& i) {
             return Reading{i.getButton("Fire1"), i.getButtonDown("Fire1"), i.getButtonUp("Fire1")};
         }},
        {"press R",
         [](Input& i) {
             return Reading{i.getKey(Key::R), i.getKeyDown(Key::R), i.getKeyUp(Key::R)};
         }},
        {"press LeftShift",
         [](Input& i) {
             return Reading{i.getKey(304), i.getKeyDown(304), i.getKeyUp(304)};
         }},
        {"press Mouse0",
         [](Input& i) {
             return Reading{i.getMouseButton(0), i.getMouseButtonDown(0), i.getMouseButtonUp(0)};
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.line), 0) << c.line;
        // A press waits for the next frame, so game code sees the change at a frame boundary and
        // not halfway through a frame.
        EXPECT_EQ(c.read(*in), (Reading{false, false, false})) << c.line << ": nothing before the next frame";
        world->runFrame();
        EXPECT_EQ(c.read(*in), (Reading{true, true, false})) << c.line << ": pressed on the next frame";
        world->runFrame();
        // The up edge comes on the frame after the press, when the button already reads as not
        // held.
        EXPECT_EQ(c.read(*in), (Reading{false, false, true})) << c.line << ": released after it";
        world->runFrame();
        EXPECT_EQ(c.read(*in), (Reading{false, false, false})) << c.line;
    }
}

TEST_F(InputTest, TwoPressesInARowAreTwoPresses) {
    // A press right after a press lets go for one frame between them, as a finger must.
    int downs = 0;
    // The second press arrives while the first is still down. Frame 0 goes down, frame 1 lets go
    // and frame 2 goes down again; the remaining frames would show a third press if there were
    // one.
    for (int f = 0; f < 6; ++f) {
        if (f == 0 || f == 1) {
            ASSERT_EQ(run("press Jump"), 0);
        }
        world->runFrame();
        downs += in->getButtonDown("Jump");
    }
    EXPECT_EQ(downs, 2);
}

TEST_F(InputTest, HoldKeepsItDownUntilRelease) {
    ASSERT_EQ(run("hold Fire2"), 0);
    ASSERT_EQ(run("hold Z"), 0);
    int downs = 0, ups = 0, held = 0;
    for (int f = 0; f < 5; ++f) {
        world->runFrame();
        // Both edges are added up over five frames, so a down edge that repeated while held would
        // push the sum past 2.
        downs += in->getButtonDown("Fire2") + in->getKeyDown(Key::Z);
        // Counts a frame when both are held, so 5 means that neither dropped out.
        held += in->getButton("Fire2") && in->getKey(Key::Z);
    }
    EXPECT_EQ(downs, 2) << "one down edge each";
    EXPECT_EQ(held, 5);
    // A press while held changes nothing: it is already down.
    ASSERT_EQ(run("press Fire2"), 0);
    world->runFrame();
    EXPECT_FALSE(in->getButtonDown("Fire2"));
    ASSERT_EQ(run("release Fire2"), 0);
    ASSERT_EQ(run("release Z"), 0);
    // Three frames and not one, so that an up edge which repeated would be counted too.
    for (int f = 0; f < 3; ++f) {
        world->runFrame();
        ups += in->getButtonUp("Fire2") + in->getKeyUp(Key::Z);
        EXPECT_FALSE(in->getButton("Fire2"));
    }
    EXPECT_EQ(ups, 2);
}

TEST_F(InputTest, AxisKeepsItsValueAndRefusesNonsense) {
    ASSERT_EQ(run("axis \"Mouse X\" 0.25"), 0);
    ASSERT_EQ(run("axis Horizontal -1"), 0);
    for (int f = 0; f < 3; ++f) {
        world->runFrame();
        EXPECT_FLOAT_EQ(in->getAxis("Mouse X"), 0.25f);
        EXPECT_FLOAT_EQ(in->getAxisRaw("Horizontal"), -1.0f);
    }
    ASSERT_EQ(run("axis \"Mouse X\" 0"), 0);
    // Read without a frame in between: an axis takes its value at once, unlike buttons and the
    // pointer.
    EXPECT_FLOAT_EQ(in->getAxis("Mouse X"), 0.0f);
    // Not a number and infinity are refused by the return value, and the axis stays at the 0 it
    // had.
    EXPECT_FALSE(in->setAxis("Vertical", std::nanf("")));
    EXPECT_FALSE(in->setAxis("Vertical", INFINITY));
    EXPECT_FLOAT_EQ(in->getAxis("Vertical"), 0.0f) << "a bad value keeps the old one";
    EXPECT_TRUE(logContainsSince(mark, "INPUT: setAxis: axis 'Vertical' given a value that is not finite"));
}

TEST_F(InputTest, UnknownNamesReadZeroAndAreReportedOnce) {
    // Asked several times, as a game would ask in every frame. An unknown name or code, negative
    // ones included, reads as released or 0 and does not stop the game.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(in->getButton("Fire3"));
        EXPECT_FALSE(in->getButtonDown("Fire3"));
        EXPECT_FLOAT_EQ(in->getAxis("Mouse Z"), 0.0f);
        EXPECT_FALSE(in->getKey(9999));
        EXPECT_FALSE(in->getKeyDown(-1));
    }
    EXPECT_TRUE(logContainsSince(mark, "INPUT: unknown button 'Fire3'"));
    EXPECT_TRUE(logContainsSince(mark, "INPUT: unknown axis 'Mouse Z'"));
    EXPECT_TRUE(logContainsSince(mark, "INPUT: unknown key code 9999 reads as not pressed"));
    // Said once: a game reading a misspelt name every frame must not flood the log.
    uint64_t after = logNextSeq();
    EXPECT_FALSE(in->getButton("Fire3"));
    EXPECT_FALSE(logContainsSince(after, "Fire3"));
    // A name the game defines is known from then on.
    in->defineButton("Fire3");
    EXPECT_TRUE(in->setButton("Fire3", true));
    // The button was set after it was defined, but its down edge still needs a frame to appear.
    world->runFrame();
    EXPECT_TRUE(in->getButtonDown("Fire3"));
}

TEST_F(InputTest, KeyNamesAndTheGamesCodes) {
    struct Case {
        const char* name;
        int code;
    };
    // Letters and digits have their lower-case ASCII codes, so R and r both give 114 and 7 gives
    // 55. A name that is unknown, empty or too long gives -1.
    for (Case c :
         {Case{"LeftShift", 304}, Case{"R", 114}, Case{"r", 114}, Case{"Q", 113}, Case{"Z", 122}, Case{"X", 120},
          Case{"C", 99}, Case{"V", 118}, Case{"Tab", 9}, Case{"Return", 13}, Case{"Escape", 27}, Case{"7", 55},
          Case{"Mouse0", 323}, Case{"Shift", -1}, Case{"", -1}, Case{"RR", -1}, Case{"?", -1}}) {
        EXPECT_EQ(keyCodeByName(c.name), c.code) << c.name;
        // Skips -1, which has no name. The round trip compares codes and not texts, because "R"
        // and "r" share one code and so one name.
        if (c.code >= 0) {
            EXPECT_EQ(keyCodeByName(keyName(c.code)), c.code) << "round trip of " << c.name;
        }
    }
    // A code without a key gives an empty name.
    EXPECT_EQ(keyName(1000), "");
}

TEST_F(InputTest, PointerStartsAtTheCentreAndMoves) {
    // The centre of the default 1280 x 720 screen.
    EXPECT_EQ(in->mousePosition(), (Vec3{640, 360, 0}));
    ASSERT_EQ(run("pointer 100 50.5"), 0);
    EXPECT_EQ(in->mousePosition(), (Vec3{640, 360, 0})) << "takes effect at the next frame";
    world->runFrame();
    EXPECT_EQ(in->mousePosition(), (Vec3{100, 50.5f, 0}));
    // The movement is the new position less the old: 100 - 640 = -540 and 50.5 - 360 = -309.5.
    EXPECT_EQ(in->mouseDelta(), (Vec3{-540, -309.5f, 0}));
    world->runFrame();
    // Movement belongs to one frame; without a new position it falls back to zero.
    EXPECT_EQ(in->mouseDelta(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(in->setMousePosition({NAN, 3, 0}));
    EXPECT_TRUE(in->cursorVisible());
    EXPECT_EQ(in->cursorLockState(), CursorLock::None);
}

TEST_F(InputTest, ConsoleRefusesWhatItCannotFeed) {
    struct Case {
        const char* line;
        const char* message;
    };
    for (Case c : {Case{"press Fire3", "press: unknown button or key 'Fire3'"}, Case{"hold", "usage: hold NAME"},
                   Case{"release Shift", "release: unknown button or key 'Shift'"},
                   Case{"axis \"Mouse Z\" 1", "axis: unknown axis 'Mouse Z' (\"Mouse X\""},
                   Case{"axis Horizontal \"fast\"", "axis: the value must be a number"},
                   Case{"pointer 1281 10", "pointer: 1281 10 is outside the 1280 x 720 screen"},
                   Case{"pointer -1 10", "outside the 1280 x 720 screen"}, Case{"pointer 10", "usage: pointer X Y"}}) {
        std::string msg;
        EXPECT_EQ(run(c.line, &msg), 2) << c.line;
        // Looks for a part of the message, since some replies go on after the text given here,
        // such as the one that lists the known axes.
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
    }
    // The limits are inclusive: 1280 is accepted, while 1281 was refused above.
    EXPECT_EQ(run("pointer 1280 720"), 0) << "the far corner is on the screen";
}

TEST(InputScreen, PointerFollowsTheConfiguredScreen) {
    registerAllTypes();
    setLogQuiet(true);
    EngineConfig c;
    c.assetDir = "/nonexistent";
    // The screen size is set before the engine is built, so this test makes its own and does not
    // use the fixture. The pointer then starts at 2400 / 2 and 1080 / 2.
    c.screenWidth = 2400;
    c.screenHeight = 1080;
    Engine world(c);
    Console console(world);
    EXPECT_EQ(world.module<Input>().mousePosition(), (Vec3{1200, 540, 0}));
    std::string msg;
    // x 2000 would be off the default screen, so accepting it shows that the configured size is
    // used. The next line goes past the height of 1080.
    EXPECT_EQ(console.run("pointer 2000 1000", msg), 0) << msg;
    EXPECT_EQ(console.run("pointer 2000 1100", msg), 2);
    setLogQuiet(false);
}

// ---- the game controller ---------------------------------------------------------------

TEST(PadDeadZone, RescalesPastTheZone) {
    struct Case {
        float in, out;
    };
    // The zone ends at 0.2, and what lies beyond it is stretched to fill 0 to 1: 0.6 gives (0.6 -
    // 0.2) / 0.8 = 0.5. Values past 1 are held at 1, the sign is kept, and a value that is not a
    // number reads as 0.
    const Case cases[] = {{0, 0}, {0.2f, 0}, {-0.19f, 0}, {0.6f, 0.5f}, {-0.6f, -0.5f}, {1, 1}, {-1, -1}, {1.7f, 1},
                          {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(padDeadZone(c.in), c.out) << c.in;
}

TEST_F(InputTest, PadTriggersAreButtonsPastHalfway) {
    in->setPadAxis(PadAxis::RightTrigger, 0.4f);
    world->runFrame();
    EXPECT_FALSE(in->padButton(PadButton::RightTrigger));
    // A trigger reads as it was fed. With the dead zone of the sticks, 0.4 would have come out as
    // 0.25.
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::RightTrigger), 0.4f);
    // Exactly half already counts as pressed.
    in->setPadAxis(PadAxis::RightTrigger, 0.5f);
    world->runFrame();
    EXPECT_TRUE(in->padButtonDown(PadButton::RightTrigger));
    // A trigger pulled past halfway also counts as a key for code that waits for any key.
    EXPECT_TRUE(in->anyKeyDown());
    world->runFrame();
    EXPECT_TRUE(in->padButton(PadButton::RightTrigger));
    EXPECT_FALSE(in->padButtonDown(PadButton::RightTrigger));
    in->setPadAxis(PadAxis::RightTrigger, 0);
    world->runFrame();
    EXPECT_TRUE(in->padButtonUp(PadButton::RightTrigger));
    // Triggers never read below 0; sticks keep their sign and are held to -1..1.
    in->setPadAxis(PadAxis::LeftTrigger, -0.7f);
    in->setPadAxis(PadAxis::LeftX, -3);
    world->runFrame();
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::LeftTrigger), 0);
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::LeftX), -1);
}

TEST_F(InputTest, PadUnpluggedMidPressLetsGo) {
    in->setPadConnected(true);
    in->setPadButton(PadButton::A, true);
    // Pulled fully, the trigger is held as a button too, so unplugging has to release both this
    // and the real button A.
    in->setPadAxis(PadAxis::RightTrigger, 1);
    in->setPadAxis(PadAxis::RightX, 0.9f);
    world->runFrame();
    ASSERT_TRUE(in->padButton(PadButton::A));
    ASSERT_TRUE(in->padButton(PadButton::RightTrigger));
    // Nothing is released by hand. The disconnection itself must produce the up edges on the next
    // frame and centre the stick, or a shot or a turn would go on with no controller there.
    in->setPadConnected(false);
    world->runFrame();
    EXPECT_FALSE(in->padConnected());
    EXPECT_TRUE(in->padButtonUp(PadButton::A));
    EXPECT_TRUE(in->padButtonUp(PadButton::RightTrigger));
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::RightX), 0);
}

TEST_F(InputTest, PadRefusesValuesThatAreNotNumbers) {
    in->setPadAxis(PadAxis::RightY, 0.6f);
    EXPECT_FALSE(in->setPadAxis(PadAxis::RightY, std::nanf("")));
    EXPECT_FALSE(in->setPadAxis(PadAxis::RightY, INFINITY));
    world->runFrame();
    // The 0.6 fed first is still in force and reads as 0.5 past the dead zone, so the two refused
    // values changed nothing.
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::RightY), 0.5f);
    EXPECT_TRUE(logContainsSince(mark, "setPadAxis: axis RY given a value that is not finite"));
}

TEST_F(InputTest, PadConsoleCommands) {
    struct Case {
        const char* line;
        int status;
        const char* message; // part of the reply for a refused line
    };
    // All lines run before a single frame, in this order. LB is held and let go again with no
    // frame between, so it must not read as held; A is pressed before the controller is connected
    // and must still arrive.
    const Case cases[] = {
        {"pad press A", 0, ""},
        {"pad hold LB", 0, ""},
        {"pad release LB", 0, ""},
        {"pad axis LT 0.25", 0, ""},
        {"pad connect", 0, ""},
        {"pad press Z", 2, "unknown button 'Z'"},
        {"pad axis RZ 0.5", 2, "unknown axis 'RZ'"},
        {"pad axis LT -0.5", 2, "LT reads 0 to 1, got -0.5"},
        {"pad axis RX nope", 2, "unknown name 'nope'"},
        {"pad axis RX", 2, "pad axis AXIS VALUE"},
        {"pad wiggle", 2, "unknown 'wiggle'"},
        {"pad", 2, "pad: expects"},
    };
    for (const Case& c : cases) {
        std::string msg;
        EXPECT_EQ(run(c.line, &msg), c.status) << c.line;
        // For an accepted line the expected text is empty and this always holds; the status is the
        // real check there.
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
    }
    world->runFrame();
    EXPECT_TRUE(in->padConnected());
    EXPECT_TRUE(in->padButtonDown(PadButton::A));
    EXPECT_FALSE(in->padButton(PadButton::LeftShoulder));
    // The later line that asked for -0.5 was refused, so the earlier 0.25 stands.
    EXPECT_FLOAT_EQ(in->padAxis(PadAxis::LeftTrigger), 0.25f);
}

} // namespace
