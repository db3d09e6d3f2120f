/*
 * Brings a world and a renderer together in three ways: one picture written to a file, the game in
 * a window, and a timed benchmark scene. Each opens its GL context first, sizes the Engine by the
 * window it really got, and then steps the world with runFrame before drawing it. The picture and
 * the benchmark work in a temporary folder unless the picture's options name one. The windowed
 * game holds its data folder under a lock, takes real elapsed time as its step and ends by saving.
 */
#include "app/shot.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/console.h"
#include "app/offscreen.h"
#include "app/data_folder.h"
#include "app/validate.h"
#include "menu/main_menu.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/window.h"
#include "state/carry_over.h"
#include "state/levels.h"

namespace ws {

namespace {

/// Seconds since the kernel started this process (its clock ticks: 10 ms steps), so the
/// libraries' loading before main() counts too.
double secondsSinceProcessStart() {
    // Each failure on the way returns 0, so the caller prints a figure of about 0 ms instead of
    // stopping.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // fread adds no terminator; one byte was kept free for it above, since strrchr and sscanf need
    // a string.
    buf[n] = 0;
    // Field 22, counted after the command name's closing parenthesis (the name may hold spaces).
    const char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    unsigned long long start = 0;
    // p + 2 steps over the parenthesis and the space to field 3. The 19 starred conversions skip
    // fields 3 to 21 and do not count in the result, so success is exactly 1.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &start) != 1)
        return 0;
    timespec now{};
    // The start time is counted from boot with suspended time included, and this clock counts the
    // same way, so the two can be subtracted.
    clock_gettime(CLOCK_BOOTTIME, &now);
    // With 100 ticks a second, a start of 123456 is 1234.56 s after boot; a clock at 1234.80 then
    // gives 0.24 s.
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(start) / double(sysconf(_SC_CLK_TCK));
}

// Takes the size as arguments because the window that opened decides it, not the requested screen
// size in the options.
EngineConfig configFor(const RunOptions& o, const std::filesystem::path& dataDir, int w, int h) {
    EngineConfig c;
    c.assetDir = findAssetDir(o.assets);
    c.dataDir = dataDir;
    // An unseeded shot gets seed 1 and so repeats its random draws; playWindowed fills in a seed
    // of its own before it calls this.
    c.seed = o.seed ? *o.seed : 1;
    c.frameDt = o.frameDt;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

// Runs one console command and reports a failure on standard error; runShot turns the false into
// exit status 2.
bool runLine(Console& console, const std::string& line) {
    std::string message;
    int status = console.run(line, message);
    if (status != 0) {
        std::fprintf(stderr, "wildscope shot: '%s' failed: %s\n", line.c_str(), message.c_str());
        return false;
    }
    return true;
}

/// PNG, or binary PPM for a name ending in ".ppm" (shell tests read its bytes directly).
bool writeImage(const std::string& out, int w, int h, const std::vector<uint8_t>& rgba, std::string& why) {
    // The length test comes first because size() - 4 would wrap round for a shorter name and make
    // compare throw.
    if (out.size() < 4 || out.compare(out.size() - 4, 4, ".ppm") != 0) return writePng(out, w, h, rgba, why);
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) {
        why = "cannot write '" + out + "'";
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    bool ok = true;
    // Each pixel has four bytes and PPM takes three, so alpha is left out. The bound i + 3 keeps a
    // cut-off last pixel from being read, and the first short write ends the loop.
    for (size_t i = 0; ok && i + 3 < rgba.size(); i += 4) ok = std::fwrite(&rgba[i], 1, 3, f) == 3;
    // fclose stands on the left so that the file is closed even after a failed write. Its own
    // result counts because buffered bytes may reach the disk only now.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) why = "cannot write '" + out + "'";
    return ok;
}

} // namespace

// Sets the carry-over values, loads the scene, runs the optional script, steps the frames and only
// then draws, once. A failed command or script ends the run before any picture is written.
int runShot(const RunOptions& o, const ShotOptions& s) {
    if (s.out.empty()) {
        std::fprintf(stderr, "wildscope shot: --out FILE.png is required\n");
        return 2;
    }
    std::string why;
    // The GL context comes first: without one there is nothing to do, and no world is made.
    OffscreenView view = openOffscreen(o.screenW, o.screenH, why);
    if (!view) {
        std::fprintf(stderr, "wildscope shot: cannot render here (%s)\n", why.c_str());
        return kNoRenderStatus;
    }
    Window* window = view.window.get();
    Renderer* renderer = view.renderer.get();
    TempDir temp("wildscope-shot");
    std::filesystem::path dataDir = o.dataDir.empty() ? temp.path() : std::filesystem::path(o.dataDir);
    // Declared before the world and so released after it is destroyed. Only a named folder is
    // locked; the temporary one belongs to this run alone.
    std::unique_ptr<InstanceLock> lock;
    if (!o.dataDir.empty() && !holdDataFolder(dataDir, "wildscope shot", lock)) return kAlreadyRunningStatus;
    Engine world(configFor(o, dataDir, window->width(), window->height()));
    if (s.renderScale) renderer->setRenderScale(*s.renderScale);
    Console console(world);
    // Level and mode are written before the load, so the scene finds them in place when it starts.
    if (s.level && !runLine(console, "set MainMenu.currentLevel " + std::to_string(*s.level))) return 2;
    if (s.mode && !runLine(console, "set MainMenu.currentMode " + std::to_string(*s.mode))) return 2;
    if (!runLine(console, "load " + std::to_string(s.scene))) return 2;
    if (!s.script.empty()) {
        int status = runConsoleScript(console, s.script);
        if (status != 0) {
            std::fprintf(stderr, "wildscope shot: script '%s' ended with status %d\n", s.script.c_str(), status);
            return 2;
        }
    }
    // At least one frame runs, so the picture shows a world that has been stepped since the load
    // and the script.
    for (int i = 0; i < std::max(1, s.frames); ++i) world.runFrame();
    renderer->draw(world, window->width(), window->height());
    std::vector<uint8_t> pixels;
    // A frame that cannot be read back counts as no rendering here, while a file that cannot be
    // written gives 2.
    if (!renderer->readPixels(window->width(), window->height(), pixels)) {
        std::fprintf(stderr, "wildscope shot: the frame could not be read back\n");
        return kNoRenderStatus;
    }
    if (!writeImage(s.out, window->width(), window->height(), pixels, why)) {
        std::fprintf(stderr, "wildscope shot: %s\n", why.c_str());
        return 2;
    }
    std::printf("%s: %d x %d, %s, %s\n", s.out.c_str(), window->width(), window->height(),
                renderer->glRenderer().c_str(), renderer->glVersion().c_str());
    return 0;
}

// Picks between the hint, the headless demo and the window, then runs the frame loop until the
// window closes, the game asks to quit or the startup time has been printed. All three ways out of
// the loop lead through the quit notice and the save.
int playWindowed(const RunOptions& o) {
    std::printf("Wildscope %s\n", WS_VERSION);
    const char* x11 = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    auto headlessHint = [] {
        std::printf("Run a console script headless with\n  wildscope script FILE\n");
        return 0;
    };
    if (o.headless) return headlessHint();
    // One of the two variables is enough, and an empty one counts as unset.
    if (!(x11 && *x11) && !(wl && *wl)) {
        std::printf("No display found (DISPLAY and WAYLAND_DISPLAY are unset).\n");
        // The demo's status is the one returned; the 0 from the hint after it is dropped.
        int status = playHeadlessDemo(o, "wildscope-last-kill.png");
        headlessHint();
        return status;
    }
    WindowConfig wc;
    wc.width = o.screenW;
    wc.height = o.screenH;
    std::string why;
    auto window = Window::open(wc, why);
    if (!window) {
        std::printf("The window cannot open: %s\n", why.c_str());
        return headlessHint();
    }
    std::filesystem::path dataDir = o.dataDir.empty() ? userDataDir() : std::filesystem::path(o.dataDir);
    std::unique_ptr<InstanceLock> lock;
    // Taken before the Engine is built on this folder, so two running games do not share one
    // store.
    if (!holdDataFolder(dataDir, "wildscope", lock)) {
        std::printf("Wildscope is already running on this data folder.\n");
        return kAlreadyRunningStatus;
    }
    RunOptions seeded = o;
    // configFor would fall back to seed 1 and make every session alike, so a clock value is filled
    // into a copy of the options.
    if (!seeded.seed) seeded.seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine world(configFor(seeded, dataDir, window->width(), window->height()));
    auto renderer = Renderer::create(why);
    if (!renderer) {
        std::printf("The renderer cannot start: %s\n", why.c_str());
        return headlessHint();
    }
    // The sound card opens after the first frame is on screen: opening it (ALSA reads its
    // whole configuration) would hold up the first picture, and the splash is silent.
    std::unique_ptr<AudioOutput> sound;
    bool soundOpened = false;
    if (o.autoplay) {
        // The watchable demo: straight into the first level, the autoplayer at the controls
        // and moving on level after level.
        carry::currentMode = 0;
        carry::currentLevel = 1;
        world.scenes().load(levels::sceneForLevel(1, true));
        world.module<Autoplayer>().setEnabled(true);
    } else if (world.scenes().sceneCount() > 0) {
        world.scenes().load(0);
    }
    // The developer console: the key under Escape opens it over the game.
    Console console(world);
    std::string printed;
    // Puts each output on a line of its own: "a" followed by "b" becomes "a", a line break, "b".
    console.out = [&printed](const std::string& text) {
        if (!printed.empty() && printed.back() != '\n') printed += '\n';
        printed += text;
    };
    // The handler refers to console and printed by reference, both locals of this function, so it
    // may run only while the loop below pumps events.
    window->setConsole([&](const std::string& line) {
        // Drops anything printed outside a typed command, so that the reply holds this command's
        // output only.
        printed.clear();
        std::string message;
        int status = console.run(line, message);
        std::string reply = std::move(printed);
        // A string that has been moved from has no specified content, hence the explicit clear.
        printed.clear();
        if (!message.empty()) {
            if (!reply.empty() && reply.back() != '\n') reply += '\n';
            // A success shows its message as it is; a failure with status 2 reads "error 2: " and
            // then the message.
            reply += status == 0 ? message : "error " + std::to_string(status) + ": " + message;
        }
        // Into the log as well (--verbose shows it), so a window session can be followed.
        logInfo("CONSOLE: " + line + (reply.empty() ? std::string() : " -> " + reply));
        return reply;
    });
    auto last = std::chrono::steady_clock::now();
    while (window->pumpEvents(world)) {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall (a dragged window, a breakpoint) must not become one enormous step.
        world.runFrame(std::min(dt, 0.1));
        // Asked right after the step that may have requested it, so a world that is quitting is
        // not drawn again.
        if (world.module<Device>().quitRequested()) break;
        renderer->draw(world, window->width(), window->height());
        // Drawn after the world and before present, so the console lies on top of the picture.
        renderer->drawConsole(window->console(), window->width(), window->height());
        window->present();
        // Measured after present, because the time wanted ends with the frame shown and not with
        // the frame drawn.
        if (o.timeStartup) {
            std::printf("startup: first frame shown %.0f ms after the process started\n",
                        secondsSinceProcessStart() * 1000.0);
            break;
        }
        if (!soundOpened) {
            // Marks the attempt and not the success: a card that will not open is logged once and
            // not tried again each frame.
            soundOpened = true;
            sound = AudioOutput::open(world.module<Audio>(), why);
            if (!sound) logWarning("AUDIO: " + why + "; playing silent");
        }
    }
    // Comes before the save, so that changes made in response to the notice are already in place
    // when it runs.
    world.module<Device>().notifyQuitting();
    return saveAtQuit(world, 0, "wildscope");
}

} // namespace ws

// ---- the render benchmark ----------------------------------------------------------------

#include <algorithm>

#include "platform/physics.h"
#include "platform/ui.h"
#include "widgets/round_rect_graphic.h"

namespace ws {

namespace {

// Two waves of height 6 and 2.5 plus a ramp beyond z = 150, which at z = 220 adds 70 * 0.15 =
// 10.5. The terrain, the placed objects and the camera share this one function, which keeps them
// at matching heights.
float benchHills(float x, float z) {
    return 6.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) + 2.5f * std::sin(x * 0.05f + z * 0.03f) +
           std::max(0.0f, z - 150.0f) * 0.15f;
}

// Returns the component so that a caller can go on from it, as the scope does to turn its object.
ShapeRenderer* shapeOn(GameObject* o, ShapeKind k, Vec3 size, Vec3 center, Color c) {
    auto* s = o->addComponent<ShapeRenderer>();
    s->shape = k;
    s->size = size;
    s->center = center;
    s->color = c;
    return s;
}

void buildBenchScene(Engine& w, std::vector<GameObject*>& animals) {
    TerrainCollider::registerHeightFunction("bench_hills", benchHills);
    GameObject* ground = w.createObject("Ground");
    auto* t = ground->addComponent<TerrainCollider>();
    // 129 samples leave 128 gaps, so with a spacing of 4 the ground measures 512 units each way.
    t->setSamplesX(129);
    t->setSamplesZ(129);
    t->setSpacing(4);
    t->setHeightFunction("bench_hills");
    // The hunt's ground dressing: grass round the camera, blobs under trees, rocks and animals.
    ground->addComponent<GrassField>();
    Random& rnd = w.random();
    auto spot = [&] {
        // x is drawn before z, each in its own initializer, so a given seed keeps giving the same
        // layout.
        float x = rnd.range(-200.0f, 200.0f), z = rnd.range(-60.0f, 220.0f);
        return Vec3{x, benchHills(x, z), z};
    };
    // Every third object is a rock: i = 2, 5 and so on up to 299 gives 100 rocks and 200 trees.
    for (int i = 0; i < 300; ++i) {
        GameObject* o = w.createObject(i % 3 == 2 ? "Rock" : "Tree");
        o->setPosition(spot());
        o->addComponent<ContactShadow>()->radius = i % 3 == 2 ? 1.2f : 1.6f;
        if (i % 3 == 2) {
            // Varies the rocks' turn without a random draw: i = 11 gives 407 % 360 = 47 degrees.
            o->setEulerAngles({0, float(i * 37 % 360), 0});
            shapeOn(o, ShapeKind::Box, {2.2f, 1.2f, 1.8f}, {0, 0.4f, 0}, {0.5f, 0.5f, 0.52f, 1});
        } else {
            shapeOn(o, ShapeKind::Cylinder, {0.5f, 2, 0.5f}, {0, 1, 0}, {0.35f, 0.24f, 0.13f, 1});
            shapeOn(w.createObject("Crown", o), ShapeKind::Cone, {3, 7, 3}, {0, 5, 0}, {0.13f, 0.35f, 0.15f, 1});
        }
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* a = w.createObject("Animal");
        a->setPosition(spot());
        a->addComponent<ContactShadow>()->radius = 0.8f;
        shapeOn(a, ShapeKind::Box, {1, 1.1f, 2.2f}, {0, 1.2f, 0}, {0.55f, 0.33f, 0.16f, 1});
        // Head and legs are children of the body, so the benchmark loop moves the whole animal by
        // moving one object.
        shapeOn(w.createObject("Head", a), ShapeKind::Sphere, {0.7f, 0.7f, 0.8f}, {0, 2.1f, 1.3f}, {0.5f, 0.3f, 0.15f, 1});
        for (int leg = 0; leg < 4; ++leg)
            shapeOn(w.createObject("Leg", a), ShapeKind::Cylinder, {0.18f, 0.8f, 0.18f},
                    {leg % 2 ? 0.35f : -0.35f, 0.4f, leg < 2 ? 0.8f : -0.8f}, {0.4f, 0.25f, 0.12f, 1});
        animals.push_back(a);
    }
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->setFarClipPlane(1200);
    // A child of the camera, so the rifle stays in view along the whole camera path.
    GameObject* rifle = w.createObject("Rifle", cam);
    rifle->setLocalPosition({0.25f, -0.25f, 0.6f});
    shapeOn(rifle, ShapeKind::Box, {0.08f, 0.1f, 0.9f}, {}, {0.15f, 0.15f, 0.16f, 1});
    shapeOn(w.createObject("Scope", rifle), ShapeKind::Cylinder, {0.07f, 0.3f, 0.07f}, {0, 0.09f, 0.05f},
            {0.1f, 0.1f, 0.1f, 1})->gameObject()->setLocalEulerAngles({90, 0, 0});
    shapeOn(w.createObject("Stock", rifle), ShapeKind::Box, {0.09f, 0.16f, 0.35f}, {0, -0.04f, -0.5f},
            {0.35f, 0.22f, 0.12f, 1});
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto panel = [&](Vec3 pos, Vec3 size, int radius, const char* text) {
        GameObject* p = w.createObject("Panel", canvas);
        auto* r = p->addComponent<UiRect>();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        auto* g = p->addComponent<RoundRectGraphic>();
        g->radius = radius;
        g->hasTop = true;
        g->color = {0.08f, 0.1f, 0.12f, 0.75f};
        GameObject* l = w.createObject("Label", p);
        auto* lr = l->addComponent<UiRect>();
        lr->anchorMin = {0, 0, 0};
        lr->anchorMax = {1, 1, 0};
        // The anchors stretch the label over its panel, and -20 makes it 20 units narrower than
        // the panel.
        lr->sizeDelta = {-20, 0, 0};
        auto* tx = l->addComponent<Text>();
        tx->text = text;
        tx->setFontSize(28);
        tx->alignment = TextAnchor::MiddleCenter;
        tx->color = {1, 1, 1, 1};
    };
    panel({-480, 300, 0}, {280, 80, 0}, 20, "Targets 40");
    panel({480, 300, 0}, {280, 80, 0}, 20, "Cash 12500");
    panel({0, 300, 0}, {200, 80, 0}, 20, "02:45");
    // A radius of half the side makes the square panel a circle: 80 for 160 here, 60 for 120
    // below.
    panel({500, -260, 0}, {160, 160, 0}, 80, "FIRE");
    panel({320, -280, 0}, {120, 120, 0}, 60, "ZOOM");
    panel({-520, -280, 0}, {180, 60, 0}, 16, "Ammo 5/5");
}

} // namespace

bool runRenderBench(double seconds, std::optional<float> scale, const std::string& shotFile, RenderBenchResult& out,
                    std::string& why) {
    // Zeros keep the default size of WindowConfig.
    OffscreenView view = openOffscreen(0, 0, why);
    if (!view) return false;
    Window* window = view.window.get();
    Renderer* renderer = view.renderer.get();
    TempDir temp("wildscope-bench");
    EngineConfig c;
    c.assetDir = findAssetDir("");
    c.dataDir = temp.path();
    c.screenWidth = window->width();
    c.screenHeight = window->height();
    Engine world(c);
    if (scale) renderer->setRenderScale(*scale);
    std::vector<GameObject*> animals;
    buildBenchScene(world, animals);
    GameObject* cam = world.find("Main Camera");
    std::vector<double> frameTimes;
    frameTimes.reserve(8192);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    for (int frame = 0;; ++frame) {
        double t = std::chrono::duration<double>(clock::now() - start).count();
        // Besides the time, at least frames 0 to 10 must have run. That leaves ten recorded times,
        // so the median below has something to index even when `seconds` is tiny.
        if (t >= seconds && frame > 10) break;
        // A fixed path: a slow sweep across the valley from the firing spot.
        float pathT = float(frame) / 60.0f;
        // The path depends on the frame number and not on the clock, so frame 300 has the same
        // camera on a fast and on a slow machine.
        cam->setPosition({std::sin(pathT * 0.2f) * 20.0f, benchHills(0, -80) + 8.0f, -80.0f});
        cam->setEulerAngles({6.0f + 3.0f * std::sin(pathT * 0.5f), std::sin(pathT * 0.3f) * 50.0f, 0});
        for (size_t i = 0; i < animals.size(); ++i) {
            Vec3 p = animals[i]->position();
            // Adding i spreads the starting directions. At 0.08 units a frame, or 4.8 for each
            // unit of pathT, and a turn of 0.4 radians, each animal walks a circle of radius 12.
            float heading = pathT * 0.4f + float(i);
            p += Vec3{std::sin(heading), 0, std::cos(heading)} * 0.08f;
            p.y = benchHills(p.x, p.z);
            animals[i]->setPosition(p);
            animals[i]->setEulerAngles({0, heading * kRad2Deg, 0});
        }
        world.runFrame();
        renderer->draw(world, window->width(), window->height());
        // Reading back and writing the picture is slow, but frame 0 is not timed and `last` is set
        // after it, so the figures are not affected.
        if (frame == 0 && !shotFile.empty()) {
            std::vector<uint8_t> pixels;
            if (!renderer->readPixels(window->width(), window->height(), pixels) ||
                !writePng(shotFile, window->width(), window->height(), pixels, why))
                return false;
        }
        window->present();
        // Present to present: the drawing of one frame overlaps the building of the next.
        const auto now = clock::now();
        if (frame > 0) frameTimes.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    // The first frames build the terrain and warm the shader caches: not the steady state.
    if (frameTimes.size() > 20) frameTimes.erase(frameTimes.begin(), frameTimes.begin() + 5);
    // Sorted from fastest to slowest, so a high index is a slow frame. Of 200 times, index 190
    // feeds the 5th percentile: 0.025 s there means 40 fps.
    std::sort(frameTimes.begin(), frameTimes.end());
    out.frames = int(frameTimes.size());
    out.medianFps = 1.0 / frameTimes[frameTimes.size() / 2];
    out.p5Fps = 1.0 / frameTimes[std::min(frameTimes.size() - 1, frameTimes.size() * 95 / 100)];
    out.drawCalls = renderer->stats().drawCalls;
    out.triangles = renderer->stats().triangles;
    out.glRenderer = renderer->glRenderer();
    out.glVersion = renderer->glVersion();
    out.renderScale = renderer->renderScale();
    return true;
}

} // namespace ws
