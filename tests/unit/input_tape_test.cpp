// The input record and the tape: a record survives its bytes, a damaged or cut record is
// refused with a message that says what is wrong, and a played-back scene reads the input,
// the random draws and the clock it read when it was recorded, with the store left alone.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_record.h"
#include "platform/input_tape.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scenes.h"
#include "platform/store.h"

using namespace ws;

namespace {

// Checks the input record as bytes and the tape that records and replays it in a running engine.
// The record tests build one sample by hand, write it, read it back, and then damage the bytes in
// several ways. The tape tests load a small scene, feed known input frame by frame and replay it.
// A replay has a fixed order: play is asked for first, and the next load of the same scene,
// carried out by the following runFrame, restores the start and begins it.
InputRecord sampleRecord() {
    InputRecord r;
    r.start.scene = 3;
    r.start.random = {{11, 22, 33, 44}};
    r.start.clock.time.gameTime = 12.5;
    r.start.clock.time.timeScale = 0.1;
    r.start.clock.time.fixedDeltaTime = 0.0075;
    r.start.clock.fixedAccumulator = 0.004;
    r.start.input.fed.pointer[0] = 640;
    r.start.input.keys.push_back({uint16_t(Key::R), 8});
    // Two separate bits, so the byte reads back as 9 and the loss of either would show.
    r.start.input.buttons[0] = 1 | 8;
    // An entry is a text flag, a number and a text. One of each kind is stored, as the two have to
    // come back as different types.
    r.start.store["reward"] = {false, 200, ""};
    r.start.store["username"] = {true, 0, "ann"};
    InputRecord::Frame f;
    f.realDt = 1.0 / 60;
    f.fed.pointer[0] = 100;
    f.fed.pointer[1] = 50;
    f.fed.axes[0] = -0.25f;
    f.fed.buttonHeld = 1;
    // Keys of all frames share one list, and a frame names its slice by first index and count.
    // This frame owns entry 0; the next starts at 1 and owns none.
    f.keyFirst = 0;
    f.keyCount = 1;
    r.frames.push_back(f);
    // The same variable is changed and pushed again, so the second frame keeps the pointer and the
    // axis of the first.
    f.realDt = 0.02;
    f.fed.buttonHeld = 0;
    f.fed.buttonPulse = 2;
    f.fed.padAxes[size_t(PadAxis::RightX)] = 0.5f;
    f.keyFirst = 1;
    f.keyCount = 0;
    f.holds = uint8_t(kPauseByFocus);
    r.frames.push_back(f);
    r.keys.push_back({uint16_t(Key::LeftShift), 1});
    InputRecord::Event aim;
    aim.frame = 1;
    aim.kind = InputRecord::EventKind::Aim;
    aim.point[0] = 1.5f;
    aim.point[2] = -30;
    r.events.push_back(aim);
    InputRecord::Event click;
    click.frame = 2;
    click.kind = InputRecord::EventKind::Click;
    // The path is an array of fixed size; snprintf cuts a longer text to fit and still ends it
    // with a zero.
    std::snprintf(click.path, sizeof click.path, "UI/infoPanel/Start");
    r.events.push_back(click);
    return r;
}

} // namespace

TEST(InputRecordTest, ReadsBackWhatItWrote) {
    const std::string bytes = sampleRecord().serialize();
    std::string why;
    std::optional<InputRecord> r = InputRecord::parse(bytes, why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->start.scene, 3);
    EXPECT_EQ(r->start.random.s[0], 11u);
    EXPECT_EQ(r->start.random.s[3], 44u);
    // Compared exactly, not within a tolerance: 0.1 and 1/60 have no exact binary form, so any
    // rounding on the way to bytes and back would show.
    EXPECT_EQ(r->start.clock.time.gameTime, 12.5);
    EXPECT_EQ(r->start.clock.time.timeScale, 0.1);
    EXPECT_EQ(r->start.clock.time.fixedDeltaTime, 0.0075);
    EXPECT_EQ(r->start.clock.fixedAccumulator, 0.004);
    EXPECT_EQ(r->start.input.fed.pointer[0], 640.0f);
    ASSERT_EQ(r->start.input.keys.size(), 1u);
    EXPECT_EQ(r->start.input.keys[0].code, Key::R);
    EXPECT_EQ(r->start.input.keys[0].bits, 8);
    EXPECT_EQ(r->start.input.buttons[0], 9);
    EXPECT_EQ(r->start.store.at("reward").number, 200);
    EXPECT_TRUE(r->start.store.at("username").isText);
    EXPECT_EQ(r->start.store.at("username").text, "ann");
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[0].realDt, 1.0 / 60);
    EXPECT_EQ(r->frames[0].fed.pointer[1], 50.0f);
    EXPECT_EQ(r->frames[0].fed.axes[0], -0.25f);
    EXPECT_EQ(r->frames[0].fed.buttonHeld, 1);
    EXPECT_EQ(r->frames[1].fed.buttonPulse, 2);
    EXPECT_EQ(r->frames[1].fed.padAxes[size_t(PadAxis::RightX)], 0.5f);
    EXPECT_EQ(r->frames[0].holds, 0);
    EXPECT_EQ(r->frames[1].holds, kPauseByFocus) << "the frame ran with the window away";
    ASSERT_EQ(r->keys.size(), 1u);
    EXPECT_EQ(r->keys[0].code, Key::LeftShift);
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0].kind, InputRecord::EventKind::Aim);
    EXPECT_EQ(r->events[0].point[2], -30.0f);
    EXPECT_STREQ(r->events[1].path, "UI/infoPanel/Start");
    // Covers written fields that have no check of their own above, such as the first coordinate of
    // the aim point.
    EXPECT_EQ(r->serialize(), bytes) << "a record read back writes the same bytes";
}

