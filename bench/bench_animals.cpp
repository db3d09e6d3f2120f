// Ten simulated seconds of a level: 40 animals walking about and 10 attackers charging the
// hunter and draining his health, with the game's own templates, controllers and clips.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_count.h"
#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace wsbench {
namespace {

constexpr int kFramesPerRun = 600; // 10 s at 60 frames per second

// The two counts record the animals really created, not those asked for, so the benchmark can tell
// from them that a template was missing.
struct Level {
    std::unique_ptr<ws::Engine> world;
    int walkers = 0, attackers = 0;
};

Level makeLevel(int walkers, int attackers) {
    Level l;
    ws::EngineConfig c;
    c.assetDir = ws::findAssetDir("");
    l.world = std::make_unique<ws::Engine>(c);
    ws::Engine& w = *l.world;
    ws::GameObject* player = w.createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 2, -5});
    // A hunting controller that only holds the health bar (it finds no level and stays idle).
    ws::GameObject* gmObject = w.createObject("GameManager");
    auto* gm = gmObject->addComponent<gameManager>();
    gm->setEnabled(false);
    gm->totalTarget = walkers + attackers;
    auto* health = w.createObject("Health")->addComponent<ws::Slider>();
    health->setMaxValue(1e9f);
    health->setValue(1e9f);
    gm->PLAYERHEALTH = health;
    for (auto* r : {&gm->iscircleobj, &gm->isdeathefect}) *r = w.createObject("Panel");

    const ws::GameObject* stag = w.templates().get("animals/stag");
    const ws::GameObject* bear = w.templates().get("animals/bear");
    // A missing template leaves both counts at 0, and the caller turns that mismatch into a
    // skipped benchmark.
    if (!stag || !bear) return l;
    for (int i = 0; i < walkers; ++i) {
        // Rows of eight, 12 apart and centred on x = 0. Animal 0 stands at (-42, 40) and animal 39
        // at (42, 88).
        ws::GameObject* o = w.instantiate(*stag, {float(i % 8) * 12 - 42, 0, 40 + float(i / 8) * 12}, ws::Quat());
        o->getComponent<Animal_Controller>()->animalState = Animal_Controller::AnimalState::Walk;
        ++l.walkers;
    }
    for (int i = 0; i < attackers; ++i) {
        // The attackers run from x = -27 to 27 with z cycling through 15, 23 and 31, all nearer
        // the player than the first row of walkers.
        w.instantiate(*bear, {float(i) * 6 - 27, 0, 15 + float(i % 3) * 8}, ws::Quat());
        ++l.attackers;
    }
    return l;
}

// Args: walking animals, charging attackers.
void BM_AnimalsTenSeconds(benchmark::State& state) {
    ws::registerAllTypes();
    ws::setLogQuiet(true);
    const int walkers = int(state.range(0)), attackers = int(state.range(1));
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Each iteration plays a fresh level. Building it and running its two setup frames stays
        // outside the clock.
        state.PauseTiming();
        Level l = makeLevel(walkers, attackers);
        if (l.walkers != walkers || l.attackers != attackers) {
            state.SkipWithError("the animal templates could not be read");
            break;
        }
        Animal_Controller::isAlert = false;
        l.world->runFrame(); // first frames: walk points, detaching
        Attack_AI::isAlert = true; // the shot: the attackers charge
        l.world->runFrame();
        // Read after the setup frames, so that allocations made while the level starts up are not
        // charged to the 600 measured frames.
        const uint64_t before = allocationCount();
        state.ResumeTiming();
        for (int f = 0; f < kFramesPerRun; ++f) l.world->runFrame(1.0 / 60);
        state.PauseTiming();
        allocs += allocationCount() - before;
        frames += kFramesPerRun;
        // The world goes while the clock is stopped and after the count was taken, so teardown
        // shows in neither figure.
        l.world.reset();
        state.ResumeTiming();
    }
    ws::setLogQuiet(false);
    // Frames in millions per second, inverted, gives microseconds per frame. For example, 600
    // frames in 0.3 s is a rate of 0.002, which inverts to 500.
    state.counters["frame_us"] = benchmark::Counter(double(frames) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // No frames have been counted when the run was skipped on its first level, hence the guard
    // against dividing by zero.
    state.counters["allocs/frame"] = benchmark::Counter(frames ? double(allocs) / double(frames) : 0);
    state.SetLabel("one iteration = 600 frames of 1/60 s");
}
BENCHMARK(BM_AnimalsTenSeconds)->ArgNames({"walkers", "attackers"})->Args({40, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace wsbench
