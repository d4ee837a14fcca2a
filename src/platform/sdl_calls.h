// SDL and SDL_mixer, loaded the first time the platform needs them. A run that opens no window,
// plays no sound and draws nothing (a replay verification) then never loads them, nor the
// dozens of libraries they bring (video, audio and codec back ends): it starts in a few
// milliseconds. Every SDL and mixer function the platform calls goes through a pointer of its
// own, named by the lists below; the pointers start at a stand-in that loads the library on
// the first call, so nothing can call an empty one (the game thread loads them before any work
// it hands to a worker thread needs them). Platform files include this header instead
// of SDL's, and no SDL header after it. Calling a function missing from the lists fails the
// link (add it to the list). The web build links SDL itself and calls it directly.
#pragma once
#include <SDL2/SDL.h>
#ifndef ZENTRIGON_NO_MIXER
#include <SDL2/SDL_mixer.h>
#endif

#ifdef ZENTRIGON_SDL_ON_DEMAND

#define ZENTRIGON_SDL_CALLS(X) \
    X(SDL_CreateRGBSurfaceWithFormat) X(SDL_CreateRenderer) X(SDL_CreateSoftwareRenderer) \
    X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer) X(SDL_DestroyTexture) \
    X(SDL_DestroyWindow) X(SDL_FillRect) X(SDL_FreeSurface) X(SDL_GL_GetProcAddress) \
    X(SDL_GameControllerAddMapping) X(SDL_GameControllerAddMappingsFromRW) X(SDL_GameControllerClose) \
    X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetButton) X(SDL_GameControllerGetButtonFromString) \
    X(SDL_GameControllerGetJoystick) X(SDL_GameControllerGetStringForAxis) \
    X(SDL_GameControllerGetStringForButton) X(SDL_GameControllerGetType) X(SDL_GameControllerHasRumble) \
    X(SDL_GameControllerOpen) X(SDL_GameControllerRumble) X(SDL_GetKeyboardState) X(SDL_GetMouseState) \
    X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency) X(SDL_GetRenderTarget) \
    X(SDL_GetRendererInfo) X(SDL_GetScancodeFromName) X(SDL_GetScancodeName) X(SDL_GetWindowSurface) \
    X(SDL_Init) X(SDL_InitSubSystem) X(SDL_IsGameController) X(SDL_JoystickAttachVirtualEx) \
    X(SDL_JoystickClose) X(SDL_JoystickDetachVirtual) X(SDL_JoystickGetDeviceGUID) \
    X(SDL_JoystickGetDeviceInstanceID) X(SDL_JoystickGetGUID) X(SDL_JoystickGetGUIDString) \
    X(SDL_JoystickInstanceID) X(SDL_JoystickIsVirtual) X(SDL_JoystickOpen) X(SDL_JoystickSetVirtualAxis) \
    X(SDL_JoystickSetVirtualButton) X(SDL_LockTexture) X(SDL_MapRGB) X(SDL_NumJoysticks) X(SDL_PollEvent) \
    X(SDL_Quit) X(SDL_QuitSubSystem) X(SDL_RWFromConstMem) X(SDL_RWFromFile) X(SDL_RWclose) \
    X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderCopyExF) X(SDL_RenderDrawPoints) X(SDL_RenderDrawRect) \
    X(SDL_RenderFillRect) X(SDL_RenderFillRects) X(SDL_RenderFlush) X(SDL_RenderPresent) \
    X(SDL_RenderReadPixels) X(SDL_RenderSetLogicalSize) X(SDL_SetHint) X(SDL_SetRenderDrawBlendMode) \
    X(SDL_SetRenderDrawColor) X(SDL_SetRenderTarget) X(SDL_SetSurfaceBlendMode) X(SDL_SetTextureAlphaMod) \
    X(SDL_SetTextureBlendMode) X(SDL_SetTextureScaleMode) X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowPosition) X(SDL_SetWindowSize) X(SDL_SetWindowTitle) X(SDL_ShowMessageBox) \
    X(SDL_ShowSimpleMessageBox) X(SDL_SoftStretchLinear) X(SDL_UnlockTexture) X(SDL_UpdateTexture) \
    X(SDL_UpdateWindowSurface) X(SDL_UpperBlit) X(SDL_UpperBlitScaled) X(SDL_WasInit)

#ifndef ZENTRIGON_NO_MIXER
#define ZENTRIGON_MIXER_CALLS(X) \
    X(Mix_AllocateChannels) X(Mix_CloseAudio) X(Mix_FreeChunk) X(Mix_FreeMusic) X(Mix_GetChunk) \
    X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_Init) X(Mix_LoadMUSType_RW) X(Mix_LoadWAV_RW) X(Mix_OpenAudio) \
    X(Mix_Pause) X(Mix_PauseMusic) X(Mix_PlayChannel) X(Mix_PlayMusic) X(Mix_Playing) X(Mix_PlayingMusic) \
    X(Mix_Quit) X(Mix_Resume) X(Mix_ResumeMusic) X(Mix_VolumeChunk) X(Mix_VolumeMusic)
#else
#define ZENTRIGON_MIXER_CALLS(X)
#endif

