#include "platform/window.h"

#include "platform/window/sdl_api.h"
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/window/backing_scale.h"
#include "platform/window/pad_feed.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace ws {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool fullscreen = false;
    bool dragging = false;
    int lastX = 0, lastY = 0; // where simulated pointer moves start from
    bool clickFires = false, spaceHeld = false; // the two ways of holding Fire1
    int width = 0, height = 0; // drawing buffer, pixels
    // SDL reports the pointer in window units (CSS pixels in the browser): pixels per unit,
    // and the window's size in them.
    float pointScale = 1;
    int pointW = 0, pointH = 0;
    // Fingers: the first one down drives the pointer (taps, sliders); any finger that
    // lands beside the controls drags the view.
    static constexpr int kFingers = 10;
    struct Finger {
        SDL_FingerID id = 0;
        bool down = false, pointer = false, look = false;
        std::string button; // a TouchButton held by a finger other than the pointer's
    } fingers[kFingers];
    Window::ConsoleRunner consoleRun;
    ConsoleOverlay console;
    std::vector<std::string> history;
    size_t historyAt = 0;
    bool dropToggleText = false; // the text the console key itself types
    bool backAnswered = false;   // the back key's press went to a dialog: its release too
    bool textInput = false;
    float simFinger[kFingers][2] = {}; // where simulated fingers were, for their motion
    GLsync lastFrame = nullptr;        // offscreen: the last presented frame's fence
    PadFeed pads;                      // game controllers (their own SDL subsystem)
    ~Impl() {
        if (lastFrame) glDeleteSync(lastFrame);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

/// Sizes the drawing buffer to the window: on a page, the canvas's CSS size times the
/// capped pixel ratio (backingScale); on the desktop, what SDL drew at. True when it changed.
bool fitDrawable(Window::Impl& w) {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w.window, &pw, &ph);
    int dw = 0, dh = 0;
#ifdef __EMSCRIPTEN__
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (cssW >= 1 && cssH >= 1) {
        const double r = backingScale(cssW, cssH, emscripten_get_device_pixel_ratio());
        dw = std::max(1, int(std::lround(cssW * r)));
        dh = std::max(1, int(std::lround(cssH * r)));
        int cw = 0, ch = 0;
        emscripten_get_canvas_element_size("#canvas", &cw, &ch);
        // SDL sets the canvas back to its CSS size on every resize of the page.
        if (cw != dw || ch != dh) emscripten_set_canvas_element_size("#canvas", dw, dh);
    }
#else
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);
#endif
    if (dw < 1 || dh < 1) return false;
    const bool changed = dw != w.width || dh != w.height;
    w.width = dw;
    w.height = dh;
    w.pointW = pw >= 1 ? pw : dw;
    w.pointH = ph >= 1 ? ph : dh;
    w.pointScale = float(dw) / float(w.pointW);
    return changed;
}

/// The game's key code of an SDL key, or -1 for keys the game does not read.
int gameKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key::A + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Key::Alpha0 + int(k - SDLK_0);
    switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape; // the phone's back key is the desktop's Escape
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return -1;
    }
}

/// Holds or lets go of a key. A press also counts for the next frame on its own, so a tap
/// whose release comes within the same frame (a quick tap at a low frame rate) still shows
/// as down for one frame.
void holdKey(Input& in, int code, bool down) {
    in.setKey(code, down);
    if (down) in.pressKey(code);
}
bool holdButton(Input& in, std::string_view name, bool held, bool pressed) {
    if (!in.setButton(name, held)) return false;
    if (pressed) in.pressButton(name);
    return true;
}

/// Whether a press on this UI object may turn the view: it or a parent is a look pad.
bool turnsView(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (o->getComponent<TouchPad>()) return true;
    return false;
}

/// Mesa's llvmpipe starts one drawing thread per processor this process may use: on a big
/// machine far more than help at the game's sizes, each taking time from the game, and on a
/// single processor one that only hands work back and forth. Unless the player set
/// LP_NUM_THREADS, it gets at most four, and none besides the main thread on one processor.
void limitSoftwareRendererThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    const int usable = CPU_COUNT(&set);
    const int threads = usable <= 1 ? 0 : std::min(usable, 4);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

SDL_GLContext tryContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

} // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& why) {
    if (config.width < 1 || config.height < 1) {
        why = "window size " + std::to_string(config.width) + " x " + std::to_string(config.height) + " is below 1 pixel";
        return nullptr;
    }
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    limitSoftwareRendererThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->offscreen = config.offscreen;
    // The world is drawn into an offscreen picture with its own depth (render/upscale_pass.h);
    // the window only takes that picture and the interface. A window without depth lets a
    // software renderer copy the picture over it several times faster.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
    // The page's canvas, resizable so it follows the page's size; its pixel ratio is ours to
    // choose (fitDrawable), not SDL's.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
