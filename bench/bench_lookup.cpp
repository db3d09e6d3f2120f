// Tag lookups: the kill tally counts "Enemy" every frame.
#include <benchmark/benchmark.h>

#include "worlds.h"

namespace wsbench {
namespace {

// Args: tagged objects, objects in the world.
void BM_CountTag(benchmark::State& state) {
    const int tagged = int(state.range(0));
    const int objects = int(state.range(1));
    registerTypes();
    auto world = makeWorld();
    std::vector<ws::GameObject*> all = addHerds(*world, objects);
    for (int i = 0; i < tagged; ++i) all[size_t(i) * all.size() / size_t(tagged)]->setTag("Enemy");
    if (world->countTag("Enemy") != tagged) {
        state.SkipWithError("countTag does not see the tagged objects");
        return;
    }

    for (auto _ : state) {
        int n = world->countTag("Enemy");
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * tagged);
    state.SetLabel("items = tagged objects visited");
}
BENCHMARK(BM_CountTag)->ArgNames({"tagged", "objects"})->Args({40, 2000})->Args({400, 2000})->Args({40, 20000});

} // namespace
} // namespace wsbench
