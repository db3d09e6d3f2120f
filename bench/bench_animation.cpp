// The state-machine step of a herd: animals with five-state machines whose clips move four
// legs and a head, parameters changed every frame as the animal behaviours do.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_count.h"
#include "app/game.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace wsbench {
namespace {

// Writes a looping clip as JSON text. Each track has keys at the start, middle and end, and the
// last key repeats the first so the loop closes without a jump. legClip(25, 1) turns FL from 25 to
// -25 degrees at 0.5 s and back to 25 at 1 s.
std::string legClip(float swing, float duration) {
    std::string s = R"({"duration": )" + std::to_string(duration) + R"(, "wrap": "loop", "tracks": [)";
    const char* legs[] = {"Legs/FL", "Legs/FR", "Legs/BL", "Legs/BR"};
    for (int i = 0; i < 4; ++i) {
        // Legs with an odd index take the opposite sign, so FL and BL swing together against FR
        // and BR.
        float a = (i % 2 ? -swing : swing);
        s += R"({"path": ")" + std::string(legs[i]) + R"(", "rotation": [)";
        s += R"({"time": 0, "euler": [)" + std::to_string(a) + R"(, 0, 0]}, )";
        s += R"({"time": )" + std::to_string(duration / 2) + R"(, "euler": [)" + std::to_string(-a) + R"(, 0, 0]}, )";
        // The comma at the end is valid for the last leg too, because the head track always
        // follows it.
        s += R"({"time": )" + std::to_string(duration) + R"(, "euler": [)" + std::to_string(a) + R"(, 0, 0]}]}, )";
    }
    // This is the last track, so its closing brackets also end the track list and the clip.
    s += R"({"path": "Head", "position": [{"time": 0, "value": [0, 1.5, 0.8]}, {"time": )" + std::to_string(duration / 2) +
         R"(, "value": [0, 1.45, 0.85]}, {"time": )" + std::to_string(duration) + R"(, "value": [0, 1.5, 0.8]}]}]})";
    return s;
}

// The clip names must match those the benchmark adds, and the parameter names those that drive()
// sets. Attack has no condition to leave by, only its exit time. No transition leads out of Dead,
// so an animal that gets there stays.
const char* kController = R"({
  "parameters": [{"name": "walk", "type": "bool"}, {"name": "alert", "type": "bool"}, {"name": "isRun", "type": "bool"},
                 {"name": "isDead", "type": "bool"}, {"name": "attack", "type": "trigger"}, {"name": "die", "type": "trigger"},
                 {"name": "speed", "type": "float", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "b_idle", "tag": "calm"},
    {"name": "Walk", "clip": "b_walk", "tag": "calm"},
    {"name": "Run", "clip": "b_run", "tag": "moving", "behaviours": [{"type": "ParameterOnEnter", "parameter": "isRun", "value": 1}]},
    {"name": "Attack", "clip": "b_walk", "speed": 1.5, "behaviours": [{"type": "ParameterOnEnter", "parameter": "isRun", "value": 0}]},
    {"name": "Dead", "clip": "b_idle", "tag": "dead", "behaviours": [{"type": "ParameterOnEnter", "parameter": "isDead", "value": 1}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}], "duration": 0.25},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "IfNot"}], "duration": 0.25},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "alert", "mode": "If"}], "duration": 0.2},
    {"from": "Walk", "to": "Run", "conditions": [{"parameter": "alert", "mode": "If"}, {"parameter": "speed", "mode": "Greater", "threshold": 0.5}], "duration": 0.2},
    {"from": "Run", "to": "Attack", "conditions": [{"parameter": "attack", "mode": "If"}], "duration": 0.1},
    {"from": "Attack", "to": "Idle", "exitTime": 0.9, "duration": 0.2},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "alert", "mode": "IfNot"}], "duration": 0.3},
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "die", "mode": "If"}], "duration": 0.2}
  ]
})";

// The child names have to spell the track paths in legClip ("Head", "Legs/FL" and so on), or the
// clips would have nothing to move. Animals stand 20 to a row, 3 apart: number 45 is at x = 15, z
// = 6.
ws::GameObject* makeAnimal(ws::Engine& w, int i) {
    ws::GameObject* o = w.createObject("Animal" + std::to_string(i));
    o->setPosition({float(i % 20) * 3, 0, float(i / 20) * 3});
    w.createObject("Head", o);
    ws::GameObject* legs = w.createObject("Legs", o);
    for (const char* l : {"FL", "FR", "BL", "BR"}) w.createObject(l, legs);
    o->addComponent<ws::Animator>()->setController("bench/herd");
    return o;
}

// Args: animals.
void BM_AnimatorHerd(benchmark::State& state) {
    const int count = int(state.range(0));
    ws::registerAllTypes();
    ws::EngineConfig c;
    // No game assets are wanted here: the clips and the controller are added as text below.
    c.assetDir = "/nonexistent";
    ws::Engine world(c);
    auto& anim = world.module<ws::Animation>();
    // The chain stops at the first text that is refused. The controller comes last because its
    // states name the three clips.
    bool ok = anim.addClipText("b_idle", legClip(5, 2)) && anim.addClipText("b_walk", legClip(25, 1)) &&
              anim.addClipText("b_run", legClip(45, 0.5f)) && anim.addControllerText("bench/herd", kController);
    if (!ok) {
        state.SkipWithError("the bench controller could not be read");
        return;
    }
    std::vector<ws::Animator*> herd;
    for (int i = 0; i < count; ++i) herd.push_back(makeAnimal(world, i)->getComponent<ws::Animator>());
    world.runFrame();
    world.runFrame();
    // Checks one animal for the whole herd. Calling back() needs at least one animal, which the
    // registered sizes of 200 and 1000 give.
    if (!herd.back()->currentStateInfo().isName("Idle")) {
        state.SkipWithError("the herd did not start in Idle");
        return;
    }

    // Parameters as the animal behaviours write them: every frame, by name.
    int64_t frame = 0;
    // Each animal runs through a 240-frame cycle, 7 frames ahead of the one before it, so the herd
    // does not change state in step. Animal 3 starts at phase 21 and first walks on frame 9. Speed
    // rises at phase 100, before the alert at 120, so the Walk to Run threshold of 0.5 is already
    // met.
    auto drive = [&] {
        for (int i = 0; i < count; ++i) {
            ws::Animator* a = herd[size_t(i)];
            int64_t phase = (frame + i * 7) % 240;
            a->setBool("walk", phase >= 30);
            a->setBool("alert", phase >= 120 && phase < 200);
            a->setFloat("speed", phase >= 100 ? 1.0f : 0.2f);
            if (phase == 150) a->setTrigger("attack");
            // One animal in 50 gets this, 4 of 200. The 240 warm-up frames take every animal
            // through phase 230 once, so the trigger has been set for them before timing starts.
            if (i % 50 == 0 && phase == 230) a->setTrigger("die");
        }
        ++frame;
    };
    for (int i = 0; i < 240; ++i) { // every transition has been through once: nothing left to set up lazily
        drive();
        world.runFrame();
    }

    const uint64_t allocs = allocationCount();
    for (auto _ : state) {
        // Setting the parameters is timed along with the frame, since lookups by name are part of
        // the cost being measured.
        drive();
        world.runFrame();
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    // One iteration steps the whole herd, so the rate is per animal and can be compared between
    // herd sizes.
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("items = animal steps");
}
BENCHMARK(BM_AnimatorHerd)->ArgNames({"animals"})->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wsbench
