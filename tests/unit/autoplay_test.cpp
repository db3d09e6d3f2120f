#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scenes.h"
#include "state/carry_over.h"

using namespace ws;

// The window sets the look axes from the real mouse before every frame (to 0 when the mouse
// rests). The autoplayer must still turn the view: it completes the weapon fixture's level
// with its axes zeroed before each frame, as in the window.
TEST(AutoplayTest, HuntsThroughAWindowThatZeroesTheLookAxesEveryFrame) {
    registerAllTypes();
    setLogQuiet(true);
    TempDir data("wildscope-autoplay-test");
    RunOptions run;
    run.assets = WS_TEST_DATA_DIR "/weapon";
    Engine world(worldConfig(run, data.path(), 1));
    const int mode = carry::currentMode, level = carry::currentLevel;
    carry::currentMode = 0;
    carry::currentLevel = 1;
    carry::UnlockLevels = std::max(carry::UnlockLevels, 1);
    ASSERT_TRUE(world.scenes().load(3));
    world.runFrame();
    world.module<Autoplayer>().setEnabled(true);
    Input& in = world.module<Input>();
    bool done = false;
    for (int frame = 0; frame < 60 * 120 && !done; ++frame) {
        in.setAxis("Mouse X", 0);
        in.setAxis("Mouse Y", 0);
        world.runFrame();
        gameManager* gm = gameManager::instance.get();
        done = gm && gm->LevelCompletePanel && gm->LevelCompletePanel->activeInHierarchy();
    }
    EXPECT_TRUE(done) << "the level was not completed in 120 game seconds";
    EXPECT_GT(world.module<Autoplayer>().stats().hits, 0);
    carry::currentMode = mode;
    carry::currentLevel = level;
    setLogQuiet(false);
}
