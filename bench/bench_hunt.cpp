// The hunting controller's kill tally, run every frame: it must cost what the targets cost,
// not what the scene holds.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "app/game.h"
#include "hunt/first_hunt_tips.h"
#include "hunt/game_manager.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "worlds.h"

namespace wsbench {
namespace {

// Args: targets, other objects.
void BM_Enemycount(benchmark::State& state) {
    const int targets = int(state.range(0));
    const int others = int(state.range(1));
    ws::registerAllTypes();
    registerTypes();
    auto world = makeWorld();
    addHerds(*world, others);
    // The tag is what makes these targets. The other objects only fill the scene.
    for (int i = 0; i < targets; ++i) world->createObject("Deer" + std::to_string(i))->setTag("Enemy");
    // These globals outlive a benchmark, and the endless one sets them to 4 and 41, so they are
    // set here instead of relying on what is left in them.
    carry::currentMode = 0;
    carry::currentLevel = 1;
    ws::GameObject* ui = world->createObject("UI");
    ws::GameObject* host = world->createObject("GameManager");
    host->setActive(false); // its creation would set up a level; only the tally is measured
    auto* gm = host->addComponent<gameManager>();
    // The labels hang under UI and not under the inactive host, so they stay active while the
    // controller sleeps.
    auto text = [&](const char* name) { return world->createObject(name, ui)->addComponent<ws::Text>(); };
    gm->ammoText = text("Ammo");
    gm->wavecountstext = text("Waves");
    gm->levelnumber = text("Level");
    gm->ldobletextt = text("LevelNumber");
    gm->istextcash = text("Cash");
    gm->TotalTargetText = text("Targets");
    gm->totalimhtarget = text("Targets2");
    gm->totalimhtargetmultiplayer = text("Targets3");
    gm->ispannelendless = world->createObject("Endless", ui);
    gameManager::ammo = 8;
    // One tally before the measurement proves that the count is right and keeps any first-call
    // allocation out of the figure.
    gm->Enemycount();
    if (gm->totalTarget != targets) {
        state.SkipWithError("the tally does not count the targets");
        return;
    }
    const uint64_t allocs = allocationCount();
    for (auto _ : state) {
        gm->Enemycount();
        // Makes the compiler treat the result as used, so it cannot drop the tally.
        benchmark::DoNotOptimize(gm->totalTarget);
    }
    state.counters["allocs/tally"] =
        benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.SetLabel("one kill tally");
}
// The targets stay at 40 while the other objects grow tenfold. Similar times for both show that
// the cost follows the targets.
BENCHMARK(BM_Enemycount)->ArgNames({"targets", "others"})->Args({40, 2000})->Args({40, 20000});

// The first hunt's hint check, run every frame while a card shows: it must allocate nothing.
void BM_FirstHuntTips(benchmark::State& state) {
    ws::registerAllTypes();
    ws::EngineConfig c;
    c.assetDir = WS_ASSET_DIR;
    ws::Engine world(c);
    carry::currentMode = 0;
    carry::currentLevel = 1;
    // This benchmark needs the real assets, because the hint belongs to a scene of the game.
    if (!world.scenes().load(3)) {
        state.SkipWithError("the forest scene did not load");
        return;
    }
    world.runFrame();
    // The controller comes with the scene, so it is looked up after the first frame and may be
    // null.
    gameManager* gm = gameManager::instance.get();
    if (!gm) {
        state.SkipWithError("no hunting controller");
        return;
    }
    gm->ButtonsArgs("info");
    for (int f = 0; f < 3; ++f) world.runFrame();
    ws::GameObject* host = world.findAny("UI/FirstHuntTips");
    FirstHuntTips* tips = host ? host->getComponent<FirstHuntTips>() : nullptr;
    // Without a card on screen the loop could time an early exit and report zero allocations for
    // the wrong reason.
    if (!tips || !tips->showing()) {
        state.SkipWithError("the first hint is not on screen");
        return;
    }
    const uint64_t allocs = allocationCount();
    // The callback is called directly, with no frame around it, so nothing else in the scene adds
    // to its time or its allocations.
    for (auto _ : state) tips->lateUpdate();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.SetLabel("the hint's check, a card on screen");
}
BENCHMARK(BM_FirstHuntTips);

} // namespace
} // namespace wsbench
