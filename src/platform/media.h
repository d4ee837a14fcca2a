// The media platform: window, drawing, sound, input and time.
// Game logic talks to the machine only through these calls. The same calls run over a real
// window and audio device, or headless (offscreen software picture, silent sound bookkeeping,
// a virtual clock and injected input) for tests and the runner.
//
// Handles are integers. A failed load gives -1; every call ignores the handles -1 and 0.
#pragma once
#include <cstdint>

// ---- Window and start-up -------------------------------------------------------------
void set_window_title(const char* text);
void set_windowed(int on);
void set_window_resizable(int on, int stretch);
// A yes/no question box with a question icon; 1 = yes. Headless: always 0 (no).
int ask_yes_no(const char* text, const char* caption);
// An error box with the text and an OK button, for a game that cannot start. Headless, or
// without a window system: nothing is shown.
void show_message(const char* text, const char* caption);
// 0 on success, -1 on failure.
int kit_init();
void kit_end();
int set_screen_mode(int width, int height, int bits, int hz);

// Which renderer draws a window; call before kit_init. AUTO takes the GPU's renderer unless its
// OpenGL runs on the CPU (no GPU: llvmpipe, softpipe, swrast), and then SDL's software renderer;
// GPU keeps the GPU's renderer whatever it runs on; SOFTWARE always takes SDL's. Headless runs
// always draw in software.
enum RendererPreference { RENDERER_AUTO = 0, RENDERER_GPU = 1, RENDERER_SOFTWARE = 2 };
void set_renderer_preference(int preference);

// Headless mode: call before kit_init. No window, no audio device, a virtual clock that
// advances one frame (1000/60 ms) at every frame wait, and input taken from set_injected_input.
void set_headless(int on);
int is_headless();

// ---- Images ---------------------------------------------------------------------------
// Images are told apart by content (PNG or JPEG signature), never by the file name.
// width and height above 0: the size the sheet must have (its layout row); a file that declares
// another size fails before its pixels are decoded.
int load_image(const char* file, int kind = 0, int width = 0, int height = 0);
// Loads a sheet and cuts it into cols x rows cells of w x h, row by row, into table[0..count-1].
// Returns the sheet's handle (or -1; then every table entry is -1).
int load_image_grid(const char* file, int count, int cols, int rows, int w, int h, int* table, int kind = 0);
// A handle for a rectangle of an image, sharing its pixels. -1 when outside the image.
int cut_image(int x, int y, int w, int h, int source);
void free_handle(int handle, int kind = 0);
void free_all_images(int kind = 0);
void free_all_sounds(int kind = 0);
int image_width(int handle);
int image_height(int handle);

