// A build without SDL2_mixer (ZENTRIGON_MIXER=OFF, for servers that only verify replays): the
// mixer's calls the audio code makes, standing for a machine with no audio device. The device
// never opens, so every sound keeps its bookkeeping and none is heard.
#pragma once
#include "platform/sdl_calls.h"

struct Mix_Chunk {};
struct Mix_Music {};
enum { MIX_INIT_OGG = 0x10, MUS_OGG = 4, MIX_MAX_VOLUME = SDL_MIX_MAXVOLUME };
constexpr Uint16 MIX_DEFAULT_FORMAT = AUDIO_S16SYS;

inline int Mix_Init(int) { return 0; }
inline void Mix_Quit() {}
inline int Mix_OpenAudio(int, Uint16, int, int) { return -1; }
inline void Mix_CloseAudio() {}
inline int Mix_AllocateChannels(int) { return 0; }
inline Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* rw, int free_source) {
    if (rw && free_source) SDL_RWclose(rw);
    return nullptr;
}
inline Mix_Music* Mix_LoadMUSType_RW(SDL_RWops* rw, int, int free_source) {
    if (rw && free_source) SDL_RWclose(rw);
    return nullptr;
}
inline void Mix_FreeChunk(Mix_Chunk*) {}
inline void Mix_FreeMusic(Mix_Music*) {}
inline int Mix_PlayChannel(int, Mix_Chunk*, int) { return -1; }
inline int Mix_PlayMusic(Mix_Music*, int) { return -1; }
inline int Mix_Playing(int) { return 0; }
inline int Mix_PlayingMusic() { return 0; }
inline Mix_Chunk* Mix_GetChunk(int) { return nullptr; }
inline int Mix_HaltChannel(int) { return 0; }
inline int Mix_HaltMusic() { return 0; }
inline int Mix_VolumeChunk(Mix_Chunk*, int) { return 0; }
inline int Mix_VolumeMusic(int) { return 0; }
inline void Mix_Pause(int) {}
inline void Mix_Resume(int) {}
inline void Mix_PauseMusic() {}
inline void Mix_ResumeMusic() {}
