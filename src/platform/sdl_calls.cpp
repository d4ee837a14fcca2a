// Loading SDL and SDL_mixer on demand (see sdl_calls.h).
#include "platform/sdl_calls.h"

#ifdef ZENTRIGON_SDL_ON_DEMAND
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The libraries' run-time names: SDL2 keeps these for every 2.x release.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct Library {
    const char* name;
    void* handle = nullptr;
    bool tried = false;
};
Library sdl{kSdlLibrary}, mixer{kMixerLibrary};

bool open_library(Library& lib, const char* (*fill)(void*)) {
    if (lib.handle) return true;
    if (lib.tried) return false;
    lib.tried = true;
    void* handle = dlopen(lib.name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "zentrigon: %s could not be loaded: %s\n", lib.name, dlerror());
        return false;
    }
    // Every pointer of the library's list, looked up by name.
    if (const char* missing = fill(handle)) {
        std::fprintf(stderr, "zentrigon: %s has no %s (too old a version)\n", lib.name, missing);
        dlclose(handle);
        return false;
    }
    lib.handle = handle;
    return true;
}

// Each fills its list's pointers and returns the first name it could not find, or nullptr.
const char* fill_sdl(void* handle) {
#define ZENTRIGON_FILL(name)                                                           \
    if (void* f = dlsym(handle, #name)) zen_##name = reinterpret_cast<decltype(zen_##name)>(f); \
    else return #name;
    ZENTRIGON_SDL_CALLS(ZENTRIGON_FILL)
    return nullptr;
}

const char* fill_mixer(void* handle) {
    ZENTRIGON_MIXER_CALLS(ZENTRIGON_FILL)
#undef ZENTRIGON_FILL
    (void)handle;
    return nullptr;
}

}  // namespace

namespace platform {

bool load_sdl() { return open_library(sdl, fill_sdl); }

#ifdef ZENTRIGON_NO_MIXER
bool load_sdl_mixer() { return load_sdl(); }   // the silent build has no mixer to load
#else
bool load_sdl_mixer() { return load_sdl() && open_library(mixer, fill_mixer); }
#endif

bool sdl_loaded() { return sdl.handle != nullptr; }

void sdl_calls::load_or_exit(bool with_mixer) {
    if (with_mixer ? load_sdl_mixer() : load_sdl()) return;
    std::fprintf(stderr, "zentrigon: cannot go on without %s\n", with_mixer ? kMixerLibrary : kSdlLibrary);
    std::exit(1);
}

}  // namespace platform
#endif
