// Shared state of the media platform's pieces (window and drawing, images, sound, events,
// pacing). Only the files of src/platform include this.
#pragma once
#include "platform/sdl_calls.h"
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
// The picture's and every image's pixel format: the one SDL's software renderer blends fastest.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// What a texture was last told to do, so a draw only changes what differs (-1 = not known).
struct TextureState {
    int blend = -1;   // SDL_BlendMode
    int alpha = -1;
};

struct Kit {
    // Choices made before kit_init.
    bool headless = false;
    bool windowed = false;
    bool resizable = false;
    int renderer_preference = 0;   // RendererPreference
    std::string title = "ZENTRIGON";

    bool up = false;               // kit_init succeeded
    bool sdl_subsystems = false;   // SDL_Init was called (real window)
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;    // draws the picture
    SDL_Renderer* presenter = nullptr;   // shows it in the window: on a GPU only, the drawing one
    SDL_Texture* back = nullptr;   // the 640 x 480 picture in the window's renderer
    // The 640 x 480 picture in memory, drawn by SDL's software renderer (headless, or a window
    // without a GPU); null when a GPU draws.
    SDL_Surface* surface = nullptr;
    // The picture converted to the window's pixel format, for a scaled window in software.
    SDL_Surface* scaled_source = nullptr;
    // The surface's own pixels. In a window of the picture's size whose surface keeps the
    // picture's colour layout, the picture is drawn straight into the window's memory instead
    // (`drawn_into` is then that window surface, else null): the present has nothing to copy.
    void* own_pixels = nullptr;
    SDL_Surface* drawn_into = nullptr;
    // The picture in memory is cleared a block at a time, when a draw first needs the block: a
    // block an opaque copy covers whole is never cleared at all (most of a stage's picture is its
    // background's opaque tiles). Bit c of row r: the 32 x 32 block at (32 c, 32 r) is still to
    // be cleared to black.
    uint32_t uncleared[15] = {};
    bool any_uncleared = false;
    bool fullscreen = false;

    // What the renderer's box and circle drawing was last set to (-1 = not known).
    int draw_blend = -1;
    int64_t draw_color = -1;       // 0xAARRGGBB
    TextureState back_state;

    int blend_mode = 0;            // BlendMode
    int blend_amount = 255;

    int frames_presented = 0;
    void (*frame_hook)(int) = nullptr;
};
Kit& kit();
// The next unused handle; images and sounds share one numbering so free_handle can tell them apart.
int new_handle();

// A headless run that started undrawn has no picture: made when drawing is turned on.
void make_headless_picture();

// Images: releases every image handle (kit_end).
void release_all_images();

// Sets a texture's blend mode and alpha modulation where they differ from its last ones.
void set_texture_state(SDL_Texture* texture, TextureState& state, SDL_BlendMode blend, int alpha);
// The renderer's own drawing state (boxes, circles, clears), set only where it differs.
void set_draw_state(SDL_BlendMode blend, uint32_t argb);

// How a cell's pixels go into the picture in memory (picture_blend.cpp), each to the bit as SDL's
// software renderer would put them: copied whole; blended by their alpha (times amount / 255);
// added by their alpha (times amount / 255); or, as ADD_SUM, already multiplied by their alpha
// and simply added.
enum class PictureOp { COPY, BLEND, ADD, ADD_SUM };
// Puts w x h pixels (rows `pitch` pixels apart) into the picture with their top-left corner at
// (x, y), clipped to the picture. Needs the picture in memory (kit().surface).
void put_into_picture(const uint32_t* src, int pitch, int w, int h, int x, int y, PictureOp op, int amount);
// The picture in memory cleared to black, block by block as draws need it (clear_later), and
// every block still to be cleared cleared now: before SDL draws into the picture, reads it or
// shows it.
void clear_picture_later();
void finish_clearing_picture();

// Turned and scaled cells for SDL's software renderer (cell_cache.cpp), which would otherwise
// turn, scale and allocate on every draw. A cell turned by `angle` degrees (centred, as
// SDL_RenderCopyExF with no centre turns it) and scaled to dst's size is turned once by SDL and
// kept; the least recently used go first when the cache is full. Puts the turned cell into the
// picture in memory as `op` at `amount` (BLEND or ADD) would; false when the draw is not worth
// caching (too large): draw it directly then.
bool put_turned_cell(SDL_Texture* sheet, TextureState& sheet_state, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, bool mirror, PictureOp op, int amount);
// Drops every cached cell cut from this sheet (the sheet is going away).
void forget_cached_cells(SDL_Texture* sheet);
void clear_cell_cache();
// The pixels the cache holds (it never holds more than its budget of 4M).
long cached_cell_pixels();

// Renderer choice for a window: the GPU's renderer unless it runs on the CPU or the player chose
// otherwise; else nullptr with *software set, and the picture in memory goes to the window's
// surface. Tells the player on stderr which one draws.
SDL_Renderer* create_window_renderer(SDL_Window* window, int preference, bool* software);
// With the automatic choice, asks the GPU driver its name in a child process; called before
// the video system starts (the child starts its own), answered in create_window_renderer.
void start_gpu_probe(int preference);
// True when an OpenGL driver of this name ("llvmpipe (LLVM 15.0.6, 256 bits)") draws on the CPU.
bool is_software_gl(const std::string& gl_name);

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
// Starts SDL's controller subsystem if it is not running yet (headless runs start it only for
// virtual pads); false when it cannot start.
bool start_controllers();
// Unplugs every virtual pad still attached (the kit is going down).
void close_virtual_pads();
// The browser page's touch controls: the directions, fire and special they hold (input bits,
// read with the keyboard's), and a press of their pause button.
void set_touch_input(int bits, int pause_pressed);

// Pacing: the virtual clock (headless) and the real one.
void clock_reset();
// Switches the window between full screen and a window (F11, Alt+Enter).
void toggle_fullscreen();
int virtual_frames();

// Work for the worker threads (background_jobs.cpp). A job is run once: by a worker, or by
// finish_job when the game needs it before a worker has begun it. Its state is read and written
// only by these calls.
struct BackgroundJob {
    enum State { QUEUED, RUNNING, DONE, CANCELLED };
    void (*run)(void* context) = nullptr;
    void* context = nullptr;
    State state = QUEUED;
};
void queue_job(BackgroundJob* job);
// Returns once the job has run (running it here if no worker has begun it) and true; with cancel,
// a job no worker has begun is dropped instead, and false.
bool finish_job(BackgroundJob* job, bool cancel);
// Runs or waits out every job left (kit_end).
void finish_all_jobs();
// One heap for every thread of the game: called before SDL's first call (the start-up question,
// the renderer's probe, kit_init), since SDL may start threads of its own.
void use_one_heap();

// Reads a whole file; false when it cannot be opened or read.
bool read_whole_file(const char* path, std::vector<uint8_t>& out);

// The width and height an image file's header gives (drawing off: nothing is decoded).
bool image_file_size(const char* path, int* w, int* h);

// Writes 32-bit pixels (R, G, B, A bytes per pixel, `pitch` bytes a row) as an RGB PNG.
int write_png_rgb(const char* path, const uint8_t* rgba, int w, int h, int pitch);

}  // namespace platform
