// Device services: addresses, reachability, memory, the clock, focus and quit events,
// the dialogs, and the console commands that drive them.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>

#include "app/console.h"
#include "app/game.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"

using namespace ws;

namespace {

/// Notes the application events it gets.
class AppEvents : public Behaviour {
public:
    // Words in the order of arrival. Tests compare the whole list, so a repeated or misplaced
    // event fails as surely as a lost one.
    std::vector<std::string> got;
    void onApplicationFocus(bool f) override { got.push_back(f ? "focus" : "unfocus"); }
    void onApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void onApplicationQuit() override { got.push_back("quit"); }
};

// Gives each test its own engine, and so its own Device, clock and dialog queue. Callbacks handed
// to the device may capture a test's locals, which are gone by the time TearDown destroys the
// engine, so nothing may call them during that shutdown.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so registering the types has to bear repetition within one
        // process. Tests look components up by name, such as "DialogButton" and "Canvas".
        registerAllTypes();
        // Quiet does not stop the recording: logged() still finds the lines written from here on.
        setLogQuiet(true);
        EngineConfig c;
        c.assetDir = std::string(WS_TEST_DATA_DIR) + "/assets";
        world = std::make_unique<Engine>(c);
        // Taken after the engine is built, so logged() does not match lines from earlier tests or
        // from start-up.
        mark = logNextSeq();
    }
    void TearDown() override {
        // The engine goes first, so that whatever it logs while shutting down is still quiet.
        world.reset();
        setLogQuiet(false);
    }
    Device& device() { return world->module<Device>(); }
    bool logged(const std::string& s) { return logContainsSince(mark, s); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame();
    }

    std::unique_ptr<Engine> world;
    uint64_t mark = 0;
};

struct UrlCase {
    const char* url;
    bool opens;
    // Matched as a substring, so the full wording of a reason can change around it. Not looked at
    // when the address opens.
    const char* why; // part of the reason when refused
};

TEST_F(DeviceTest, OnlyWebAndStoreAddressesOpen) {
    const UrlCase cases[] = {
        {"https://play.google.com/store/apps/details?id=com.maker.wildscope", true, ""},
        {"http://example.com", true, ""},
        {"market://details?id=com.maker.wildscope", true, ""},
        {"HTTPS://EXAMPLE.COM/a%20b", true, ""},
        {"file:///etc/passwd", false, "not 'file'"},
        {"javascript:alert(1)", false, "not 'javascript'"},
        {"ftp://example.com", false, "not 'ftp'"},
        {"", false, "empty"},
        {"example.com", false, "no scheme"},
        {"https:", false, "names no host"},
        {"https:///etc", false, "names no host"},
        {"market:details?id=x", false, "names no host"},
        {"https://example.com/a b", false, "character"},
        {"https://example.com/\"; rm -rf ~", false, "character"},
        {"https://example.com/$(reboot)`x`", false, "character"},
        {"https://example.com/\n", false, "character"},
        {"https://example.com/%zz", false, "two hexadecimal digits"},
    };
    for (const UrlCase& c : cases) {
        std::string why;
        EXPECT_EQ(Device::isOpenableUrl(c.url, &why), c.opens) << c.url;
        if (!c.opens) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
        }
    }
    // An otherwise valid address of 14 + 2100 = 2114 characters is refused for its length. The
    // reason pointer may be left out.
    EXPECT_FALSE(Device::isOpenableUrl("https://x.com/" + std::string(2100, 'a')));
}

TEST_F(DeviceTest, AddressesAreRecordedHeadlessAndReachOnlyTheOpener) {
    // No window: nothing launches, the address is recorded.
    EXPECT_TRUE(device().openUrl("market://details?id=com.maker.wildscope"));
    EXPECT_EQ(device().lastOpenedUrl(), "market://details?id=com.maker.wildscope");
    EXPECT_TRUE(logged("recorded"));

    std::vector<std::string> launched;
    bool works = true;
    // The lambda holds works by reference, so flipping the variable later changes what this same
    // opener reports.
    device().setUrlOpener([&](const std::string& u) {
        launched.push_back(u);
        return works;
    });
    EXPECT_FALSE(device().openUrl("file:///etc/passwd"));
    EXPECT_TRUE(logged("DEVICE: address 'file:///etc/passwd' not opened: only http, https and market"));
    EXPECT_TRUE(launched.empty()) << "a refused address never reaches the opener";

    EXPECT_TRUE(device().openUrl("https://example.com/privacy"));
    ASSERT_EQ(launched.size(), 1u);
    // The two are the market address, recorded before there was an opener, and the privacy page.
    // The refused file address does not count.
    EXPECT_EQ(device().openedCount(), 2);

    works = false; // the desktop could not open it: not reported as opened
    EXPECT_FALSE(device().openUrl("https://example.com/other"));
    // A failed launch leaves the last opened address as it was.
    EXPECT_EQ(device().lastOpenedUrl(), "https://example.com/privacy");
    EXPECT_TRUE(logged("DEVICE: could not open https://example.com/other"));

    // An exception from the opener must not escape openUrl; it becomes a false result and a log
    // line. The return type is spelled out because a body that only throws would be deduced as
    // void.
    device().setUrlOpener([](const std::string&) -> bool { throw std::runtime_error("boom"); });
    EXPECT_FALSE(device().openUrl("https://example.com/x"));
    EXPECT_TRUE(logged("the address opener failed: boom"));
}

