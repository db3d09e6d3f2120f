// Template copies: deep copy, reference remapping, creation callbacks, and the way back.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "worlds.h"

namespace wsbench {
namespace {

constexpr int kScenery = 2000;

struct CopyWorld {
    std::unique_ptr<ws::Engine> world;
    const ws::GameObject* herd = nullptr;
};

// A world with scenery and `live` copies of the herd already in it; checks once that a copy's
// references point into the copy. False (and the benchmark skipped) when anything is off.
bool setUp(benchmark::State& state, CopyWorld& w, int live) {
    registerTypes();
    w.world = makeWorld();
    addHerds(*w.world, kScenery);
    w.herd = loadHerdTemplate(*w.world);
    if (!w.herd) {
        state.SkipWithError("the herd template did not load cleanly");
        return false;
    }
    ws::GameObject* probe = w.world->instantiate(*w.herd);
    if (std::string why = checkCopy(*w.herd, *probe); !why.empty()) {
        state.SkipWithError(("template copy is wrong: " + why).c_str());
        return false;
    }
    w.world->destroyImmediate(probe);
    for (int i = 0; i < live; ++i) w.world->instantiate(*w.herd, {float(i) * 3, 0, 50}, ws::Quat::identity());
    w.world->runFrame();
    return true;
}

ws::Vec3 spot(int64_t i) { return {float(i % 17), 0, float(i % 13) + 10}; }

// Arg: copies of the template already alive. Timed: instantiate only.
void BM_TemplateCopy(benchmark::State& state) {
    CopyWorld w;
    if (!setUp(state, w, int(state.range(0)))) return;
    uint64_t allocs = 0;
    int64_t i = 0;
    for (auto _ : state) {
        const uint64_t before = allocationCount();
        ws::GameObject* copy = w.world->instantiate(*w.herd, spot(i++), ws::Quat::identity());
        allocs += allocationCount() - before;
        state.PauseTiming();
        w.world->destroyImmediate(copy);
        w.world->runFrame(); // empties the start queue the copy joined, as the next frame would
        state.ResumeTiming();
    }
    state.counters["allocs/copy"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = copies of 50 objects");
}
BENCHMARK(BM_TemplateCopy)->ArgName("live")->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

// Arg: copies of the template already alive. Timed: destroyImmediate of a fresh copy only.
void BM_TemplateDestroy(benchmark::State& state) {
    CopyWorld w;
    if (!setUp(state, w, int(state.range(0)))) return;
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.world->runFrame();
        ws::GameObject* copy = w.world->instantiate(*w.herd, spot(i++), ws::Quat::identity());
        state.ResumeTiming();
        w.world->destroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = copies of 50 objects");
}
BENCHMARK(BM_TemplateDestroy)->ArgName("live")->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wsbench
