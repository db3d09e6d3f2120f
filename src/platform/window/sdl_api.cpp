/*
 * Fills the table of SDL function pointers at run time. Each entry starts as a stub that calls
 * load, which looks up the whole list and replaces the table at once. The header's call macros are
 * turned off here, because this code needs SDL's plain names for types and lookups.
 */
#if !defined(__EMSCRIPTEN__)
#define WS_SDL_API_NO_MACROS
#include "platform/window/sdl_api.h"

#include <dlfcn.h>

#include <cstdlib>
#include <type_traits>

namespace ws::sdl_api {
namespace {

std::string& errorText() {
    static std::string text = "SDL not loaded yet";
    return text;
}

// Pointers to members of different types cannot be compared, so the types are checked first and a
// mismatch is simply false.
template <auto A, auto B>
constexpr bool sameSlot() {
    if constexpr (std::is_same_v<decltype(A), decltype(B)>)
        return A == B;
    else
        return false;
}

template <auto Slot, class F>
struct Stub;

/// The first call of a function: opens the library, then makes the call there. Without the
/// library: SDL_InitSubSystem fails, SDL_GetError says why, the rest return nothing.
template <auto Slot, class R, class... A>
struct Stub<Slot, R (*)(A...)> {
    static R SDLCALL call(A... a) {
        // After a successful load the slot holds the library's function, so this does not come
        // back to the stub.
        if (load()) return (functions.*Slot)(a...);
        if constexpr (sameSlot<Slot, &Functions::SDL_InitSubSystem>())
            return -1;
        else if constexpr (sameSlot<Slot, &Functions::SDL_GetError>())
            return errorText().c_str();
        else
            return R();
    }
};

} // namespace

Functions functions = {
#define WS_SDL_STUB(name) &Stub<&Functions::name, decltype(&::name)>::call,
    WS_SDL_FUNCTIONS(WS_SDL_STUB)
#undef WS_SDL_STUB
};

// The static runs its initialiser once, even with several threads calling. A failure is final too:
// changing WS_SDL_LIBRARY afterwards has no effect.
bool load() {
    static const bool loaded = [] {
        const char* env = std::getenv("WS_SDL_LIBRARY");
        const std::string library = env && *env ? env : "libSDL2-2.0.so.0";
        // Kept open for the rest of the process: SDL's threads and handlers live in it.
        void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            errorText() = why ? why : library + ": cannot be opened";
            return false;
        }
        // Collected aside, so a library lacking one function leaves every stub in place.
        Functions found{};
        bool complete = true;
// Only the first missing name is kept for the error text.
#define WS_SDL_FIND(name)                                                                                              \
    found.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));                                              \
    if (!found.name && complete) {                                                                                     \
        errorText() = library + " has no " #name " (SDL 2.0.14 or newer is needed)";                                  \
        complete = false;                                                                                              \
    }
        WS_SDL_FUNCTIONS(WS_SDL_FIND)
#undef WS_SDL_FIND
        if (!complete) return false;
        functions = found;
        errorText().clear();
        return true;
    }();
    return loaded;
}

// Does not open the library itself.
const std::string& loadError() { return errorText(); }

} // namespace ws::sdl_api
#endif