TEST_F(DeviceTest, ReachabilityAndMemoryAreTheMachinesUnlessOverridden) {
    EXPECT_EQ(device().reachability(), Device::probeNetwork());
    // An override replaces the probe until std::nullopt clears it. Forcing true reads as
    // ViaLocalAreaNetwork, whatever connection the machine has.
    device().setReachableOverride(false);
    EXPECT_FALSE(device().isReachable());
    device().setReachableOverride(true);
    EXPECT_EQ(device().reachability(), Reachability::ViaLocalAreaNetwork);
    device().setReachableOverride(std::nullopt);
    EXPECT_EQ(device().reachability(), Device::probeNetwork());

    const int real = Device::probeSystemMemoryMB();
    EXPECT_GT(real, 64);
    EXPECT_EQ(device().systemMemoryMB(), real);
    EXPECT_TRUE(device().setSystemMemoryOverride(768));
    EXPECT_EQ(device().systemMemoryMB(), 768);
    // The last value is one above 16777216, the largest the console's memory command names. A
    // refused value leaves the earlier override of 768 in force.
    for (int bad : {0, -5, 16777217}) {
        EXPECT_FALSE(device().setSystemMemoryOverride(bad)) << bad;
        EXPECT_EQ(device().systemMemoryMB(), 768) << bad;
    }
    EXPECT_TRUE(logged("DEVICE: system memory of -5 MB refused"));
    device().setSystemMemoryOverride(std::nullopt);
    EXPECT_EQ(device().systemMemoryMB(), real);
}

TEST_F(DeviceTest, TheClockRunsWithRealTimeMovesByHoursAndKnowsItsZone) {
    // Pinning sets where the clock starts but does not stop it: the frames below still move it on.
    device().pinClock(1714550400.0); // 2024-05-01 08:00:00 UTC
    // In minutes, so 08:00 UTC reads as 10:00 at +02:00. The offset alters the printed date, not
    // unixTime().
    device().pinUtcOffset(120);
    EXPECT_EQ(fmt::roundTripDate(device().now()), "2024-05-01T10:00:00.0000000+02:00");
    frames(60); // one second of the world's real time
    EXPECT_NEAR(device().unixTime(), 1714550401.0, 1e-6);

    const struct {
        double hours;
        double total;
    } moves[] = {{30, 30}, {-2.5, 27.5}, {0.25, 27.75}, {-27.75, 0}};
    // Moves add up: 30, then 30 - 2.5 = 27.5, then 27.75, then back to 0. The base stays at
    // 1714550401 because no frame runs in between.
    for (auto m : moves) {
        EXPECT_TRUE(device().moveClock(m.hours));
        EXPECT_DOUBLE_EQ(device().clockOffsetHours(), m.total);
        EXPECT_NEAR(device().unixTime(), 1714550401.0 + m.total * 3600, 1e-6);
    }
    // Not a number, and a billion hours, which is more than 100,000 years. Both are refused whole,
    // so the total stays at 0.
    EXPECT_FALSE(device().moveClock(std::nan("")));
    EXPECT_FALSE(device().moveClock(1e9));
    EXPECT_DOUBLE_EQ(device().clockOffsetHours(), 0);
    EXPECT_TRUE(logged("DEVICE: the clock cannot move by"));

    // Unpinned: the system clock and the machine's own zone.
    device().pinClock(std::nullopt);
    device().pinUtcOffset(std::nullopt);
    // The moves above cancelled out, so no offset separates this from the system clock. The five
    // seconds allow for a slow run between the two readings.
    EXPECT_NEAR(device().unixTime(), double(std::time(nullptr)), 5.0);
    time_t t = time_t(device().unixTime());
    tm local{};
    // The zone is taken for this very moment, so daylight saving is included. tm_gmtoff is in
    // seconds, hence the division by 60.
    localtime_r(&t, &local);
    EXPECT_EQ(device().utcOffsetMinutes(), int(local.tm_gmtoff / 60));
}