namespace platform {

// Load the library now (SDL; the mixer loads SDL first): true when it is there. The first
// failure is said on stderr. Cheap once loaded.
bool load_sdl();
bool load_sdl_mixer();
// Whether SDL is loaded, for questions a run without it answers itself ("no subsystem is up").
bool sdl_loaded();

namespace sdl_calls {

// Loads the library and fills every pointer; a library that cannot be loaded ends the program
// with a message (the platform asks load_sdl first wherever it can go on without it).
void load_or_exit(bool mixer);

template <typename F>
struct FirstCall;
template <typename R, typename... A>
struct FirstCall<R (*)(A...)> {
    template <R (**Slot)(A...), bool Mixer>
    static R call(A... a) {
        load_or_exit(Mixer);
        return (*Slot)(a...);
    }
};

}  // namespace sdl_calls
}  // namespace platform

#define ZENTRIGON_SDL_POINTER(name) \
    inline decltype(&::name) zen_##name = platform::sdl_calls::FirstCall<decltype(&::name)>::call<&zen_##name, false>;
#define ZENTRIGON_MIXER_POINTER(name) \
    inline decltype(&::name) zen_##name = platform::sdl_calls::FirstCall<decltype(&::name)>::call<&zen_##name, true>;
ZENTRIGON_SDL_CALLS(ZENTRIGON_SDL_POINTER)
ZENTRIGON_MIXER_CALLS(ZENTRIGON_MIXER_POINTER)
#undef ZENTRIGON_SDL_POINTER
#undef ZENTRIGON_MIXER_POINTER

