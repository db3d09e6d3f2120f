#include "platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ws {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool fullscreen = false;
    bool dragging = false;
    int lastX = 0, lastY = 0; // where simulated pointer moves start from
    bool clickFires = false, spaceHeld = false; // the two ways of holding Fire1
    int width = 0, height = 0;
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

/// The game's key code of an SDL key, or -1 for keys the game does not read.
int gameKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key::A + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Key::Alpha0 + int(k - SDLK_0);
    switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->offscreen = config.offscreen;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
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
    if (!config.offscreen) SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    SDL_GL_GetDrawableSize(impl->window, &impl->width, &impl->height);
    if (impl->width < 1 || impl->height < 1) {
        impl->width = config.width;
        impl->height = config.height;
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

void Window::simulate(const WindowEvent& we) {
    Impl& w = *impl_;
    SDL_Event e{};
    const int sx = int(we.x), sy = w.height - 1 - int(we.y);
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
        break;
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

bool Window::pumpEvents(Engine& world) {
    Impl& w = *impl_;
    Input& in = world.module<Input>();
    // Look axes carry this frame's drag only.
    float dx = 0, dy = 0, wheel = 0;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEMOTION:
            in.setMousePosition({float(e.motion.x), float(w.height - 1 - e.motion.y), 0});
            if (w.dragging) {
                dx += float(e.motion.xrel) * 0.1f;
                dy -= float(e.motion.yrel) * 0.1f;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            in.setMousePosition({float(e.button.x), float(w.height - 1 - e.button.y), 0});
            in.setKey(Key::Mouse0 + b, down);
            if (b == 0) {
                w.dragging = down;
                // A click on a control taps it (through Mouse0); anywhere else it fires.
                Vec3 at{float(e.button.x), float(w.height - 1 - e.button.y), 0};
                bool overControl = down && world.module<UiEvents>().raycast(at) != nullptr;
                if (!down || !overControl) {
                    w.clickFires = down;
                    in.setButton("Fire1", down || w.spaceHeld);
                }
            }
            if (b == 1) in.setButton("Fire2", down);
            break;
        }
        case SDL_MOUSEWHEEL:
            wheel += float(e.wheel.y) * 0.1f;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                w.fullscreen = !w.fullscreen;
                SDL_SetWindowFullscreen(w.window, w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                break;
            }
            int code = gameKey(e.key.keysym.sym);
            if (code >= 0 && !e.key.repeat) in.setKey(code, down);
            if (code == Key::Space && !e.key.repeat) {
                w.spaceHeld = down;
                in.setButton("Fire1", down || w.clickFires);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.module<Device>().setFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.module<Device>().setFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(w.window, &w.width, &w.height);
                if (w.width >= 1 && w.height >= 1) world.module<Cameras>().setScreenSize(w.width, w.height);
            }
            break;
        default:
            break;
        }
    }
    in.setAxis("Mouse X", dx);
    in.setAxis("Mouse Y", dy);
    in.setAxis("Mouse ScrollWheel", wheel);
    return open;
}

void Window::present() {
    if (!impl_->offscreen) SDL_GL_SwapWindow(impl_->window);
}

} // namespace ws

namespace ws {
void Window::finish() { glFinish(); }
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
