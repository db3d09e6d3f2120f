// The armory's turning model: it eases in from rest and settles at 2.75 degrees per second
// with the default speed, whatever the frame rate. Which level buttons the stored progress
// opens in each mode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game.h"
#include "menu/armory.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

using namespace ws;

namespace {

float yawAfter(double frameDt, double seconds, float speed) {
    EngineConfig c;
    c.frameDt = frameDt;
    Engine world(c);
    GameObject* o = world.createObject("Rifle");
    auto* turn = o->addComponent<GunsPurchasing>();
    turn->speed = speed;
    const int frames = int(std::lround(seconds / frameDt));
    float total = 0, last = 0;
    for (int i = 0; i < frames; ++i) {
        world.runFrame();
        // Sum the small steps, so the answer does not wrap at 360 degrees.
        float yaw = o->localEulerAngles().y;
        float step = yaw - last;
        if (step < -180) step += 360;
        if (step > 180) step -= 360;
        total += step;
        last = yaw;
    }
    return total;
}

TEST(MenuArmory, TurningSettlesAtItsRate) {
    registerAllTypes();
    setLogQuiet(true);
    struct Case {
        const char* name;
        double frameDt;
        float speed;
        float degreesPerSecond;
    };
    for (const Case& k : {Case{"60 fps", 1.0 / 60, 10, 2.75f}, Case{"20 fps", 1.0 / 20, 10, 2.75f},
                          Case{"faster speed", 1.0 / 60, 40, 11.0f}}) {
        SCOPED_TRACE(k.name);
        // Well after the ease-in, one more second turns by the settled rate.
        const float settled = yawAfter(k.frameDt, 31, k.speed) - yawAfter(k.frameDt, 30, k.speed);
        EXPECT_NEAR(settled, k.degreesPerSecond, k.degreesPerSecond * 0.02f);
        // The first second is slower: it starts from rest.
        EXPECT_LT(yawAfter(k.frameDt, 1, k.speed), k.degreesPerSecond * 0.7f);
    }
    setLogQuiet(false);
}

// A level is open up to one past the highest completed: the campaign's "levelsUnlock" in
// every mode, and on the Wild Track the higher of it and the track's own record.
TEST(MenuLevels, LevelButtonsOpenUpToOnePastTheHighestCompleted) {
    struct Case {
        int campaignDone, trackDone, mode, level;
        bool open;
    };
    const Case cases[] = {
        // A new player: level 1 only.
        {0, 0, 0, 1, true},
        {0, 0, 0, 2, false},
        {0, 0, 5, 1, true},
        {0, 0, 5, 2, false},
        // No level 0 or below, whatever the progress.
        {40, 40, 0, 0, false},
        {40, 40, 5, -1, false},
        // The campaign modes (0-3) and the arena and versus go by the campaign alone.
        {4, 9, 0, 5, true},
        {4, 9, 0, 6, false},
        {4, 9, 2, 6, false},
        {4, 9, 3, 5, true},
        {4, 9, 3, 6, false},
        {4, 9, 4, 6, false},
        {4, 9, 6, 6, false},
        // The Wild Track: the track's record when it is ahead ...
        {4, 9, 5, 10, true},
        {4, 9, 5, 11, false},
        // ... the campaign's when that is.
        {7, 2, 5, 8, true},
        {7, 2, 5, 9, false},
        // The last level.
        {39, 0, 0, 40, true},
        {38, 0, 0, 40, false},
        {0, 39, 5, 40, true},
    };
    registerAllTypes();
    Engine world{EngineConfig{}};
    for (const Case& c : cases) {
        world.store().setInt("levelsUnlock", c.campaignDone);
        world.store().setInt("levelsUnlockunlock", c.trackDone);
        EXPECT_EQ(MainMenu::levelOpen(modes::of(c.mode), c.level), c.open)
            << "campaign " << c.campaignDone << ", track " << c.trackDone << ", mode " << c.mode << ", level " << c.level;
    }
}

} // namespace