// Every call below this point goes through its pointer.
#define SDL_CreateRGBSurfaceWithFormat zen_SDL_CreateRGBSurfaceWithFormat
#define SDL_CreateRenderer zen_SDL_CreateRenderer
#define SDL_CreateSoftwareRenderer zen_SDL_CreateSoftwareRenderer
#define SDL_CreateTexture zen_SDL_CreateTexture
#define SDL_CreateWindow zen_SDL_CreateWindow
#define SDL_DestroyRenderer zen_SDL_DestroyRenderer
#define SDL_DestroyTexture zen_SDL_DestroyTexture
#define SDL_DestroyWindow zen_SDL_DestroyWindow
#define SDL_FillRect zen_SDL_FillRect
#define SDL_FreeSurface zen_SDL_FreeSurface
#define SDL_GL_GetProcAddress zen_SDL_GL_GetProcAddress
#define SDL_GameControllerAddMapping zen_SDL_GameControllerAddMapping
#define SDL_GameControllerAddMappingsFromRW zen_SDL_GameControllerAddMappingsFromRW
#define SDL_GameControllerClose zen_SDL_GameControllerClose
#define SDL_GameControllerGetAxis zen_SDL_GameControllerGetAxis
#define SDL_GameControllerGetButton zen_SDL_GameControllerGetButton
#define SDL_GameControllerGetButtonFromString zen_SDL_GameControllerGetButtonFromString
#define SDL_GameControllerGetJoystick zen_SDL_GameControllerGetJoystick
#define SDL_GameControllerGetStringForAxis zen_SDL_GameControllerGetStringForAxis
#define SDL_GameControllerGetStringForButton zen_SDL_GameControllerGetStringForButton
#define SDL_GameControllerGetType zen_SDL_GameControllerGetType
#define SDL_GameControllerHasRumble zen_SDL_GameControllerHasRumble
#define SDL_GameControllerOpen zen_SDL_GameControllerOpen
#define SDL_GameControllerRumble zen_SDL_GameControllerRumble
#define SDL_GetKeyboardState zen_SDL_GetKeyboardState
#define SDL_GetMouseState zen_SDL_GetMouseState
#define SDL_GetPerformanceCounter zen_SDL_GetPerformanceCounter
#define SDL_GetPerformanceFrequency zen_SDL_GetPerformanceFrequency
#define SDL_GetRenderTarget zen_SDL_GetRenderTarget
#define SDL_GetRendererInfo zen_SDL_GetRendererInfo
#define SDL_GetScancodeFromName zen_SDL_GetScancodeFromName
#define SDL_GetScancodeName zen_SDL_GetScancodeName
#define SDL_GetWindowSurface zen_SDL_GetWindowSurface
#define SDL_Init zen_SDL_Init
#define SDL_InitSubSystem zen_SDL_InitSubSystem
#define SDL_IsGameController zen_SDL_IsGameController
#define SDL_JoystickAttachVirtualEx zen_SDL_JoystickAttachVirtualEx
#define SDL_JoystickClose zen_SDL_JoystickClose
#define SDL_JoystickDetachVirtual zen_SDL_JoystickDetachVirtual
#define SDL_JoystickGetDeviceGUID zen_SDL_JoystickGetDeviceGUID
#define SDL_JoystickGetDeviceInstanceID zen_SDL_JoystickGetDeviceInstanceID
#define SDL_JoystickGetGUID zen_SDL_JoystickGetGUID
#define SDL_JoystickGetGUIDString zen_SDL_JoystickGetGUIDString
#define SDL_JoystickInstanceID zen_SDL_JoystickInstanceID
#define SDL_JoystickIsVirtual zen_SDL_JoystickIsVirtual
#define SDL_JoystickOpen zen_SDL_JoystickOpen
#define SDL_JoystickSetVirtualAxis zen_SDL_JoystickSetVirtualAxis
#define SDL_JoystickSetVirtualButton zen_SDL_JoystickSetVirtualButton
#define SDL_LockTexture zen_SDL_LockTexture
#define SDL_MapRGB zen_SDL_MapRGB
#define SDL_NumJoysticks zen_SDL_NumJoysticks
#define SDL_PollEvent zen_SDL_PollEvent
#define SDL_Quit zen_SDL_Quit
#define SDL_QuitSubSystem zen_SDL_QuitSubSystem
#define SDL_RWFromConstMem zen_SDL_RWFromConstMem
#define SDL_RWFromFile zen_SDL_RWFromFile
#define SDL_RWclose zen_SDL_RWclose
#define SDL_RenderClear zen_SDL_RenderClear
#define SDL_RenderCopy zen_SDL_RenderCopy
#define SDL_RenderCopyExF zen_SDL_RenderCopyExF
#define SDL_RenderDrawPoints zen_SDL_RenderDrawPoints
#define SDL_RenderDrawRect zen_SDL_RenderDrawRect
#define SDL_RenderFillRect zen_SDL_RenderFillRect
#define SDL_RenderFillRects zen_SDL_RenderFillRects
#define SDL_RenderFlush zen_SDL_RenderFlush
#define SDL_RenderPresent zen_SDL_RenderPresent
#define SDL_RenderReadPixels zen_SDL_RenderReadPixels
#define SDL_RenderSetLogicalSize zen_SDL_RenderSetLogicalSize
#define SDL_SetHint zen_SDL_SetHint
#define SDL_SetRenderDrawBlendMode zen_SDL_SetRenderDrawBlendMode
#define SDL_SetRenderDrawColor zen_SDL_SetRenderDrawColor
#define SDL_SetRenderTarget zen_SDL_SetRenderTarget
#define SDL_SetSurfaceBlendMode zen_SDL_SetSurfaceBlendMode
#define SDL_SetTextureAlphaMod zen_SDL_SetTextureAlphaMod
#define SDL_SetTextureBlendMode zen_SDL_SetTextureBlendMode
#define SDL_SetTextureScaleMode zen_SDL_SetTextureScaleMode
#define SDL_SetWindowFullscreen zen_SDL_SetWindowFullscreen
#define SDL_SetWindowPosition zen_SDL_SetWindowPosition
#define SDL_SetWindowSize zen_SDL_SetWindowSize
#define SDL_SetWindowTitle zen_SDL_SetWindowTitle
#define SDL_ShowMessageBox zen_SDL_ShowMessageBox
#define SDL_ShowSimpleMessageBox zen_SDL_ShowSimpleMessageBox
#define SDL_SoftStretchLinear zen_SDL_SoftStretchLinear
#define SDL_UnlockTexture zen_SDL_UnlockTexture
#define SDL_UpdateTexture zen_SDL_UpdateTexture
#define SDL_UpdateWindowSurface zen_SDL_UpdateWindowSurface
#define SDL_UpperBlit zen_SDL_UpperBlit
#define SDL_UpperBlitScaled zen_SDL_UpperBlitScaled
#define SDL_WasInit zen_SDL_WasInit
#ifndef ZENTRIGON_NO_MIXER
#define Mix_AllocateChannels zen_Mix_AllocateChannels
#define Mix_CloseAudio zen_Mix_CloseAudio
#define Mix_FreeChunk zen_Mix_FreeChunk
#define Mix_FreeMusic zen_Mix_FreeMusic
#define Mix_GetChunk zen_Mix_GetChunk
#define Mix_HaltChannel zen_Mix_HaltChannel
#define Mix_HaltMusic zen_Mix_HaltMusic
#define Mix_Init zen_Mix_Init
#define Mix_LoadMUSType_RW zen_Mix_LoadMUSType_RW
#define Mix_LoadWAV_RW zen_Mix_LoadWAV_RW
#define Mix_OpenAudio zen_Mix_OpenAudio
#define Mix_Pause zen_Mix_Pause
#define Mix_PauseMusic zen_Mix_PauseMusic
#define Mix_PlayChannel zen_Mix_PlayChannel
#define Mix_PlayMusic zen_Mix_PlayMusic
#define Mix_Playing zen_Mix_Playing
#define Mix_PlayingMusic zen_Mix_PlayingMusic
#define Mix_Quit zen_Mix_Quit
#define Mix_Resume zen_Mix_Resume
#define Mix_ResumeMusic zen_Mix_ResumeMusic
#define Mix_VolumeChunk zen_Mix_VolumeChunk
#define Mix_VolumeMusic zen_Mix_VolumeMusic
#endif

#else  // SDL is linked: the calls are SDL's own.

namespace platform {
inline bool load_sdl() { return true; }
inline bool load_sdl_mixer() { return true; }
inline bool sdl_loaded() { return true; }
}  // namespace platform

#endif
