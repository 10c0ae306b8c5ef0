/*
 * Gives the program one table of SDL functions, reached through Sdl(). On the desktop the library
 * is loaded at run time, so the program can start without libSDL2 and Sdl() then returns null; in
 * the browser build the functions are linked in and the table is filled with their addresses.
 * Either way the table is made once and its pointer stays valid until exit. OpenSdlBeside can be
 * called early to do the loading on another thread.
 */
#include "engine/app/SdlLibrary.h"

#include <system_error>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/core/LibrarySymbol.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__

// The SDL function `name`, looked up in `library` into the member of the same name.
#define FIND_SDL(name) FindSymbol(library, "SDL_" #name, s.name, "Sdl : libSDL2")

// The chain stops at the first function not found, leaving the rest unset. FIND_SDL uses the names
// library and s, so the parameters must keep them.
bool FindAll(void* library, SdlLibrary& s) {
    return FIND_SDL(InitSubSystem) && FIND_SDL(QuitSubSystem) && FIND_SDL(GetError) && FIND_SDL(free) &&
           FIND_SDL(GetCurrentVideoDriver) && FIND_SDL(CreateWindow) && FIND_SDL(DestroyWindow) &&
           FIND_SDL(GetWindowSize) && FIND_SDL(GL_ResetAttributes) && FIND_SDL(GL_SetAttribute) &&
           FIND_SDL(GL_CreateContext) && FIND_SDL(GL_DeleteContext) && FIND_SDL(GL_GetDrawableSize) &&
           FIND_SDL(GL_GetProcAddress) && FIND_SDL(GL_SetSwapInterval) && FIND_SDL(GL_SwapWindow) &&
           FIND_SDL(PollEvent) && FIND_SDL(StartTextInput) && FIND_SDL(StopTextInput) &&
           FIND_SDL(GetPreferredLocales) && FIND_SDL(OpenURL) && FIND_SDL(GetPlatform) && FIND_SDL(GetCPUCount) &&
           FIND_SDL(GetSystemRAM) && FIND_SDL(NumHaptics) && FIND_SDL(HapticOpen) && FIND_SDL(HapticName) &&
           FIND_SDL(HapticClose) && FIND_SDL(HapticRumbleSupported) && FIND_SDL(HapticRumbleInit) &&
           FIND_SDL(HapticRumblePlay) && FIND_SDL(NumJoysticks) && FIND_SDL(IsGameController) &&
           FIND_SDL(GameControllerOpen) && FIND_SDL(GameControllerName) && FIND_SDL(GameControllerHasRumble) &&
           FIND_SDL(GameControllerRumble) && FIND_SDL(GameControllerClose);
}

#undef FIND_SDL

const SdlLibrary* Open() {
    void* library = OpenLibrary("libSDL2-2.0.so.0", "Sdl : libSDL2", "no window, sound device list or rumble");
    if (!library) return nullptr;
    static SdlLibrary s;
    // All or nothing: a table with a gap is not handed out, so callers test the pointer and not
    // each function.
    return FindAll(library, s) ? &s : nullptr;
}

#else

const SdlLibrary* Open() {
    // The addresses go in by position, so their order must match the members of SdlLibrary.
    static const SdlLibrary s{
        &SDL_InitSubSystem,     &SDL_QuitSubSystem,      &SDL_GetError,           &SDL_free,
        &SDL_GetCurrentVideoDriver, &SDL_CreateWindow,   &SDL_DestroyWindow,      &SDL_GetWindowSize,
        &SDL_GL_ResetAttributes, &SDL_GL_SetAttribute,   &SDL_GL_CreateContext,   &SDL_GL_DeleteContext,
        &SDL_GL_GetDrawableSize, &SDL_GL_GetProcAddress, &SDL_GL_SetSwapInterval, &SDL_GL_SwapWindow,
        &SDL_PollEvent,         &SDL_StartTextInput,     &SDL_StopTextInput,      &SDL_GetPreferredLocales,
        &SDL_OpenURL,           &SDL_GetPlatform,        &SDL_GetCPUCount,        &SDL_GetSystemRAM,
        &SDL_NumHaptics,        &SDL_HapticOpen,         &SDL_HapticName,         &SDL_HapticClose,
        &SDL_HapticRumbleSupported, &SDL_HapticRumbleInit, &SDL_HapticRumblePlay, &SDL_NumJoysticks,
        &SDL_IsGameController,  &SDL_GameControllerOpen, &SDL_GameControllerName, &SDL_GameControllerHasRumble,
        &SDL_GameControllerRumble, &SDL_GameControllerClose,
    };
    return &s;
}

#endif

}  // namespace

const SdlLibrary* Sdl() {
    // A null result is kept too, so a failed load isn't tried again. A thread that calls during
    // the load waits for it to end.
    static const SdlLibrary* library = Open();  // once, whichever thread asks first
    return library;
}

void OpenSdlBeside() {
#if !defined(__EMSCRIPTEN__)
    try {
        std::thread([] { Sdl(); }).detach();
    } catch (const std::system_error&) {
        // Without a thread it opens on first use.
    }
#endif
}

}  // namespace engine
