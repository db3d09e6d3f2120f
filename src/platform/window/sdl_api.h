// SDL for the window and audio backends, loaded only when one of them first calls it.
//
// On the desktop the game is not linked against SDL: headless commands (validate, bench sim,
// the console tools) never map SDL and the sound, X11 and Wayland libraries behind it. Each SDL
// function the backends use is a pointer that starts at a stub; the first call of any of them
// opens the library (WS_SDL_LIBRARY, else libSDL2-2.0.so.0) and points them all at it. If it
// cannot be opened, SDL_InitSubSystem fails and SDL_GetError says which library and why, so the
// window and audio open failures read as usual. The browser build links SDL in and calls it
// directly.
#pragma once

#include <SDL2/SDL.h>

#if !defined(__EMSCRIPTEN__)

#include <string>

// Every SDL function the backends call; a new call needs its name here.
#define WS_SDL_FUNCTIONS(X)                                                                                            \
    X(SDL_CloseAudioDevice) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext)   \
    X(SDL_GL_GetDrawableSize) X(SDL_GL_SetAttribute) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow)                  \
    X(SDL_GameControllerClose) X(SDL_GameControllerGetJoystick) X(SDL_GameControllerName) X(SDL_GameControllerOpen)    \
    X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetScancodeFromKey) X(SDL_GetWindowID) X(SDL_GetWindowSize)   \
    X(SDL_InitSubSystem) X(SDL_IsGameController) X(SDL_JoystickAttachVirtual) X(SDL_JoystickClose)                    \
    X(SDL_JoystickDetachVirtual) X(SDL_JoystickInstanceID) X(SDL_JoystickOpen) X(SDL_JoystickSetVirtualAxis)          \
    X(SDL_JoystickSetVirtualButton) X(SDL_NumJoysticks) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)                \
    X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_QuitSubSystem) X(SDL_SetHint) X(SDL_SetWindowFullscreen)                  \
    X(SDL_StartTextInput) X(SDL_StopTextInput)

namespace ws::sdl_api {

/// The functions in use: stubs until the library is open, then the library's own.
struct Functions {
#define WS_SDL_SLOT(name) decltype(&::name) name;
    WS_SDL_FUNCTIONS(WS_SDL_SLOT)
#undef WS_SDL_SLOT
};
extern Functions functions;

/// Opens the library once; true when every function was found. Later calls repeat the answer.
bool load();
/// Empty once loaded; else what went wrong ("libSDL2-2.0.so.0: cannot open shared object ...").
const std::string& loadError();

} // namespace ws::sdl_api

#if !defined(WS_SDL_API_NO_MACROS)
#define WS_SDL_CALL(name) ::ws::sdl_api::functions.name
#define SDL_CloseAudioDevice WS_SDL_CALL(SDL_CloseAudioDevice)
#define SDL_CreateWindow WS_SDL_CALL(SDL_CreateWindow)
#define SDL_DestroyWindow WS_SDL_CALL(SDL_DestroyWindow)
#define SDL_GL_CreateContext WS_SDL_CALL(SDL_GL_CreateContext)
#define SDL_GL_DeleteContext WS_SDL_CALL(SDL_GL_DeleteContext)
#define SDL_GL_GetDrawableSize WS_SDL_CALL(SDL_GL_GetDrawableSize)
#define SDL_GL_SetAttribute WS_SDL_CALL(SDL_GL_SetAttribute)
#define SDL_GL_SetSwapInterval WS_SDL_CALL(SDL_GL_SetSwapInterval)
#define SDL_GL_SwapWindow WS_SDL_CALL(SDL_GL_SwapWindow)
#define SDL_GameControllerClose WS_SDL_CALL(SDL_GameControllerClose)
#define SDL_GameControllerGetJoystick WS_SDL_CALL(SDL_GameControllerGetJoystick)
#define SDL_GameControllerName WS_SDL_CALL(SDL_GameControllerName)
#define SDL_GameControllerOpen WS_SDL_CALL(SDL_GameControllerOpen)
#define SDL_GetCurrentVideoDriver WS_SDL_CALL(SDL_GetCurrentVideoDriver)
#define SDL_GetError WS_SDL_CALL(SDL_GetError)
#define SDL_GetScancodeFromKey WS_SDL_CALL(SDL_GetScancodeFromKey)
#define SDL_GetWindowID WS_SDL_CALL(SDL_GetWindowID)
#define SDL_GetWindowSize WS_SDL_CALL(SDL_GetWindowSize)
#define SDL_InitSubSystem WS_SDL_CALL(SDL_InitSubSystem)
#define SDL_IsGameController WS_SDL_CALL(SDL_IsGameController)
#define SDL_JoystickAttachVirtual WS_SDL_CALL(SDL_JoystickAttachVirtual)
#define SDL_JoystickClose WS_SDL_CALL(SDL_JoystickClose)
#define SDL_JoystickDetachVirtual WS_SDL_CALL(SDL_JoystickDetachVirtual)
#define SDL_JoystickInstanceID WS_SDL_CALL(SDL_JoystickInstanceID)
#define SDL_JoystickOpen WS_SDL_CALL(SDL_JoystickOpen)
#define SDL_JoystickSetVirtualAxis WS_SDL_CALL(SDL_JoystickSetVirtualAxis)
#define SDL_JoystickSetVirtualButton WS_SDL_CALL(SDL_JoystickSetVirtualButton)
#define SDL_NumJoysticks WS_SDL_CALL(SDL_NumJoysticks)
#define SDL_OpenAudioDevice WS_SDL_CALL(SDL_OpenAudioDevice)
#define SDL_PauseAudioDevice WS_SDL_CALL(SDL_PauseAudioDevice)
#define SDL_PollEvent WS_SDL_CALL(SDL_PollEvent)
#define SDL_PushEvent WS_SDL_CALL(SDL_PushEvent)
#define SDL_QuitSubSystem WS_SDL_CALL(SDL_QuitSubSystem)
#define SDL_SetHint WS_SDL_CALL(SDL_SetHint)
#define SDL_SetWindowFullscreen WS_SDL_CALL(SDL_SetWindowFullscreen)
#define SDL_StartTextInput WS_SDL_CALL(SDL_StartTextInput)
#define SDL_StopTextInput WS_SDL_CALL(SDL_StopTextInput)
#endif

#endif