#endif
    impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                    config.height, flags);
    if (!impl->window) {
        why = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = tryContext(impl->window, false);
    if (!impl->context) impl->context = tryContext(impl->window, true);
    if (!impl->context) {
        why = std::string("neither OpenGL 3.3 nor OpenGL ES 3.0 is available: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__ // the browser paces frames itself (requestAnimationFrame)
    if (!config.offscreen) SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
#endif
    if (!fitDrawable(*impl) && (impl->width < 1 || impl->height < 1)) {
        impl->width = impl->pointW = config.width;
        impl->height = impl->pointH = config.height;
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::width() const { return impl_->width; }
int Window::height() const { return impl_->height; }
std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

namespace {

SDL_Keycode sdlKey(int code) {
    switch (code) {
    case WindowEvent::kBackKey: return SDLK_AC_BACK;
    case Key::UpArrow: return SDLK_UP;
    case Key::DownArrow: return SDLK_DOWN;
    case Key::RightArrow: return SDLK_RIGHT;
    case Key::LeftArrow: return SDLK_LEFT;
    case Key::LeftShift: return SDLK_LSHIFT;
    case Key::RightShift: return SDLK_RSHIFT;
    case Key::LeftControl: return SDLK_LCTRL;
    case Key::RightControl: return SDLK_RCTRL;
    case Key::LeftAlt: return SDLK_LALT;
    case Key::RightAlt: return SDLK_RALT;
    default: return SDL_Keycode(code); // letters, digits and the control characters match
    }
}

} // namespace

void Window::setConsole(ConsoleRunner run) { impl_->consoleRun = std::move(run); }
const ConsoleOverlay& Window::console() const { return impl_->console; }

void Window::simulate(const WindowEvent& we) {
    Impl& w = *impl_;
    SDL_Event e{};
    // The game's pixels, bottom-up, to SDL's window units, top-down.
    const int sx = int(we.x / w.pointScale), sy = int((float(w.height) - 1 - we.y) / w.pointScale);
    const Uint32 id = SDL_GetWindowID(w.window);
    using K = WindowEvent::Kind;
    switch (we.kind) {
    case K::PointerDown:
    case K::PointerUp:
        e.type = we.kind == K::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = Uint8(we.button == 1 ? SDL_BUTTON_RIGHT : we.button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT);
        e.button.state = we.kind == K::PointerDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = sx;
        e.button.y = sy;
        w.lastX = sx;
        w.lastY = sy;
        break;
    case K::PointerMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = sx;
        e.motion.y = sy;
        e.motion.xrel = sx - w.lastX;
        e.motion.yrel = sy - w.lastY;
        w.lastX = sx;
        w.lastY = sy;
        break;
    case K::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.y = int(we.wheel);
        break;
    case K::KeyDown:
    case K::KeyUp:
        e.type = we.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = we.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sdlKey(we.key);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        break;
    case K::Text:
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::strncpy(e.text.text, we.text.c_str(), sizeof e.text.text - 1);
        break;
    case K::FingerDown:
    case K::FingerUp:
    case K::FingerMove: {
        e.type = we.kind == K::FingerDown ? SDL_FINGERDOWN : we.kind == K::FingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = we.finger;
        e.tfinger.x = we.x / float(w.width);
        e.tfinger.y = (float(w.height) - 1 - we.y) / float(w.height);
        int slot = std::clamp(we.finger, 0, Impl::kFingers - 1);
        if (we.kind == K::FingerMove) {
            e.tfinger.dx = e.tfinger.x - w.simFinger[slot][0];
            e.tfinger.dy = e.tfinger.y - w.simFinger[slot][1];
        }
        w.simFinger[slot][0] = e.tfinger.x;
        w.simFinger[slot][1] = e.tfinger.y;
        e.tfinger.pressure = we.kind == K::FingerUp ? 0 : 1;
        break;
    }
    case K::FocusLost:
    case K::FocusGained:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = we.kind == K::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case K::Close:
        e.type = SDL_QUIT;
        break;
    }
    if (SDL_PushEvent(&e) < 0) logWarning(std::string("WINDOW: an event could not be queued: ") + SDL_GetError());
}

namespace {

// The console's line editor: true when the key was its own.
bool consoleKey(Window::Impl& w, const SDL_KeyboardEvent& k);

} // namespace

bool Window::pumpEvents(Engine& world) {
    Impl& w = *impl_;
    Input& in = world.module<Input>();
    UiEvents& ui = world.module<UiEvents>();
    // Look axes carry this frame's drag only.
    float dx = 0, dy = 0, wheel = 0;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (w.pads.handle(e, in)) continue;
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers come as finger events
            in.setMousePosition({float(e.motion.x) * w.pointScale, float(w.height) - 1 - float(e.motion.y) * w.pointScale, 0});
            if (w.dragging) {
                dx += float(e.motion.xrel) * 0.1f;
                dy -= float(e.motion.yrel) * 0.1f;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            const Vec3 at{float(e.button.x) * w.pointScale, float(w.height) - 1 - float(e.button.y) * w.pointScale, 0};
            in.setMousePosition(at);
            holdKey(in, Key::Mouse0 + b, down);
            if (b == 0) {
                // A click on a control taps it (through Mouse0); anywhere else it fires.
                GameObject* hit = down ? ui.raycast(at) : nullptr;
                bool overControl = hit != nullptr;
                // A drag turns the view only when it starts beside the controls or on a look
                // pad, as a finger's does: dragging the zoom slider must not swing the view.
                w.dragging = down && (!hit || turnsView(hit));
                if (!down || !overControl) {
                    w.clickFires = down;
                    holdButton(in, "Fire1", down || w.spaceHeld, down);
                }
            }
            if (b == 1) holdButton(in, "Fire2", down, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            wheel += float(e.wheel.y) * 0.1f;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down) w.dropToggleText = false;
            if (consoleKey(w, e.key)) {
                // The key under Escape never reaches the game; keys typed into the console neither.
                break;
            }
            if (down && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                w.fullscreen = !w.fullscreen;
                SDL_SetWindowFullscreen(w.window, w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                break;
            }
            int code = gameKey(e.key.keysym.sym);
            if (InputField* f = ui.focused()) {
                // Editing keys act on the field; the screen still sees Tab and Return (it
                // moves focus and submits), but letters typed into a name never reload a rifle.
                if (down && code == Key::Backspace) f->backspace();
                if (down && code == Key::Return) {
                    if (f->lineType == LineType::MultiLineNewline)
                        f->insert("\n");
                    else
                        f->deactivate();
                }
                if (code != Key::Tab && code != Key::Return && code != Key::Escape && !(code >= 0 && !down)) break;
            }
            // The back key first answers a dialog on screen; only otherwise does the game see it.
            if (code == Key::Escape && down && !e.key.repeat && world.module<Device>().backPressed()) {
                w.backAnswered = true;
                break;
            }
            if (code == Key::Escape && !down && w.backAnswered) {
                w.backAnswered = false;
                break;
            }
            if (code >= 0 && !e.key.repeat) holdKey(in, code, down);
            if (code == Key::Space && !e.key.repeat) {
                w.spaceHeld = down;
                holdButton(in, "Fire1", down || w.clickFires, down);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (w.dropToggleText) {
                w.dropToggleText = false;
                break;
            }
            if (w.console.open)
                w.console.input += e.text.text;
            else if (InputField* f = ui.focused())
                f->insert(e.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec3 at{e.tfinger.x * float(w.width), float(w.height) - 1 - e.tfinger.y * float(w.height), 0};
            Impl::Finger* f = nullptr;
            for (auto& slot : w.fingers)
                if (slot.down && slot.id == e.tfinger.fingerId) f = &slot;
            if (e.type == SDL_FINGERDOWN) {
                if (f) break; // a repeated down
                for (auto& slot : w.fingers)
                    if (!slot.down) {
                        f = &slot;
                        break;
                    }
                if (!f) break; // more fingers than we track
                bool pointerTaken = false;
                for (auto& slot : w.fingers) pointerTaken |= slot.down && slot.pointer;
                *f = {};
                f->id = e.tfinger.fingerId;
                f->down = true;
                GameObject* hit = ui.raycast(at);
                f->look = hit == nullptr || turnsView(hit);
                if (!pointerTaken) {
                    f->pointer = true;
                    in.setMousePosition(at);
                    holdKey(in, Key::Mouse0, true);
                } else if (hit) {
                    // A second finger on a fire button while the first works the zoom slider.
                    for (GameObject* o = hit; o && f->button.empty(); o = o->parent())
                        if (auto* t = o->getComponent<TouchButton>(); t && t->isActiveAndEnabled() &&
                                                                      holdButton(in, t->buttonName, true, true))
                            f->button = t->buttonName;
                }
                break;
            }
            if (!f) break;
            if (f->pointer) in.setMousePosition(at);
            if (e.type == SDL_FINGERMOTION && f->look) {
                // The same scale as a mouse drag: a tenth of a unit per window unit (CSS pixel),
                // so a high-density screen turns the view no faster.
                dx += e.tfinger.dx * float(w.pointW) * 0.1f;
                dy -= e.tfinger.dy * float(w.pointH) * 0.1f;
            }
            if (e.type == SDL_FINGERUP) {
                if (f->pointer) in.setKey(Key::Mouse0, false);
                if (!f->button.empty()) in.setButton(f->button, false);
                *f = {};
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.module<Device>().setFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.module<Device>().setFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && fitDrawable(w))
                world.module<Cameras>().setScreenSize(w.width, w.height);
            break;
        default:
            break;
        }
    }
#ifdef __EMSCRIPTEN__
    // The screen's pixel ratio changes with the page's zoom or a move to another screen,
    // with no resize SDL would report.
    if (fitDrawable(w)) world.module<Cameras>().setScreenSize(w.width, w.height);
#endif
    // Text input (and the phone's keyboard) only while something takes text.
    bool wantText = w.console.open || ui.focused() != nullptr;
    if (wantText != w.textInput) {
        w.textInput = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    in.setAxis("Mouse X", dx);
    in.setAxis("Mouse Y", dy);
    in.setAxis("Mouse ScrollWheel", wheel);
    return open;
}

namespace {

bool consoleKey(Window::Impl& w, const SDL_KeyboardEvent& k) {
    if (!w.consoleRun) return false;
    bool down = k.type == SDL_KEYDOWN;
    if (k.keysym.scancode == SDL_SCANCODE_GRAVE) {
        if (down && !k.repeat) {
            w.console.open = !w.console.open;
            w.dropToggleText = true;
        }
        return true;
    }
    if (!w.console.open) return false;
    if (!down) return true;
    auto& c = w.console;
    switch (k.keysym.sym) {
    case SDLK_ESCAPE:
        c.open = false;
        break;
    case SDLK_BACKSPACE:
        // Whole UTF-8 characters.
        while (!c.input.empty() && (uint8_t(c.input.back()) & 0xC0) == 0x80) c.input.pop_back();
        if (!c.input.empty()) c.input.pop_back();
        break;
    case SDLK_UP:
        if (w.historyAt > 0) c.input = w.history[--w.historyAt];
        break;
    case SDLK_DOWN:
        if (w.historyAt + 1 < w.history.size()) {
            c.input = w.history[++w.historyAt];
        } else {
            w.historyAt = w.history.size();
            c.input.clear();
        }
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
        std::string line = std::move(c.input);
        c.input.clear();
        if (line.empty()) break;
        if (w.history.empty() || w.history.back() != line) w.history.push_back(line);
        w.historyAt = w.history.size();
        c.lines.push_back("> " + line);
        std::string reply = w.pads.consoleLine(line);
        if (!reply.empty())
            logInfo("CONSOLE: " + line + " -> " + reply);
        else
            reply = w.consoleRun(line);
        size_t start = 0;
        while (start < reply.size()) {
            size_t end = reply.find('\n', start);
            if (end == std::string::npos) end = reply.size();
            c.lines.push_back(reply.substr(start, end - start));
            start = end + 1;
        }
        if (c.lines.size() > 200) c.lines.erase(c.lines.begin(), c.lines.end() - 200);
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

void Window::present() {
    Impl& w = *impl_;
    if (!w.offscreen) {
        SDL_GL_SwapWindow(w.window);
        return;
    }
    // Offscreen nothing swaps: the frame before this one must be done before this one is
    // handed over, as a double-buffered swap would wait, so the processor stays at most one
    // frame ahead of the drawing and frame times stay honest.
    if (w.lastFrame) {
        glClientWaitSync(w.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
        glDeleteSync(w.lastFrame);
    }
    w.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

} // namespace ws

namespace ws {

namespace {
void pullAudio(void* user, Uint8* stream, int bytes) {
    static_cast<Audio*>(user)->render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}
} // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(Audio& audio, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pullAudio;
    want.userdata = &audio;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!dev) {
        why = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio.setOutput(Audio::Output::External);
    SDL_PauseAudioDevice(dev, 0);
    return std::unique_ptr<AudioOutput>(new AudioOutput(audio, dev));
}

AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(device_);
    audio_.setOutput(Audio::Output::Null);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace ws
