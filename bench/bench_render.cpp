// The renderer's draw path on a small scene with every kind of thing it draws, see-through
// shapes too: what a frame costs on this GL at the stored (automatic), full and half 3D
// scale, and that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "app/game.h"
#include "platform/data/loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace wsbench {
namespace {

// Cam carries a ScreenEffect, so the frame includes a full-screen pass. Stag and Ghost name the
// same mesh, but Ghost's alpha of 0.25 makes it see-through, as 0.4 does for Glass. Lost names a
// mesh that is not meant to exist, so the draw path for a failed mesh lookup is measured too. Sign
// is a world-space canvas, while Hud keeps the default mode.
const char* kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -12], "rotation": [4, 0, 0],
   "components": [{"type": "Camera"}, {"type": "ScreenEffect", "material": "ThermalBlur", "passes": [0, 1]}]},
  {"name": "Ground", "position": [0, 0, 100], "components": [{"type": "TerrainCollider", "samplesX": 65,
   "samplesZ": 65, "spacing": 6, "heightFunction": ""}, {"type": "GrassField"}]},
  {"name": "Pond", "position": [-8, 0.02, 20], "components": [{"type": "ShapeRenderer", "shape": "Cylinder",
   "size": [10, 0.04, 7], "color": [0.2, 0.42, 0.45, 1], "material": "Water"}]},
  {"name": "Deer", "position": [-4, 1, 6], "components": [{"type": "ShapeRenderer", "size": [1.2, 1.2, 2.2]},
   {"type": "ContactShadow"}, {"type": "Outline"}, {"type": "NavMarker"}]},
  {"name": "Stag", "position": [2, 1.2, 5], "components": [{"type": "ShapeRenderer", "shape": "Mesh",
   "mesh": "animals/stag_body", "size": [0.5, 0.9, 2.1]}]},
  {"name": "Lost", "position": [5, 1, 6], "components": [{"type": "ShapeRenderer", "shape": "Mesh",
   "mesh": "animals/no_such_mesh"}]},
  {"name": "Ghost", "position": [-1, 1.2, 9], "components": [{"type": "ShapeRenderer", "shape": "Mesh",
   "mesh": "animals/stag_body", "size": [0.5, 0.9, 2.1], "color": [0.6, 0.85, 1, 0.25]}]},
  {"name": "Glass", "position": [1, 1, 3], "components": [{"type": "ShapeRenderer", "color": [1, 0.2, 0.1, 0.4]}]},
  {"name": "Blast", "position": [3, 2.5, 8], "scale": [5, 5, 5],
   "components": [{"type": "ShapeRenderer", "shape": "Sphere", "material": "Explosion"}]},
  {"name": "Smoke", "position": [0, 0.2, 2], "rotation": [-90, 0, 0],
   "components": [{"type": "ParticleSystem", "rate": 60, "lifetime": 1.5, "size": 0.4, "seed": 7}]},
  {"name": "Sign", "position": [-1, 3.5, 4], "scale": [0.01, 0.01, 0.01],
   "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "UiRect", "sizeDelta": [200, 60, 0]}],
   "children": [{"name": "Words", "components": [{"type": "Text", "text": "CAMP", "fontSize": 40}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire", "components": [{"type": "UiRect", "sizeDelta": [140, 140, 0]},
      {"type": "Image", "sprite": "crosshair"}, {"type": "Button"}]},
    {"name": "Label", "components": [{"type": "Text", "text": "Targets left: 3"}]}]}]})";

// Runs once per scale argument and builds its own window, renderer and world each time. Setup,
// world frames and a few draws all happen before the timed loop, so the time reported is that of
// drawing an already settled scene.
void BM_RenderDraw(benchmark::State& state) {
    ws::registerAllTypes();
    ws::setLogQuiet(true);
    ws::WindowConfig wc;
    wc.width = 640;
    wc.height = 360;
    wc.offscreen = true;
    std::string why;
    // The window comes first because the renderer needs its GL context. Being declared first, it
    // is also destroyed after the renderer. Whichever step fails leaves its reason in the same
    // string, which the skip message shows.
    auto window = ws::Window::open(wc, why);
    auto renderer = window ? ws::Renderer::create(why) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context offscreen: " + why).c_str());
        return;
    }
    // 0: the stored choice, read every frame as the window does (Auto on a fresh store).
    if (state.range(0) > 0) renderer->setRenderScale(float(state.range(0)) / 100.0f);
    ws::EngineConfig c;
    // The same 640 x 360 goes to the window, the world and both draw calls, so layout and viewport
    // agree.
    c.screenWidth = wc.width;
    c.screenHeight = wc.height;
    c.assetDir = ws::findAssetDir(""); // the mesh files
    ws::Engine world(c);
    ws::LoadedFile f = ws::loadSceneText(kScene, "bench_render.json", world.templates());
    world.instantiateAll(f.roots);
    ws::ConsoleOverlay console;
    // Open, with input and two lines, so that drawConsole has text to lay out in every frame.
    console.open = true;
    console.input = "get time.scale";
    console.lines = {"> frames 10", "ok"};
    for (int i = 0; i < 30; ++i) world.runFrame(); // particles fill, caches and buffers grow
    // The world is not stepped in here, so each iteration draws the same state and no simulation
    // time is counted. The console is drawn after the scene, and present is inside the timing.
    auto frame = [&] {
        ws::Gui& gui = world.module<ws::Gui>();
        gui.frameBegin(); // what the frame loop does before onGui
        gui.drawTexture({300, 160, 64, 64}, "crosshair");
        renderer->draw(world, wc.width, wc.height);
        renderer->drawConsole(console, wc.width, wc.height);
        window->present();
    };
    // Untimed draws, so that what the renderer allocates on first use falls before the baseline
    // count below.
    for (int i = 0; i < 5; ++i) frame();
    const uint64_t allocs = allocationCount();
    for (auto _ : state) frame();
    // kAvgIterations divides the total by the iteration count: 500 allocations over 250 frames
    // would show as 2.
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocationCount() - allocs), benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    // Timings depend on the GL implementation, so its name is printed beside them.
    state.SetLabel(renderer->glRenderer());
    ws::setLogQuiet(false);
}
// 0 leaves the scale unset, 100 sets 1.0 and 50 sets 0.5.
BENCHMARK(BM_RenderDraw)->Arg(0)->Arg(100)->Arg(50)->ArgName("scale%")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wsbench