TEST_F(DeviceTest, FocusPauseAndQuitReachActiveBehavioursOncePerChange) {
    auto* on = world->createObject("On")->addComponent<AppEvents>();
    auto* off = world->createObject("Off")->addComponent<AppEvents>();
    // Two ways of not listening: this one's whole object is inactive, while the next has an active
    // object but is itself disabled.
    off->gameObject()->setActive(false);
    auto* disabled = world->createObject("Disabled")->addComponent<AppEvents>();
    disabled->setEnabled(false);

    device().setFocused(false);
    device().setFocused(false); // told twice: once is what a listener hears
    device().setPaused(true);
    device().setPaused(false);
    device().setFocused(true);
    device().notifyQuitting();
    device().notifyQuitting();
    // Seven calls give five events: the second unfocus and the second quit change nothing and are
    // not passed on.
    EXPECT_EQ(on->got, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "quit"}));
    EXPECT_TRUE(off->got.empty());
    EXPECT_TRUE(disabled->got.empty());

    // Telling behaviours about the quit and asking for one are separate: notifyQuitting() above
    // has not set this flag.
    EXPECT_FALSE(device().quitRequested());
    device().requestQuit();
    EXPECT_TRUE(device().quitRequested());
    device().setKeepAwake(true);
    EXPECT_TRUE(device().keepAwake());
}

