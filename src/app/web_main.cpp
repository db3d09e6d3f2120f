// wildscope in the browser: the page's main(). The browser owns the loop, so one frame runs
// per animation frame (emscripten_set_main_loop) instead of the desktop's blocking loop;
// everything else is the desktop's game, window and renderer.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/console.h"
#include "app/game.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "platform/web/page.h"
#include "platform/window.h"

using namespace ws;

namespace {

/// The player's folder: IDBFS, mounted and read back by web/pre.js before main().
const char* const kDataDir = "/data";

/// What lives for the whole page. The main loop outlives main(), so it is on the heap.
struct Page {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> world;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioOutput> sound;
    std::unique_ptr<Console> console;
    std::string printed;
    web::PersistWatch persist{kDataDir};
    double last = 0;
    bool soundTried = false;
};

Page* page = nullptr;

void fail(const std::string& why) {
    std::fprintf(stderr, "Wildscope cannot start: %s\n", why.c_str());
    EM_ASM({ if (Module.wsFail) Module.wsFail(UTF8ToString($0)); }, why.c_str());
}

void frame() {
    Page& p = *page;
    double now = emscripten_get_now() / 1000.0;
    double dt = p.last > 0 ? now - p.last : 1.0 / 60.0;
    p.last = now;
    if (!p.window->pumpEvents(*p.world)) return;
    // Browsers start sound only after the player's first touch; the device opens then.
    if (!p.soundTried && web::playerGestured()) {
        p.soundTried = true;
        std::string why;
        p.sound = AudioOutput::open(p.world->module<Audio>(), why);
        if (!p.sound) logWarning("AUDIO: " + why + "; playing silent");
    }
    // A hidden tab stalls the loop: the first frame back must not be one enormous step.
    p.world->runFrame(std::min(dt, 0.1));
    p.renderer->draw(*p.world, p.window->width(), p.window->height());
    p.renderer->drawConsole(p.window->console(), p.window->width(), p.window->height());
    p.window->present();
    // The store committed this frame's writes at its end: copy them to IndexedDB.
    p.persist.poll();
}

std::string runConsoleLine(const std::string& line) {
    Page& p = *page;
    p.printed.clear();
    std::string message;
    int status = p.console->run(line, message);
    std::string reply = std::move(p.printed);
    p.printed.clear();
    if (!message.empty()) {
        if (!reply.empty() && reply.back() != '\n') reply += '\n';
        reply += status == 0 ? message : "error " + std::to_string(status) + ": " + message;
    }
    return reply;
}

} // namespace

extern "C" {

/// The developer console from the page's JavaScript (tests, the curious): runs one line and
/// gives its reply. The returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* ws_web_console(const char* line) {
    static std::string reply;
    reply = page ? runConsoleLine(line ? line : "") : "error: the game has not started";
    return reply.c_str();
}

/// Where an object is on the screen, named as the console names values (`@Canvas/MainPanel/Play`,
/// `DailyRewardsInterface.buttonClaim`): "x y width height" in canvas pixels from the top-left
/// corner, as the page measures, or "" when there is no such object. Tests tap controls
/// through it, wherever the layout put them.
EMSCRIPTEN_KEEPALIVE const char* ws_web_rect(const char* word) {
    static std::string reply;
    reply.clear();
    if (!page || !word) return reply.c_str();
    GameObject* o = nullptr;
    try {
        Value v = page->console->resolve(word).get();
        o = v.asObject();
        if (!o)
            if (Component* c = v.asComponent()) o = c->gameObject();
    } catch (const ConsoleFailure&) {
        return reply.c_str();
    }
    if (o) {
        Rect r = UiRect::screenRectOf(*o);
        float top = float(page->window->height()) - (r.y + r.height);
        reply = std::to_string(r.x) + " " + std::to_string(top) + " " + std::to_string(r.width) + " " +
                std::to_string(r.height);
    }
    return reply.c_str();
}

/// Where the active object tagged `tag` nearest the middle of the screen is, `up` metres above
/// its origin and `ahead` metres along its facing: "x y distance" (canvas pixels from the top-left corner, metres in front of the
/// main camera), or "" when none is in front of it. Tests aim with real drags through it.
EMSCRIPTEN_KEEPALIVE const char* ws_web_screen_of_tag(const char* tag, double up, double ahead) {
    static std::string reply;
    reply.clear();
    Camera* cam = page && tag ? Camera::main(*page->world) : nullptr;
    if (!cam) return reply.c_str();
    std::vector<GameObject*> found;
    page->world->findAllWithTag(tag, found);
    const float cx = float(page->window->width()) / 2, cy = float(page->window->height()) / 2;
    float best = 1e30f;
    for (GameObject* o : found) {
        // `up` metres above the object's feet and `ahead` along its facing (the heart: 0.5).
        const Vec3 at = o->position() + Vec3{0, float(up), 0} + o->forward() * float(ahead);
        Vec3 s = cam->worldToScreenPoint(at);
        float off = (s.x - cx) * (s.x - cx) + (s.y - cy) * (s.y - cy);
        if (s.z <= 0 || off >= best) continue;
        best = off;
        reply = std::to_string(s.x) + " " + std::to_string(float(page->window->height()) - s.y) + " " +
                std::to_string(s.z);
    }
    return reply.c_str();
}

/// What draws the page: "SCALE RENDERER", the 3D picture's share of the canvas (1, 0.75, 0.5)
/// and the GL renderer's name, for tests and bug reports.
EMSCRIPTEN_KEEPALIVE const char* ws_web_renderer() {
    static std::string reply;
    reply = page && page->renderer
                ? std::to_string(page->renderer->renderScale()) + " " + page->renderer->glRenderer()
                : std::string();
    return reply.c_str();
}

/// Copies the player's folder to IndexedDB now (the page calls it when it is hidden).
EMSCRIPTEN_KEEPALIVE void ws_web_sync_now() { web::PersistWatch::syncNow(); }
}

/// web/library.js: brings in the emscripten helpers SDL's audio needs.
extern "C" void ws_web_link_sdl_helpers();

int main() {
    ws_web_link_sdl_helpers();
    std::printf("Wildscope %s\n", WS_VERSION);
    registerAllTypes();
    page = new Page();
    Page& p = *page;
    WindowConfig wc;
    web::canvasCssSize(wc.width, wc.height);
    if (wc.width < 1 || wc.height < 1) {
        wc.width = 960;
        wc.height = 540;
    }
    std::string why;
    p.window = Window::open(wc, why);
    if (!p.window) {
        fail(why);
        return 1;
    }
    RunOptions o;
    o.assets = "/assets"; // preloaded with the page
    o.screenW = p.window->width();
    o.screenH = p.window->height();
    p.world = std::make_unique<Engine>(
        worldConfig(o, kDataDir, uint64_t(std::chrono::system_clock::now().time_since_epoch().count())));
    p.renderer = Renderer::create(why);
    if (!p.renderer) {
        fail(why);
        return 1;
    }
    p.world->module<Device>().setUrlOpener([](const std::string& url) { return web::openInNewTab(url); });
    if (p.world->scenes().sceneCount() > 0) p.world->scenes().load(0);
    p.console = std::make_unique<Console>(*p.world);
    p.console->out = [](const std::string& text) {
        std::string& s = page->printed;
        if (!s.empty() && s.back() != '\n') s += '\n';
        s += text;
    };
    p.window->setConsole(runConsoleLine);
    EM_ASM({ if (Module.wsStarted) Module.wsStarted(); });
    // 0: at the browser's own pace (requestAnimationFrame); main() returns to the browser here.
    emscripten_set_main_loop(frame, 0, true);
    return 0;
}
