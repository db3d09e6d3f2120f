// Physics: all-hits ray casts at a herd on a height field, a step with 60 bodies in contact,
// and one frame of the W40 hunting scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_count.h"
#include "app/bench_sim.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "worlds.h"

namespace wsbench {
namespace {

// Heights stay within -8 and 8, the sum of the two amplitudes. The terrain and the placing of the
// animals both use this function, which is what keeps the feet on the ground.
float hill(float x, float z) { return 6 * std::sin(x / 37) * std::cos(z / 23) + 2 * std::sin(x / 11 + z / 13); }

/// A 257 × 257 height field, 2 m apart, and `animals` animals of four colliders each: a
/// kinematic body with a capsule, and head, body and legs zones on children.
std::vector<ws::GameObject*> buildHerd(ws::Engine& e, int animals) {
    ws::GameObject* ground = e.createObject("Ground");
    auto* t = ground->addComponent<ws::TerrainCollider>();
    // 257 samples make 256 gaps of 2 m, a field 512 m on a side.
    t->setSamplesX(257);
    t->setSamplesZ(257);
    t->setSpacing(2);
    // The terrain refers to the function by name, so the name is registered before it is set.
    ws::TerrainCollider::registerHeightFunction("bench-hill", hill);
    t->setHeightFunction("bench-hill");
    std::vector<ws::GameObject*> herd;
    for (int i = 0; i < animals; ++i) {
        // 37 and 53 share no factor with 200, so neither coordinate repeats within the first 200
        // animals. Animal 0 stands at (-100, -100) and animal 6 at (-78, 18).
        float x = float((i * 37) % 200 - 100), z = float((i * 53) % 200 - 100);
        ws::GameObject* a = e.createObject("Animal");
        // Inactive until the body and all its zones are attached, so that the animal is switched
        // on as a whole.
        a->setActive(false);
        a->layer = 2;
        a->setPosition({x, hill(x, z), z});
        a->setRotation(ws::Quat::angleAxis(float(i * 29 % 360), ws::Vec3::up()));
        a->addComponent<ws::RigidBody>()->setKinematic(true);
        auto* c = a->addComponent<ws::CapsuleCollider>();
        // With a height of 1.6 this centre puts the capsule from the feet up to 1.6 m.
        c->setCenter({0, 0.8f, 0});
        c->setHeight(1.6f);
        // Each zone is a child with a layer of its own, placed in the animal's space so that it
        // turns with the animal.
        auto zone = [&](int layer, ws::Vec3 at) {
            ws::GameObject* part = e.createObject("Zone", a);
            part->layer = layer;
            part->setLocalPosition(at);
            return part;
        };
        // Measured from the feet, the head covers 1.1 to 1.6 m, the body 0.65 to 1.25 and the legs
        // 0.05 to 0.65, all within the height of the capsule.
        zone(3, {0, 1.35f, 0.55f})->addComponent<ws::SphereCollider>()->setRadius(0.25f);
        zone(4, {0, 0.95f, 0})->addComponent<ws::BoxCollider>()->setSize({0.6f, 0.6f, 1.2f});
        zone(5, {0, 0.35f, 0})->addComponent<ws::BoxCollider>()->setSize({0.5f, 0.6f, 0.9f});
        a->setActive(true);
        herd.push_back(a);
    }
    return herd;
}

// Args: ray length in metres (20: a bullet's sweep at an animal; 200: across the field).
void BM_RaycastAllHerd(benchmark::State& state) {
    const float length = float(state.range(0));
    registerTypes();
    ws::registerAllTypes();
    auto world = makeWorld();
    ws::Physics& physics = world->module<ws::Physics>();
    std::vector<ws::GameObject*> herd = buildHerd(*world, 50);
    // 50 animals with four colliders each, plus the ground, make 201.
    if (physics.stats().colliders != 201) {
        state.SkipWithError(("the herd is not in the physics world: " + std::to_string(physics.stats().colliders)).c_str());
        return;
    }
    // Rays from 5–15 m around an animal at its body, as the workload's bullets fly.
    struct Ray {
        ws::Vec3 from, dir;
    };
    std::vector<Ray> rays;
    // A fixed seed gives the same rays on every run, so results can be compared. It must not be 0,
    // because the shifts and xors below would then return 0 forever.
    uint32_t s = 7;
    auto rnd = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s / 4294967296.0);
    };
    // The rays are worked out in advance to keep the random numbers and trigonometry out of the
    // timed loop. They go round the 50 animals in turn, about 20 to each.
    for (int i = 0; i < 1024; ++i) {
        ws::GameObject* a = herd[size_t(i) % herd.size()];
        float angle = rnd() * 6.2831853f, r = 5 + rnd() * 10;
        ws::Vec3 p = a->position();
        ws::Vec3 from = p + ws::Vec3(std::cos(angle) * r, 0.5f + rnd() * 1.5f, std::sin(angle) * r);
        // The aim is a random point within 0.3 m on each axis of a spot 0.9 m above the feet, so
        // rays do not all strike the same place.
        ws::Vec3 aim = p + ws::Vec3((rnd() - 0.5f) * 0.6f, 0.9f + (rnd() - 0.5f) * 0.6f, (rnd() - 0.5f) * 0.6f);
        rays.push_back({from, aim - from});
    }
    std::vector<ws::RayHit> hits;
    int64_t total = 0;
    size_t next = 0;
    physics.raycastAll(rays[0].from, rays[0].dir, length, ws::kAllLayers, true, hits); // warm the buffers
    const uint64_t allocs = allocationCount();
    for (auto _ : state) {
        // The mask wraps the index from 1023 back to 0. It works only while the number of rays is
        // 1024, a power of two.
        const Ray& r = rays[next++ & 1023];
        // The sum feeds hits/ray, which shows whether the rays really strike something.
        total += physics.raycastAll(r.from, r.dir, length, ws::kAllLayers, true, hits);
    }
    state.counters["allocs/ray"] = benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.counters["hits/ray"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = rays, 200 animal colliders and a 257 x 257 height field");
}
BENCHMARK(BM_RaycastAllHerd)->ArgName("metres")->Arg(20)->Arg(200);

// One physics step (and its contact callbacks) with 60 bodies stacked on a floor, kept awake.
void BM_PhysicsStep60Bodies(benchmark::State& state) {
    registerTypes();
    ws::registerAllTypes();
    auto world = makeWorld();
    ws::Physics& physics = world->module<ws::Physics>();
    ws::GameObject* floor = world->createObject("Floor");
    // The box is 1 m thick, so its top face lies at y = 0.
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<ws::BoxCollider>()->setSize({60, 1, 60});
    std::vector<ws::RigidBody*> bodies;
    for (int i = 0; i < 60; ++i) {
        // Six stacks of ten, 3 m apart. Body 23 is level 3 of stack 2, at x = -1.5 and y = 3.53.
        // The 1.01 m between levels is 1 cm more than a sphere's diameter, so spheres do not start
        // out overlapping.
        int stack = i / 10, level = i % 10;
        ws::GameObject* o = world->createObject("Crate");
        o->setPosition({float(stack) * 3 - 7.5f, 0.5f + float(level) * 1.01f, 0});
        if (i % 2) o->addComponent<ws::BoxCollider>();
        else o->addComponent<ws::SphereCollider>()->setRadius(0.5f);
        bodies.push_back(o->addComponent<ws::RigidBody>());
    }
    // 50 steps of 0.02 s give the stacks one second to settle before anything is measured.
    for (int i = 0; i < 50; ++i) {
        physics.physicsStep(0.02);
        physics.contacts();
    }
    // With few contacts the step would have little to solve, and the time would say nothing about
    // stacked bodies.
    if (physics.stats().touching < 30) {
        state.SkipWithError("the bodies are not resting on each other");
        return;
    }
    const uint64_t allocs = allocationCount();
    for (auto _ : state) {
        // Bodies at rest may be put to sleep and then cost almost nothing, so each one is woken
        // before every step. The waking is part of the measured time.
        for (ws::RigidBody* b : bodies) b->wakeUp();
        physics.physicsStep(0.02);
        physics.contacts();
    }
    state.counters["allocs/step"] = benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    // The pairs touching after the last step, not an average over the run.
    state.counters["pairs"] = double(physics.stats().touching);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = steps");
}
BENCHMARK(BM_PhysicsStep60Bodies)->Unit(benchmark::kMicrosecond);

// One frame of the W40 scene: kill tally, 2 bullet and 4 sight rays, 40 animals walking.
void BM_W40Frame(benchmark::State& state) {
    ws::registerAllTypes();
    ws::SimBenchWorld w;
    // Two seconds of game time at 1/60 s a frame run first, so that startup work is not counted.
    for (int i = 0; i < 120; ++i) w.frame();
    const uint64_t allocs = allocationCount();
    for (auto _ : state) w.frame();
    state.counters["allocs/frame"] = benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames (1/60 s each)");
}
BENCHMARK(BM_W40Frame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wsbench