TEST_F(DeviceTest, YesNoDialogIsAModalPanelThatOutlivesSceneLoads) {
    int yes = 0, no = 0;
    device().showYesNo("Quit Game", "Do you Really want to Quit?", [&] { ++yes; }, [&] { ++no; });
    GameObject* panel = world->find("Dialog");
    // The panel is there as soon as showYesNo returns, with no frame in between. The test stops
    // here without it, since the pointer is used below.
    ASSERT_TRUE(panel);
    ASSERT_TRUE(device().dialog());
    EXPECT_EQ(device().dialog()->title, "Quit Game");
    EXPECT_EQ(device().dialog()->buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(panel->findChild("Box/Yes") && panel->findChild("Box/No"));

    world->scenes().load("Empty");
    world->runFrame();
    // The same pointer, so the panel itself survived and was not built anew after the load.
    ASSERT_EQ(world->find("Dialog"), panel) << "kept across the load";

    // A UI button calls the answer button's operation; it reaches the dialog.
    Component* noButton = panel->findChild("Box/No")->componentByType("DialogButton");
    ASSERT_TRUE(noButton);
    EXPECT_TRUE(world->callOperation(noButton, "Press", Value()));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(device().dialog());
    // find() passes over what is switched off, while findAny() sees it too. The two checks thus
    // tell hiding, done within the answer, from destruction, which is complete once the frame has
    // run.
    EXPECT_FALSE(world->find("Dialog")) << "switched off at once";
    world->runFrame();
    EXPECT_FALSE(world->findAny("Dialog")) << "and gone by the end of the frame";
    EXPECT_FALSE(device().answerDialog(0)) << "nothing left to answer";
}

TEST_F(DeviceTest, TheUisButtonsAnswerTheDialog) {
    ASSERT_TRUE(Registry::get().find("Button")) << "the UI's Button is not registered";
    int no = 0;
    // No callback is given for Yes; this test answers with No, so only the second one is due.
    device().showYesNo("Quit Game", "Do you Really want to Quit?", nullptr, [&] { ++no; });
    GameObject* panel = world->find("Dialog");
    ASSERT_TRUE(panel->componentByType("Canvas")) << "drawn with the UI's own parts";
    ASSERT_TRUE(panel->findChild("Box/Title")->componentByType("Text"));
    Component* button = panel->findChild("Box/No")->componentByType("Button");
    ASSERT_TRUE(button);
    world->runFrame();
    // Pressing the UI's own Button, not the DialogButton beside it, has to reach the same answer.
    EXPECT_TRUE(world->callOperation(button, "Press", Value()));
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(device().dialog());
}

TEST_F(DeviceTest, DialogsWaitTheirTurnAndDropAnswersForTheGone) {
    std::vector<int> answers;
    auto* asker = world->createObject("Menu")->addComponent<AppEvents>();
    DialogDef first;
    first.title = "First";
    first.buttons = {"A", "B", "C"};
    // The index that the back button answers with, so backPressed() below counts as choosing "A".
    first.cancelButton = 0;
    first.onAnswer = [&](int i) { answers.push_back(i); };
    // The copy shares the callback, so an answer wrongly delivered for the second dialog would
    // show up in the same list.
    DialogDef second = first;
    second.title = "Second";
    second.owner = asker;
    device().showDialog(first);
    device().showDialog(second);
    EXPECT_EQ(device().dialogsWaiting(), 1u);

    Component* panel = world->find("Dialog")->componentByType("DialogPanel");
    // With three buttons the valid answers are 0 to 2. The refused 7 leaves the dialog up, so the
    // back press still has something to answer.
    world->callOperation(panel, "Answer", Value(int64_t(7))); // no such button
    EXPECT_TRUE(logged("dialog 'First' has no answer 7"));
    EXPECT_TRUE(device().backPressed());
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(device().dialog()) << "the next one waits until the first is gone";
    // The answered panel has to go before the waiting dialog can take its place; after two frames
    // the second one must be up.
    world->runFrame();
    world->runFrame();
    ASSERT_TRUE(device().dialog());
    EXPECT_EQ(device().dialog()->title, "Second");

    // Destroyed at once, not at the frame's end, so the owner is already gone when the answer
    // comes.
    world->destroyImmediate(asker->gameObject());
    // The dialog still closes and reports true; just the callback is skipped, so the list stays
    // {0} and does not become {0, 2}.
    EXPECT_TRUE(device().answerDialog(2));
    EXPECT_EQ(answers, std::vector<int>{0}) << "whoever asked is gone";
    EXPECT_TRUE(logged("the answer to 'Second' is dropped"));

    DialogDef empty;
    empty.title = "Bare";
    world->runFrame();
    // A dialog without buttons could not be answered, so it is given a single "OK".
    device().showDialog(empty);
    world->runFrame();
    ASSERT_TRUE(device().dialog());
    EXPECT_EQ(device().dialog()->buttons, std::vector<std::string>{"OK"});
}

TEST_F(DeviceTest, RateDialogOpensTheStoreOnRate) {
    std::vector<RateAnswer> got;
    const std::string store = "market://details?id=com.maker.wildscope";
    // The two frames clear the previous dialog away first. The answers below follow without a
    // further frame, so the new dialog has to be shown right away and not queued.
    auto ask = [&] {
        world->runFrame();
        world->runFrame();
        device().showRateDialog("Like this game?", "Please rate to support Developers and for future updates!", store,
                                [&](RateAnswer a) { got.push_back(a); });
    };
    ask();
    EXPECT_TRUE(device().answerDialog(0));
    EXPECT_EQ(device().lastOpenedUrl(), store);
    ask();
    // Going back counts as RemindLater, not as Decline: the player has not refused, merely left.
    EXPECT_TRUE(device().backPressed());
    ask();
    EXPECT_TRUE(device().answerDialog(2));
    EXPECT_EQ(got, (std::vector<RateAnswer>{RateAnswer::Rate, RateAnswer::RemindLater, RateAnswer::Decline}));
    EXPECT_EQ(device().openedCount(), 1) << "only Rate opens the store";
}

struct ConsoleCase {
    const char* line;
    // 0 when the command worked, 2 when its words were refused.
    int status;
    const char* message; // part of the message when it fails
};

TEST_F(DeviceTest, ConsoleCommandsCheckTheirWords) {
    Console console(*world);
    // The lines run in order on one world, so their effects add up, and a refused line must leave
    // no trace. Quoted words are texts, which is why "on" and "768" in quotes are not taken as a
    // switch or a number.
    const ConsoleCase cases[] = {
        {"net off", 0, ""},
        {"net maybe", 2, "usage: net on|off"},
        {"net", 2, "usage: net on|off"},
        {"net \"on\"", 2, "usage"},
        {"memory 768", 0, ""},
        {"memory -5", 2, "from 1 to 16777216"},
        {"memory 1.5", 2, "whole number"},
        {"memory \"768\"", 2, "whole number"},
        {"clock +30", 0, ""},
        {"clock -2.5", 0, ""},
        {"clock 0.5", 0, ""},
        {"clock +x", 2, "must be a number"},
        {"clock +-3", 2, "must be a number"},
        {"clock +1e12", 2, "at most 100 years"},
        {"focus away", 2, "usage: focus lost|gained"},
        {"focus lost", 0, ""},
    };
    for (const ConsoleCase& c : cases) {
        std::string msg;
        EXPECT_EQ(console.run(c.line, msg), c.status) << c.line << ": " << msg;
        if (c.status) {
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.line << ": " << msg;
        }
    }
    EXPECT_FALSE(device().isReachable());
    EXPECT_EQ(device().systemMemoryMB(), 768);
    // 30 - 2.5 + 0.5 = 28: a number without a sign moves the clock forward too, and the refused
    // lines in between add nothing.
    EXPECT_DOUBLE_EQ(device().clockOffsetHours(), 28);
    EXPECT_FALSE(device().focused());
    // "focus lost" does both: it takes the focus away and pauses.
    EXPECT_TRUE(device().paused());

    std::string msg;
    EXPECT_EQ(console.run("expect Device.memoryMB == 768", msg), 0) << msg;
    EXPECT_EQ(console.run("expect Device.reachable == false", msg), 0) << msg;
    // Device values can be read in expressions but not set this way; the memory command is what
    // changes this one.
    EXPECT_EQ(console.run("set Device.memoryMB 4", msg), 2);
    EXPECT_NE(msg.find("Device.memoryMB is read-only"), std::string::npos) << msg;
}

} // namespace