// ---- Drawing (to the 640 x 480 back buffer) ----------------------------------------------
// Black (0,0,0) is transparent in sheets without an alpha channel.
void draw_image(int x, int y, int handle, int transparent = 1);
// Centred at (x, y); angle in radians, clockwise on screen; mirror 1 flips horizontally.
void draw_image_rotated(int x, int y, double scale, double angle, int handle, int transparent = 1, int mirror = 0);
// Corners inclusive.
void draw_box(int x1, int y1, int x2, int y2, uint32_t color, int fill);
void draw_circle(int cx, int cy, int radius, uint32_t color, int fill);
uint32_t make_color(int r, int g, int b);
enum BlendMode { BLEND_OPAQUE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
// amount clamped to 0..255; stays in force until changed.
void set_blend_mode(int mode, int amount);
constexpr int DRAW_TARGET_BACK = -2;
void set_draw_target(int target);
void clear_screen();
void flip_screen();
// Saves the back buffer as PNG; 0 on success, -1 on failure.
int save_screenshot(const char* path);
// Where F12 saves its pictures: the working directory unless set (an installed game keeps them
// with its records). The folder is created when the first picture is taken.
void set_screenshot_folder(const char* folder);

// Drawing off (runs that only simulate): every draw call returns at once, the game skips its
// pictures, and loading an image reads only its size from the file; its pixels are decoded the
// first time it is drawn with drawing on again (a screenshot frame). On by default.
void set_drawing(int on);
int drawing_enabled();

// ---- Sound ------------------------------------------------------------------------------
void select_sound_mode(int mode);
// .wav or .ogg (told apart by content); voices = how many copies may sound at once. -1 on
// failure. Without an audio device (or headless) the handle still loads and keeps its length and
// voices, so sound_playing reports a sound as playing for its real length on now_ms's clock
// (a looped one until stopped) while nothing is heard.
int load_sound(const char* file, int voices = 3, int unused = -1);
// Volume in hundredths of a decibel above -100 dB: 10000 = full, 0 = silent.
void set_sound_volume(int volume, int handle);
enum SoundPlayMode { PLAY_ONCE = 1, PLAY_LOOP = 3 };
void play_sound(int handle, int mode, int from_start = 1);
void stop_sound(int handle);
int sound_playing(int handle);
// Holds every effect and the music where they are (1) or lets them go on (0): the pause uses it.
void pause_all_sound(int paused);

// ---- Input ------------------------------------------------------------------------------
// -1 once the window has been closed.
int pump_messages();
// Key codes as the game knows them.
enum KeyCode { KEY_ESCAPE = 1, KEY_O = 24, KEY_P = 25, KEY_SPACE = 57 };
int key_down(int key);
// Pad bits: 1 down, 2 left, 4 right, 8 up, 16..2048 buttons 1..8.
// which = 4097: pad 1 merged with the keyboard (cursor keys or numeric pad 2/4/6/8, then Z X C A S D Q W).
int joypad_state(int which);
// Hat angles in hundredths of a degree (0 up, clockwise), -1 centred. Returns 0, or -1 without a pad.
int joypad_pov(int pad, int hats[4]);
struct PadDigital { int up, down, left, right; };
// The pad's digital directions (d-pad, left stick). Returns 0, or -1 without a pad.
int joypad_buttons(int pad, PadDigital* out);
// 1 left, 2 right.
int mouse_buttons();
// 1 when the player asked for pause (P, the controller's Start, or the window losing focus)
// since the last call.
int pause_requested();

// Headless input for the coming frames: bits as joypad_state gives them (low byte = InputBits),
// keys as a set of KeyCode flags (bit 0 Escape, bit 1 Space, bit 2 P).
enum InjectedKey { INJECT_ESCAPE = 1, INJECT_SPACE = 2, INJECT_PAUSE = 4, INJECT_OPTIONS = 8 };
void set_injected_input(int pad_bits, int keys);
void inject_window_close();
// Headless: called at the end of every presented frame with the number of frames so far
// (the runner feeds the next input byte, takes screenshots and ends the run from here).
void set_frame_hook(void (*hook)(int frame));
// Calls the frame hook (if one is set) with the number of frames presented so far; end_frame
// calls it last of all.
void frame_finished();

// ---- Player settings: key and button choices, window size -----------------------------------
// Fire, special and pause each have one keyboard key and one controller button. Keys and
// buttons are the platform's own codes (0 = none), named for the screen and the options file
// by key_name / button_name. A key given a job loses the one it had by default (C..W as a
// special), so each key does one thing. Directions, Escape, Space, O, F11, F12 and Enter stay.
enum BindAction { BIND_FIRE = 0, BIND_SPECIAL = 1, BIND_PAUSE = 2, BIND_COUNT = 3 };
void set_key_binding(int action, int key);
int key_binding(int action);
int default_key_binding(int action);
void set_button_binding(int action, int button);
int button_binding(int action);
int default_button_binding(int action);
// "" for an unknown code; 0 for an unknown name.
const char* key_name(int key);
int key_from_name(const char* name);
const char* button_name(int button);
int button_from_name(const char* name);
// 1 for the keys and buttons that keep a fixed job and cannot be given another.
int key_reserved(int key);
int button_reserved(int button);
// The key (or controller button) first pressed since the last call, 0 when none: how the
// options screen learns the key a player wants.
int take_pressed_key();
int take_pressed_button();
// Headless: holds (1) or lets go (0) one key; a press is also reported by take_pressed_key.
void inject_key(int key, int down);
// Full screen (letterboxed, aspect kept) or a window of 640 x 480 times scale (1..3).
void set_fullscreen(int on);
int is_fullscreen();
void set_window_scale(int scale);

// ---- Time -------------------------------------------------------------------------------
int now_ms();
// Waits until the next frame's deadline (60 per second), sleeping rather than spinning;
// headless it advances the virtual clock one frame and returns at once.
void wait_frame();
