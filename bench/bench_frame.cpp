// The frame loop with a populated world.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "worlds.h"

namespace wsbench {
namespace {

constexpr int kEnemies = 40;

// Args: objects, behaviours, busy (1: movers that work, 0: callbacks that do nothing).
void BM_FrameLoop(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int count = int(state.range(1));
    const bool busy = state.range(2) != 0;
    registerTypes();
    auto world = makeWorld();
    std::vector<ws::GameObject*> all = addHerds(*world, objects);
    std::vector<BenchMover*> movers;
    std::vector<BenchIdle*> idlers;
    // Spread over every level of the herds, not just the roots.
    for (int i = 0; i < count; ++i) {
        ws::GameObject* o = all[size_t(i) * all.size() / size_t(count)];
        if (busy)
            movers.push_back(o->addComponent<BenchMover>());
        else
            idlers.push_back(o->addComponent<BenchIdle>());
    }
    for (int i = 0; i < kEnemies; ++i) all[size_t(i) * all.size() / kEnemies + 1]->setTag("Enemy");

    world->runFrame(); // every behaviour starts here
    world->runFrame();
    bool ran = true;
    for (BenchMover* m : movers) ran = ran && m->updates == 2 && m->lastCount == kEnemies;
    for (BenchIdle* b : idlers) ran = ran && b->updates == 2;
    if (!ran) {
        state.SkipWithError("the behaviours did not run as expected");
        return;
    }

    const uint64_t allocs = allocationCount();
    for (auto _ : state) world->runFrame();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_FrameLoop)
    ->ArgNames({"objects", "behaviours", "busy"})
    ->Args({2000, 200, 1})
    ->Args({2000, 200, 0})
    ->Args({20000, 200, 1}) // cost should follow the behaviours, not the objects
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wsbench
