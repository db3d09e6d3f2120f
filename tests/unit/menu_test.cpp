// The armory's turning model: it eases in from rest and settles at 2.75 degrees per second
// with the default speed, whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game.h"
#include "menu/armory.h"
#include "platform/engine.h"
#include "platform/log.h"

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

} // namespace
