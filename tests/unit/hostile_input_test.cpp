// Hostile values from the command line and the console: NaN, infinities, numbers past their
// type, durations that would run for ever. Each is refused with a message; nothing hangs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/cli_checks.h"
#include "app/console.h"
#include "app/game.h"
#include "app/validate.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace ws;

namespace {

// Tries numbers that are not finite, out of range or absurdly large at the two places where a user
// can type them. The command line is tested by running the real program in a shell and reading its
// exit status and text, the console by running single lines against an engine in this process.
// Both kinds of test check the message as well as the failure. Two further tests call the seed
// parser and the level validator directly.
struct GameRun {
    int status;
    std::string output; // standard output and standard error
};

GameRun runGame(const std::string& args) {
    // Standard input is empty, so a command that reads it gets end of file at once and does not
    // wait on a terminal. The arguments go through the shell unquoted and must hold no characters
    // special to it.
    std::string cmd = std::string(WS_BINARY) + " " + args + " 2>&1 </dev/null";
    GameRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // The pipe is read to its end before pclose, so the program cannot block on a full pipe while
    // this side waits for it to exit.
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    // A program ended by a signal gives -1, which also differs from 0. That is why the callers
    // check the message too: a crash would pass a test of the status alone.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(HostileCommandLine, NonFiniteAndOutOfRangeNumbersAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"script - --frame-dt nan", "--frame-dt: expects a finite number from 0.0001 to 1, got 'nan'"},
        {"script - --frame-dt inf", "--frame-dt: expects a finite number from 0.0001 to 1, got 'inf'"},
        {"script - --frame-dt 1e400", "--frame-dt: expects a finite number from 0.0001 to 1, got '1e400'"},
        {"script - --frame-dt 0", "--frame-dt: expects a finite number from 0.0001 to 1, got '0'"},
        {"script - --seed -1", "--seed: expects a whole number from 0 to 18446744073709551615, got '-1'"},
        {"script - --seed 18446744073709551616",
         "--seed: expects a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {"script - --seed 1e3", "--seed: expects a whole number from 0 to 18446744073709551615, got '1e3'"},
        {"validate --max-seconds nan", "--max-seconds: expects a finite number above 0 and at most 86400, got 'nan'"},
        {"validate --max-seconds -inf", "--max-seconds: expects a finite number above 0 and at most 86400, got '-inf'"},
        {"bench sim --seconds nan", "--seconds: expects a finite number above 0 and at most 86400, got 'nan'"},
        {"shot --scene 0 --frames 999999999 --out /nonexistent/x.png", "--frames: Value 999999999 not in range 1 to 216000"},
    };
    for (const Case& c : cases) {
        GameRun r = runGame(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(HostileCommandLine, TheLargestSeedIsTaken) {
    uint64_t v = 0;
    EXPECT_TRUE(parseSeed("18446744073709551615", v));
    EXPECT_EQ(v, 18446744073709551615ull);
    EXPECT_TRUE(parseSeed("0", v));
    EXPECT_EQ(v, 0u);
    // Digits alone are accepted: no sign, not even on zero, no spaces and no hexadecimal. The last
    // entry is one past the largest 64-bit value.
    for (const char* bad : {"", "-0", "+1", " 1", "1 ", "0x10", "18446744073709551616"}) EXPECT_FALSE(parseSeed(bad, v)) << bad;
}

TEST(HostileCommandLine, ValidateStopsALevelAtItsLimitInWallTimeToo) {
    registerAllTypes();
    setLogQuiet(true);
    RunOptions run;
    run.seed = 1;
    ValidateOptions v;
    v.maxWallSeconds = 0; // any frame at all overruns it
    LevelRun r = validateLevel(run, v, 1, 0);
    setLogQuiet(false);
    EXPECT_EQ(r.outcome, "timed out (wall time)");
    EXPECT_FALSE(r.completed());
    // The outcome does not tell when the run stopped. So little game time shows that the limit is
    // checked while the level runs, not once it has ended.
    EXPECT_LT(r.gameSeconds, 0.1);
}

class HostileConsole : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        console = std::make_unique<Console>(*world);
        // Replaces the console's output with a function that drops it; the tests read the message
        // that run hands back.
        console->out = [](const std::string&) {};
    }
    void TearDown() override {
        // The console was built on a reference to the engine, so it has to go first.
        console.reset();
        world.reset();
        setLogQuiet(false);
    }
    std::unique_ptr<Engine> world;
    std::unique_ptr<Console> console;
};

TEST_F(HostileConsole, DurationsScalesAndCountsOutOfRangeAreRefused) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait 1e9", "the wait must be 0 to 3600 seconds, got '1e9'"},
        {"wait -1", "the wait must be 0 to 3600 seconds, got '-1'"},
        {"wait-real 4000", "the wait must be 0 to 3600 seconds, got '4000'"},
        {"until 1 == 2 within 1e300", "within must be 0 to 3600 seconds, got '1e300'"},
        {"frames 99999999999", "frames needs a whole number from 0 to 216000"},
        {"frames 99999999999999999999", "frames needs a whole number from 0 to 216000"},
        {"set time.scale 1000", "time.scale expects a number from 0 to 100"},
        {"set time.scale -1", "time.scale expects a number from 0 to 100"},
        {"set time.fixed 1e-300", "time.fixed expects a number from 0.0001 to 1"},
        {"wait nan", "unknown name 'nan'"},
        {"set time.scale 1e400", "unknown name '1e400'"},
    };
    // Status 2 means the line was refused. The two long frame counts overflow 32 and 64 bits in
    // turn, and must not wrap round to a count that looks valid.
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(console->run(c.line, message), 2) << c.line;
        EXPECT_EQ(message, c.message) << c.line;
    }
    std::string message;
    // The table tried to set the scale to 1000, -1 and 1e400; it still has its starting value, so
    // a refused set changes nothing.
    EXPECT_EQ(console->run("expect time.scale == 1", message), 0) << message;
}

TEST_F(HostileConsole, AScaleTooSmallToMoveGameTimeCountsAsFrozen) {
    // Each scale lies within 0 to 100, so setting it succeeds; it is the wait, counted in game
    // time, that could never end.
    for (const char* scale : {"0", "1e-300", "0.0000009"}) {
        std::string message;
        ASSERT_EQ(console->run(std::string("set time.scale ") + scale, message), 0) << message;
        EXPECT_EQ(console->run("wait 1", message), 2) << scale;
        EXPECT_EQ(message, "game time stood still (time scale 0, or too small to move it) for 10 s of real time") << scale;
    }
    std::string message;
    // At this scale 0.01 s of game time takes 0.01 / 0.001 = 10 s of real time, as long as the
    // limit above. The wait still succeeds, because the limit is for time that stands still, not
    // for time that is slow.
    ASSERT_EQ(console->run("set time.scale 0.001", message), 0);
    EXPECT_EQ(console->run("wait 0.01", message), 0) << message;
}

} // namespace
