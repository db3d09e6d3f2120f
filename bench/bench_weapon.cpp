// The weapon's hot paths: physics steps with 20 bullets in flight among 40 animals (sweeps
// and running look-aheads, with an action camera listening), and the 2,000-step ballistic
// look-ahead of one launch.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "app/game.h"
#include "hunt/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "weapon/bullet.h"

namespace wsbench {
namespace {

class QuietPreset : public BulletPresetHooks {
public:
    void Shoot(ws::GameObject*) override {}
    void FirstDetected(ws::GameObject*, AS_BulletHiter*, ws::Vec3) override {}
    void TargetDetected(ws::GameObject*, AS_BulletHiter*, ws::Vec3) override {}
    void TargetHited(ws::GameObject*, AS_BulletHiter*, ws::Vec3) override {}
    void OnBulletDestroy() override {}
};

struct Range {
    std::unique_ptr<ws::Engine> world;
    QuietPreset preset;
    std::vector<AS_Bullet*> bullets;
    int animals = 0;
};

/// 40 stags in 5 rows of 8, 12 units apart; bullets fly along the lanes between them, so
/// their look-aheads see animals but their sweeps rarely end a flight.
void makeRange(Range& r, int bullets, bool withGravity) {
    ws::EngineConfig c;
    c.assetDir = ws::findAssetDir("");
    r.world = std::make_unique<ws::Engine>(c);
    ws::Engine& w = *r.world;
    w.time().fixedDeltaTime = 1.0 / 60;
    auto& link = w.module<ActionCameraLink>();
    link.owner = w.createObject("ActionCamera")->addComponent<ws::Camera>();
    link.presets = &r.preset;
    const ws::GameObject* stag = w.templates().get("animals/stag");
    if (!stag) return;
    for (int i = 0; i < 40; ++i) {
        w.instantiate(*stag, {float(i % 8) * 12 - 42, 0, 40 + float(i / 8) * 12}, ws::Quat());
        ++r.animals;
    }
    for (int i = 0; i < bullets; ++i) {
        ws::GameObject* b = w.createObject("Bullet");
        b->layer = 2;
        b->setPosition({float(i % 7) * 12 - 36, 1.2f + float(i / 7) * 0.3f, -60});
        auto* rb = b->addComponent<ws::RigidBody>();
        rb->setUseGravity(withGravity);
        auto* ab = b->addComponent<AS_Bullet>();
        ab->LifeTime = 1000;
        ab->Homing = false;
        r.bullets.push_back(ab);
    }
}

// One iteration: 60 frames of 1/60 s, one physics step each (1 s of flight, 100 units).
void BM_BulletsAmongAnimals(benchmark::State& state) {
    ws::registerAllTypes();
    ws::setLogQuiet(true);
    const int n = int(state.range(0));
    uint64_t allocs = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Range r;
        makeRange(r, n, false);
        if (r.animals != 40) {
            state.SkipWithError("the animal templates could not be read");
            break;
        }
        r.world->runFrame(1.0 / 60); // launches: first sweeps and look-aheads
        const uint64_t before = allocationCount();
        state.ResumeTiming();
        for (int f = 0; f < 60; ++f) r.world->runFrame(1.0 / 60);
        state.PauseTiming();
        allocs += allocationCount() - before;
        steps += 60;
        r.world.reset();
        state.ResumeTiming();
    }
    ws::setLogQuiet(false);
    state.counters["step_us"] =
        benchmark::Counter(double(steps) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/step"] = benchmark::Counter(steps ? double(allocs) / double(steps) : 0);
    state.SetLabel("frame with one physics step; 0 bullets is the animals alone");
}
BENCHMARK(BM_BulletsAmongAnimals)->ArgNames({"bullets"})->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BallisticLookAhead(benchmark::State& state) {
    ws::registerAllTypes();
    ws::setLogQuiet(true);
    Range r;
    makeRange(r, 1, true);
    if (r.animals != 40) {
        state.SkipWithError("the animal templates could not be read");
        return;
    }
    // Aimed over the herd: the look-ahead finds nothing and runs all 2,000 steps.
    r.bullets[0]->gameObject()->setRotation(ws::Quat::euler(-30, 0, 0));
    r.world->runFrame(1.0 / 60);
    AS_Bullet& b = *r.bullets[0];
    const uint64_t before = allocationCount();
    for (auto _ : state) b.ballisticLookAhead();
    state.counters["allocs/launch"] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
    ws::setLogQuiet(false);
}
BENCHMARK(BM_BallisticLookAhead)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wsbench
