// Shared state of the media platform's pieces (window and drawing, images, sound, events,
// pacing). Only the files of src/platform include this.
#pragma once
#include <SDL2/SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

struct Kit {
    // Choices made before kit_init.
    bool headless = false;
    bool windowed = false;
    bool resizable = false;
    std::string title = "ZENTRIGON";

    bool up = false;               // kit_init succeeded
    bool sdl_subsystems = false;   // SDL_Init was called (real window)
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;   // the 640 x 480 picture (window mode)
    SDL_Surface* surface = nullptr;   // the 640 x 480 picture (headless)
    bool fullscreen = false;

    int blend_mode = 0;            // BlendMode
    int blend_amount = 255;

    int frames_presented = 0;
    void (*frame_hook)(int) = nullptr;
};
Kit& kit();
// The next unused handle; images and sounds share one numbering so free_handle can tell them apart.
int new_handle();

// Images: releases every image handle (kit_end).
void release_all_images();

// Sound: opening and closing the audio device; releases every sound handle on close.
void audio_open();
void audio_close();
// Length in ms of a WAV or Ogg Vorbis file held in memory; -1 when it is neither or broken.
int sound_length_ms(const uint8_t* data, size_t size);
// free_handle's sound side: true when the handle was a sound.
bool free_sound_handle(int handle);

// Events: controllers and the per-run input state.
void events_open();
void events_close();

// Pacing: the virtual clock (headless) and the real one.
void clock_reset();
// Switches the window between full screen and a window (F11, Alt+Enter).
void toggle_fullscreen();
int virtual_frames();

// Reads a whole file; false when it cannot be opened or read.
bool read_whole_file(const char* path, std::vector<uint8_t>& out);

// The width and height an image file's header gives (drawing off: nothing is decoded).
bool image_file_size(const char* path, int* w, int* h);

// Writes 32-bit pixels (R, G, B, A bytes per pixel, `pitch` bytes a row) as an RGB PNG.
int write_png_rgb(const char* path, const uint8_t* rgba, int w, int h, int pitch);

}  // namespace platform
