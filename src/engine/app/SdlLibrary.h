// The SDL2 functions the engine calls. On the desktop SDL is opened at its first use instead of
// being linked: it pulls in about 50 libraries (X11, Wayland, PulseAudio, D-Bus and theirs), some
// 8 ms of every start, and a headless run needs none of them. Browser builds link SDL.
#pragma once

#include <SDL.h>

namespace engine {

struct SdlLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_free) free = nullptr;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&SDL_GL_ResetAttributes) GL_ResetAttributes = nullptr;
    decltype(&SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&SDL_GL_GetProcAddress) GL_GetProcAddress = nullptr;
    decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&SDL_PollEvent) PollEvent = nullptr;
    decltype(&SDL_StartTextInput) StartTextInput = nullptr;
    decltype(&SDL_StopTextInput) StopTextInput = nullptr;
    decltype(&SDL_GetPreferredLocales) GetPreferredLocales = nullptr;
    decltype(&SDL_OpenURL) OpenURL = nullptr;
    decltype(&SDL_GetPlatform) GetPlatform = nullptr;
    decltype(&SDL_GetCPUCount) GetCPUCount = nullptr;
    decltype(&SDL_GetSystemRAM) GetSystemRAM = nullptr;
    decltype(&SDL_NumHaptics) NumHaptics = nullptr;
    decltype(&SDL_HapticOpen) HapticOpen = nullptr;
    decltype(&SDL_HapticName) HapticName = nullptr;
    decltype(&SDL_HapticClose) HapticClose = nullptr;
    decltype(&SDL_HapticRumbleSupported) HapticRumbleSupported = nullptr;
    decltype(&SDL_HapticRumbleInit) HapticRumbleInit = nullptr;
    decltype(&SDL_HapticRumblePlay) HapticRumblePlay = nullptr;
    decltype(&SDL_NumJoysticks) NumJoysticks = nullptr;
    decltype(&SDL_IsGameController) IsGameController = nullptr;
    decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&SDL_GameControllerName) GameControllerName = nullptr;
    decltype(&SDL_GameControllerHasRumble) GameControllerHasRumble = nullptr;
    decltype(&SDL_GameControllerRumble) GameControllerRumble = nullptr;
    decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
};

// SDL's functions, the library opened on the first call from any thread; nullptr when it cannot
// be opened (said once on stderr).
const SdlLibrary* Sdl();

// Opens SDL on another thread, for a run that will soon need it (a window run): its loading then
// overlaps the caller's own start.
void OpenSdlBeside();

}  // namespace engine