TEST(InputRecordTest, RefusesDamagedRecordsSayingWhy) {
    const std::string good = sampleRecord().serialize();
    std::string flipped = good;
    // One bit changes and the length stays the same, so the check sum has to catch it.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
    std::string version = good;
    // The byte at index 5 is read as the version. Changing it must give the message about the
    // version, which tells a user more than a check sum error would.
    version[5] = 9;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "not an input record"},
        {"another file", "{\"scenes\": []}", "not an input record"},
        {"magic only", good.substr(0, 6), "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"last byte missing", good.substr(0, good.size() - 1), "check sum does not match"},
        {"a byte changed", flipped, "check sum does not match"},
        {"unknown version", version, "version 9 is not known"},
        {"bytes added", good + "x", "check sum does not match"},
    };
    for (const Case& c : cases) {
        // Parsing must fail and also give the right reason: half a record is "cut short", while
        // one that lacks just its last byte is told apart by the check sum.
        std::string why;
        EXPECT_FALSE(InputRecord::parse(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
    }
}

namespace {

/// A world on a folder of two empty scenes, headless.
struct TapeWorld {
    // Declared before the engine, so it is destroyed after it and the folder outlives its user.
    TempDir assets{"wildscope-tape-assets"};
    std::unique_ptr<Engine> world;
    TapeWorld() {
        registerAllTypes();
        setLogQuiet(true);
        std::filesystem::create_directories(assets.path() / "scenes");
        // Both scenes name the same file, so they differ in name and index but not in content. A
        // tape that tells them apart must go by which scene was loaded.
        std::ofstream(assets.path() / "scenes" / "build.json")
            << R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": "a.json"}]})";
        std::ofstream(assets.path() / "scenes" / "a.json") << R"({"name": "A", "objects": [{"name": "Thing"}]})";
        EngineConfig c;
        c.assetDir = assets.path();
        world = std::make_unique<Engine>(c);
    }
    ~TapeWorld() { setLogQuiet(false); }
};

/// What a frame's game code would read: the pointer, an edge, a held button, an axis, a draw, the clock.
struct Seen {
    float pointerX;
    bool rDown, fireHeld;
    float lookX, draw;
    double gameTime;
    // Compares the floating-point members exactly, since a replay has to reproduce each value and
    // not just come close.
    bool operator==(const Seen&) const = default;
};

// Reading is not free of effects: random().value() takes a draw and moves the generator on. The
// recorded and the replayed run must therefore both call this once per frame, or their draws drift
// apart.
Seen look(Engine& w) {
    Input& in = w.module<Input>();
    return {in.mousePosition().x, in.getKeyDown(Key::R), in.getButton("Fire1"), in.getAxis("Mouse X"),
            w.random().value(), w.time().gameTime};
}

/// Frame i's input as a script would feed it.
void feed(Input& in, int i) {
    in.setMousePosition({float(100 + 7 * i), 300, 0});
    // Over twelve frames this presses R before frames 2 and 7; Fire1 is down for frames 3 to 8.
    if (i % 5 == 2) in.pressKey(Key::R);
    in.setButton("Fire1", i >= 3 && i < 9);
    in.setAxis("Mouse X", float(i % 4) * 0.5f);
}

} // namespace

TEST(InputTapeTest, PlaysBackTheRecordedFramesInPlaceOfTheLiveInput) {
    TapeWorld t;
    Engine& w = *t.world;
    Input& in = w.module<Input>();
    InputTape& tape = w.module<InputTape>();
    // Set before the load, so that the value belongs to the state the recording starts from.
    w.store().setInt("reward", 300);
    ASSERT_TRUE(w.scenes().load(0));
    w.runFrame(); // the load
    ASSERT_EQ(tape.phase(), InputTape::Phase::Recording);
    std::vector<Seen> recorded;
    for (int i = 0; i < 12; ++i) {
        feed(in, i);
        w.runFrame(i % 3 ? 1.0 / 60 : 1.0 / 30); // uneven frames, as a window gives
        recorded.push_back(look(w));
    }
    // Twelve and not thirteen: the frame that carried out the load is not counted.
    EXPECT_EQ(tape.framesRecorded(), 12u);

    std::string why;
    // The arguments are the number of frames to replay and the frame up to which to run fast; 0
    // gives normal speed throughout.
    ASSERT_TRUE(tape.play(12, 0, why)) << why;
    w.scenes().load(0);
    w.runFrame(); // the load puts the start back
    EXPECT_EQ(tape.phase(), InputTape::Phase::Playing);
    EXPECT_TRUE(w.store().sandboxed());
    // Writes go to a sandbox while the tape plays. The last checks find 300 again once it has
    // ended.
    w.store().setInt("reward", 999); // what the replay writes is dropped
    std::vector<Seen> replayed;
    for (int i = 0; i < 12; ++i) {
        // The live input is ignored while the tape plays.
        in.setMousePosition({5, 5, 0});
        in.setButton("Fire1", false);
        in.setAxis("Mouse X", -1);
        // Deliberately unlike the recorded frame lengths. The game times match all the same, so
        // the tape's own lengths are the ones used.
        w.runFrame(0.25);
        replayed.push_back(look(w));
    }
    EXPECT_EQ(replayed, recorded);
    // The tape goes idle within the frame that plays its last entry, with no extra frame to close
    // it.
    EXPECT_EQ(tape.phase(), InputTape::Phase::Idle);
    EXPECT_FALSE(w.store().sandboxed());
    EXPECT_EQ(w.store().getInt("reward"), 300);
    // The live input is back.
    in.setMousePosition({5, 5, 0});
    w.runFrame();
    EXPECT_EQ(in.mousePosition().x, 5.0f);
}

TEST(InputTapeTest, HoldsThePictureWithoutMovingTheWorldAndRunsFastWhenAsked) {
    TapeWorld t;
    Engine& w = *t.world;
    Input& in = w.module<Input>();
    InputTape& tape = w.module<InputTape>();
    ASSERT_TRUE(w.scenes().load(0));
    w.runFrame();
    for (int i = 0; i < 20; ++i) {
        feed(in, i);
        w.runFrame();
    }
    std::string why;
    // Twenty frames, the first sixteen at high speed.
    ASSERT_TRUE(tape.play(20, 16, why)) << why;
    w.scenes().load(0);
    w.runFrame();
    w.runFrame(); // fast: eight recorded frames in one
    EXPECT_EQ(tape.framesPlayed(), 8u);
    w.runFrame(); // fast up to frame 16, then one a frame
    EXPECT_EQ(tape.framesPlayed(), 16u);
    w.runFrame();
    EXPECT_EQ(tape.framesPlayed(), 17u);
    // Noted so that the held frames can be shown to move neither game time nor the frame count.
    const double at = w.time().gameTime;
    const int64_t frames = w.time().frameCount;
    tape.hold(0.06);
    // Three frames make 0.05 s, still short of the 0.06 s hold. A fourth reaches about 0.067 s, so
    // the two frames after the loop end the hold and play one entry between them.
    for (int i = 0; i < 3; ++i) w.runFrame(1.0 / 60);
    EXPECT_EQ(w.time().gameTime, at);
    EXPECT_EQ(w.time().frameCount, frames);
    EXPECT_EQ(tape.framesPlayed(), 17u);
    w.runFrame(1.0 / 60); // the hold is over
    w.runFrame(1.0 / 60);
    EXPECT_EQ(tape.framesPlayed(), 18u);
}

TEST(InputTapeTest, ALoadOfAnotherSceneDropsTheReplay) {
    TapeWorld t;
    Engine& w = *t.world;
    InputTape& tape = w.module<InputTape>();
    std::string why;
    EXPECT_FALSE(tape.play(1, 0, why));
    EXPECT_EQ(why, "nothing has been recorded yet");
    ASSERT_TRUE(w.scenes().load(0));
    w.runFrame();
    // The first frame carried out the load; this one is the single frame on the tape, so a request
    // for five must fail and one for a single frame succeed.
    w.runFrame();
    EXPECT_FALSE(tape.play(5, 0, why)) << "only one frame was recorded";
    ASSERT_TRUE(tape.play(1, 0, why));
    // A replay of scene 0 is waiting when scene 1 loads. It has to be given up and the sandbox
    // lifted, or later writes to the store would be lost.
    w.scenes().load(1);
    w.runFrame();
    EXPECT_EQ(tape.phase(), InputTape::Phase::Recording) << "the other scene is recorded afresh";
    EXPECT_FALSE(w.store().sandboxed());
}
